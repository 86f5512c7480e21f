#pragma once

// A text file as lines, each with the bytes that end it, and the text the
// multi-line editor shows for it. The editor knows one line end only, so
// it shows every end as "\n"; the file's own ends are kept here so Save
// can give each untouched line its bytes back (text_merge.h).

#include <string>
#include <string_view>
#include <vector>

namespace Scribenta {

// What the editor breaks lines at: "\r\n", "\n", a lone "\r", U+2029, and
// U+FDD0 and U+FDD1 (its frame marks).
struct TextLine {
    std::string_view text;
    std::string_view end;  // empty only for the last line
};

// A UTF-8 byte order mark the editor does not show; kept as it is.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The lines of `body` (without a byte order mark); always at least one,
// the last with no end ("a\n" is "a" and an empty last line).
std::vector<TextLine> split_lines(std::string_view body);

// The line end new lines of `lines` get: the one the file uses most
// ("\n" when it has none, or on a tie with it).
std::string_view usual_line_end(const std::vector<TextLine>& lines);

// The text the editor shows for a file's bytes: without a leading byte
// order mark, every line end as "\n", each byte that is not UTF-8 as
// U+FFFD (as the editor would show it anyway).
std::string editor_text(std::string_view bytes);

}  // namespace Scribenta
