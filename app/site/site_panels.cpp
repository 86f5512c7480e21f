/*
 * Implements the two shared checks of the site list panels: whether the site is the one on show,
 * and a wrapper that runs a change on the open configuration file and reports a failed change in
 * the message dialog.
 */
#include "app/site/site_panels.h"

#include "app/save_failure.h"

namespace Scribenta {

bool SitePanelsContext::site_shown() const {
    if (edits->config_path.empty()) return false;
    const auto& current = flush_edits.current;
    // With no current flush target the site counts as shown; otherwise that target's shell, once
    // locked, must be this site shell.
    return !current || current->shell.lock() == shell;
}

bool SitePanelsContext::changed(const char* title, const std::string& words,
                                const ConfigChange& change) const {
    const std::string config = edits->config_path;
    if (config.empty()) return false;
    std::string error;
    if (change(config, &error)) return true;
    if (!error.empty()) show_message(title, change_failure(words, config, error));
    return false;
}

bool SitePanelsContext::removed(const char* title, const char* noun,
                                const ConfigChange& remove) const {
    return changed(title, std::string("remove the ") + noun + " from", remove);
}

}  // namespace Scribenta
