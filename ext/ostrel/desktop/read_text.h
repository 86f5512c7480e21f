#pragma once

// The bytes a multi-line editor was given, as its document shows them. The
// document knows one kind of line break, so every line end the bytes hold
// ("\r\n", "\n", a lone "\r", U+2029, and U+FDD0 and U+FDD1, which it takes
// for frame edges) becomes one paragraph break; leading byte order marks
// are not shown; a byte that is not UTF-8 shows as U+FFFD. What each shown
// line was read from is kept, so the editor can give back every byte
// nobody changed (written_bytes.h).

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel {

struct ReadLine {
    // Byte offsets into ReadText::bytes: the line's text, then its end
    // (empty only for the last line).
    std::size_t text_start = 0;
    std::size_t text_end = 0;
    std::size_t end_end = 0;
    // Where the line's text sits in ReadText::shown, in UTF-16 units; its
    // end is the one break right after it.
    qsizetype shown_start = 0;
    qsizetype shown_length = 0;
    bool utf8 = true;  // its text is well-formed UTF-8
};

struct ReadText {
    std::string bytes;
    std::size_t body_start = 0;   // after the leading byte order marks
    std::vector<ReadLine> lines;  // at least one
    QString shown;                // the lines joined by U+2029, as the document holds them
    std::string usual_end;        // the end typed breaks get: the one used most
};

ReadText read_text(std::string bytes);

// The bytes of one end: "\r\n", "\n", "\r", U+2029, U+FDD0 or U+FDD1.
std::string_view end_of(const ReadText& read, const ReadLine& line);

}  // namespace Ostrel
