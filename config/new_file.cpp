#include "config/new_file.h"

#include <system_error>

#include "config/json_file.h"
#include "config/safe_write.h"
#include "ext/write_gate/write_gate.h"

namespace Scribenta {

namespace fs = std::filesystem;

namespace {

bool present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

bool create_new_file(const fs::path& path, std::string_view text, std::string* error) {
    if (present(path)) return false;
    // The folders and the file are one change, which the program's ending
    // waits for whole.
    const WriteGate::WriteInProgress changing;
    std::error_code folder_ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), folder_ec);
    std::string reason;
    if (safe_create_file(path, text, &reason)) return true;
    if (present(path)) return false;  // made meanwhile, and kept
    if (folder_ec) {
        reason = "Could not write " + path.string() + ": " + kCannotCreateFolder + " (" +
                 folder_ec.message() + ")";
    }
    return set_error(error, reason);
}

}  // namespace Scribenta
