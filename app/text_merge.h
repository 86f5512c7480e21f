#pragma once

#include <string>
#include <string_view>

namespace Scribenta {

// The bytes Save writes for `edited`, the editor's text for a file read as
// `original` (see text_lines.h): the file as it was read except where the
// user typed. Lines the user did not touch keep every byte, their ends
// included; a changed line keeps the end of the line it replaced; a new
// line gets the end the file uses most; a byte order mark stays. A line
// holding bytes that are not UTF-8 keeps them unless the user changed it.
// Text typed back to what was read gives `original` itself.
std::string merged_text(std::string_view original, std::string_view edited);

}  // namespace Scribenta
