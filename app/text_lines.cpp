/*
 * Splits a file's bytes into lines that keep their own end bytes, finds the end used most, and
 * builds the editor's text: editor_text splits with split_lines, which asks end_length at each
 * byte, and joins the lines with "\n".
 */
#include "app/text_lines.h"

#include <array>

#include "app/utf8_text.h"

namespace Scribenta {

namespace {

constexpr std::string_view kParagraphSeparator = "\xE2\x80\xA9";
// U+FDD0 and U+FDD1, which the editor takes for the edges of a frame and so
// for line breaks too.
constexpr std::string_view kFrameStart = "\xEF\xB7\x90";
constexpr std::string_view kFrameEnd = "\xEF\xB7\x91";

// The length of the line end starting at `at`, or 0 when none starts there.
std::size_t end_length(std::string_view text, std::size_t at) {
    const char c = text[at];
    if (c == '\n') return 1;
    // "\r\n" is one end of two bytes, so "a\r\nb" gives the lines "a" and "b", with no empty line
    // between them.
    if (c == '\r') return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    // substr stops at the text's end, so a cut-off sequence simply fails to match.
    if (c == '\xE2' && text.substr(at, 3) == kParagraphSeparator) return 3;
    if (c == '\xEF' && (text.substr(at, 3) == kFrameStart || text.substr(at, 3) == kFrameEnd))
        return 3;
    return 0;
}

}  // namespace

std::vector<TextLine> split_lines(std::string_view body) {
    std::vector<TextLine> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < body.size();) {
        const std::size_t length = end_length(body, at);
        if (length == 0) {
            ++at;
            continue;
        }
        lines.push_back({body.substr(start, at - start), body.substr(at, length)});
        at += length;
        start = at;
    }
    // What follows the last end becomes the last line; it is empty when the body ends with an end
    // or is empty.
    lines.push_back({body.substr(start), {}});
    return lines;
}

std::string_view usual_line_end(const std::vector<TextLine>& lines) {
    static constexpr std::array<std::string_view, 3> kEnds = {"\n", "\r\n", "\r"};
    std::array<std::size_t, 3> counts{};
    for (const TextLine& line : lines) {
        for (std::size_t i = 0; i < kEnds.size(); ++i) {
            if (line.end == kEnds[i]) ++counts[i];
        }
    }
    // Starting from index 0 with a strict "greater" keeps the earlier end on a tie: counts 2, 2, 0
    // give "\n".
    std::size_t best = 0;
    for (std::size_t i = 1; i < kEnds.size(); ++i) {
        if (counts[i] > counts[best]) best = i;
    }
    return kEnds[best];
}

std::string editor_text(std::string_view bytes) {
    // displayable_utf8 returns well-formed UTF-8, so the second call takes the other path.
    if (!is_utf8(bytes)) return editor_text(displayable_utf8(bytes));
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    std::string text;
    text.reserve(bytes.size());
    for (const TextLine& line : split_lines(bytes)) {
        text += line.text;
        if (!line.end.empty()) text += '\n';
    }
    return text;
}

}  // namespace Scribenta
