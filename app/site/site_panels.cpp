#include "app/site/site_panels.h"

#include "app/save_failure.h"

namespace Scribenta {

bool SitePanelsContext::site_shown() const {
    if (edits->config_path.empty()) return false;
    const auto& current = flush_edits.current;
    return !current || current->shell.lock() == shell;
}

bool SitePanelsContext::removed(
    const char* title, const char* noun,
    const std::function<bool(const std::string& config, std::string* error)>& remove) const {
    const std::string config = edits->config_path;
    if (config.empty()) return false;
    std::string error;
    if (remove(config, &error)) return true;
    show_message(title, removal_failure(noun, config, error));
    return false;
}

}  // namespace Scribenta
