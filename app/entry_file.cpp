/*
 * Makes a new entry's file and reports a failed creation in a dialog.
 */
#include "app/entry_file.h"

#include <filesystem>

#include "app/save_failure.h"
#include "config/new_file.h"

namespace Scribenta {

void create_entry_file(const ShowMessage& tell, const std::string& path, const std::string& text) {
    if (path.empty()) return;
    std::string error;
    // Stays silent on success, on a failure giving no reason, or when there is no app to show it.
    if (create_new_file(path, text, &error) || error.empty() || tell.app == nullptr) return;
    tell("Couldn't Create " + std::filesystem::path(path).filename().string(),
         change_failure("create", path, error));
}

}  // namespace Scribenta
