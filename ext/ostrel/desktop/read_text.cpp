/*
 * Turns raw bytes into the text a multi-line document shows, and keeps for each line both its byte
 * offsets and its place in the shown string. Leading byte order marks are skipped, and the bytes
 * are split at every line end. The whole body is then decoded at once and cut at the same ends; if
 * the body is not valid UTF-8, or the two cuts disagree, each line is decoded on its own instead.
 * Finally, the most common of "\n", "\r\n" and "\r" is recorded for new breaks.
 */
#include "ext/ostrel/desktop/read_text.h"

#include <QStringDecoder>
#include <array>

namespace Ostrel {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kParagraphSeparator = "\xE2\x80\xA9";
constexpr std::string_view kFrameStart = "\xEF\xB7\x90";
constexpr std::string_view kFrameEnd = "\xEF\xB7\x91";
// Every line end, of whatever kind, becomes this single character in the shown text.
constexpr QChar kBreak(0x2029);

// The length of the line end starting at `at`, or 0 when none starts there.
std::size_t end_length(std::string_view text, std::size_t at) {
    const char c = text[at];
    if (c == '\n') return 1;
    // "\r\n" counts as one end of two bytes, and a lone "\r" as one byte.
    if (c == '\r') return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    // substr shortens near the end of the text, so a truncated three-byte sequence compares
    // unequal instead of reading past the end.
    if (c == '\xE2' && text.substr(at, 3) == kParagraphSeparator) return 3;
    if (c == '\xEF' && (text.substr(at, 3) == kFrameStart || text.substr(at, 3) == kFrameEnd))
        return 3;
    return 0;
}

bool is_end(QChar c) {
    // "\r" followed by "\n" is merged into one break by show_whole, not here.
    return c == u'\n' || c == u'\r' || c == kBreak || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

// Lines by their byte offsets, the shown fields still unset.
std::vector<ReadLine> split(const std::string& bytes, std::size_t from) {
    const std::string_view text = bytes;
    std::vector<ReadLine> lines;
    std::size_t start = from;
    for (std::size_t at = from; at < text.size();) {
        const std::size_t length = end_length(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        // For example, "a\r\nb" read from 0 gives {0, 1, 3} here, then {3, 4, 4} for the last
        // line.
        lines.push_back({start, at, at + length});
        at += length;
        start = at;
    }
    // The last line is always added with an empty end, so even empty input yields one line.
    lines.push_back({start, text.size(), text.size()});
    return lines;
}

QString decode(std::string_view bytes, bool* ok) {
    // Stateless and keeping a leading U+FEFF: each line decodes on its own,
    // and a mark inside the text is text.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    *ok = !decoder.hasError();
    return text;
}

// The shown text when the whole body is UTF-8: decoded once, then cut at
// the same ends the bytes were cut at. False when the two cuts disagree.
bool show_whole(ReadText& read, const QString& body) {
    read.shown.reserve(body.size());
    std::size_t line = 0;
    qsizetype start = 0;
    for (qsizetype at = 0; at < body.size(); ++at) {
        if (!is_end(body[at])) continue;
        // The decoded text has more ends than the byte split found.
        if (line + 1 >= read.lines.size()) return false;
        read.lines[line].shown_start = read.shown.size();
        read.lines[line].shown_length = at - start;
        read.shown += QStringView(body).mid(start, at - start);
        read.shown += kBreak;
        // The two-character "\r\n" is skipped as one end, matching end_length.
        if (body[at] == u'\r' && at + 1 < body.size() && body[at + 1] == u'\n') ++at;
        start = at + 1;
        ++line;
    }
    // The decoded text has fewer ends than the byte split found.
    if (line + 1 != read.lines.size()) return false;
    read.lines[line].shown_start = read.shown.size();
    read.lines[line].shown_length = body.size() - start;
    read.shown += QStringView(body).mid(start);
    return true;
}

void show_each(ReadText& read) {
    // shown is cleared because a failed show_whole may have left a partial string behind; every
    // line's shown fields are rewritten below.
    read.shown.clear();
    const std::string_view bytes = read.bytes;
    for (std::size_t i = 0; i < read.lines.size(); ++i) {
        ReadLine& line = read.lines[i];
        // Breaks go between lines only, never after the last one.
        if (i > 0) read.shown += kBreak;
        const QString text =
            decode(bytes.substr(line.text_start, line.text_end - line.text_start), &line.utf8);
        line.shown_start = read.shown.size();
        line.shown_length = text.size();
        read.shown += text;
    }
}

std::string usual_end(const ReadText& read) {
    static constexpr std::array<std::string_view, 3> kEnds = {"\n", "\r\n", "\r"};
    std::array<std::size_t, 3> counts{};
    for (const ReadLine& line : read.lines) {
        const std::string_view end = end_of(read, line);
        for (std::size_t i = 0; i < kEnds.size(); ++i) {
            // Ends of U+2029, U+FDD0 or U+FDD1 are not counted.
            if (end == kEnds[i]) ++counts[i];
        }
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < kEnds.size(); ++i) {
        // Ties keep the earlier kind in the order "\n", "\r\n", "\r", and with no counted ends at
        // all the result is "\n"; for example, two "\r\n" and one "\n" give "\r\n".
        if (counts[i] > counts[best]) best = i;
    }
    return std::string(kEnds[best]);
}

}  // namespace

ReadText read_text(std::string bytes) {
    ReadText read;
    read.bytes = std::move(bytes);
    const std::string_view all = read.bytes;
    // Any number of repeated marks is skipped, not only the first.
    while (all.substr(read.body_start, kByteOrderMark.size()) == kByteOrderMark) {
        read.body_start += kByteOrderMark.size();
    }
    read.lines = split(read.bytes, read.body_start);
    bool ok = false;
    const QString body = decode(all.substr(read.body_start), &ok);
    if (!ok || !show_whole(read, body)) show_each(read);
    read.usual_end = usual_end(read);
    return read;
}

std::string_view end_of(const ReadText& read, const ReadLine& line) {
    // For the last line, text_end equals end_end, so its end is empty.
    return std::string_view(read.bytes).substr(line.text_end, line.end_end - line.text_end);
}

}  // namespace Ostrel
