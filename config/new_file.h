#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Scribenta {

// Creates a file holding `text` when nothing stands at `path`: its missing
// folders first, then the file by exclusive creation, so an existing file,
// or one that appears meanwhile, is never truncated. True when the file was
// created. False without a reason when something stands at `path` (a link,
// even a dangling one, included); otherwise false with the reason in
// `error` when it is not null, in the safe write's words: "Could not write "
// + path + ": " + what failed, kCannotCreateFolder when it was the folder.
bool create_new_file(const std::filesystem::path& path, std::string_view text,
                     std::string* error = nullptr);

}  // namespace Scribenta
