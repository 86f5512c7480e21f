#include "app/text_merge.h"

#include <limits>
#include <vector>

#include "app/line_diff.h"
#include "app/text_lines.h"
#include "app/utf8_text.h"

namespace Scribenta {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

std::vector<std::string_view> editor_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// For each edited line, the read line whose end it keeps: the same line
// kept, or, where lines were changed, the one it replaced, in order.
std::vector<std::size_t> ends_from(const std::vector<std::pair<std::size_t, std::size_t>>& kept,
                                   std::size_t read_count, std::size_t edited_count) {
    std::vector<std::size_t> from(edited_count, kNone);
    std::size_t read_at = 0;
    std::size_t edited_at = 0;
    const auto pair_changed = [&](std::size_t read_end, std::size_t edited_end) {
        while (read_at < read_end && edited_at < edited_end) from[edited_at++] = read_at++;
        read_at = read_end;
        edited_at = edited_end;
    };
    for (const auto& [read, edited] : kept) {
        pair_changed(read, edited);
        from[edited] = read;
        read_at = read + 1;
        edited_at = edited + 1;
    }
    pair_changed(read_count, edited_count);
    return from;
}

}  // namespace

std::string merged_text(std::string_view original, std::string_view edited) {
    std::string merged;
    std::string_view body = original;
    if (body.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        merged += kByteOrderMark;
        body.remove_prefix(kByteOrderMark.size());
    }
    const std::vector<TextLine> read = split_lines(body);
    // Lines compare as the editor shows them, so a line holding bytes that
    // are not UTF-8 is still found untouched and keeps those bytes.
    const bool text_bytes = is_utf8(body);
    std::vector<std::string> shown;
    if (!text_bytes) {
        shown.reserve(read.size());
        for (const TextLine& line : read) shown.push_back(displayable_utf8(line.text));
    }
    std::vector<std::string_view> read_texts;
    read_texts.reserve(read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        read_texts.push_back(text_bytes ? read[i].text : std::string_view(shown[i]));
    }
    const std::vector<std::string_view> lines = editor_lines(edited);
    const std::vector<std::size_t> from =
        ends_from(kept_lines(read_texts, lines), read.size(), lines.size());
    const std::string_view usual = usual_line_end(read);

    merged.reserve(original.size() + edited.size() / 8);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A line shown as it was read is written with the bytes it was read with.
        const bool untouched = from[i] != kNone && read_texts[from[i]] == lines[i];
        merged += untouched ? read[from[i]].text : lines[i];
        if (i + 1 == lines.size()) break;
        const bool own_end = from[i] != kNone && !read[from[i]].end.empty();
        merged += own_end ? read[from[i]].end : usual;
    }
    return merged;
}

}  // namespace Scribenta
