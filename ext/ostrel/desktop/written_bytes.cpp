#include "ext/ostrel/desktop/written_bytes.h"

#include <algorithm>

namespace Ostrel {

namespace {

class Writer {
public:
    Writer(const ReadText& read, std::string& out) : read_(read), out_(out) {}

    void end(std::string_view bytes) {
        // "\r" then "\n" would read back as one "\r\n": one break, not two.
        if (!bytes.empty() && bytes.front() == '\n' && !out_.empty() && out_.back() == '\r') {
            out_ += "\r\n";
            return;
        }
        out_ += bytes;
    }

    void text(QStringView shown) {
        if (shown.isEmpty()) return;
        const QByteArray bytes = shown.toUtf8();
        out_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }

    // Typed text, its breaks (U+2029, U+2028) as the usual end. Encoded in
    // one pass: no unit takes more than three bytes, a break's end included.
    void typed(QStringView shown) {
        const std::size_t start = out_.size();
        out_.resize(start + 3 * static_cast<std::size_t>(shown.size()));
        char* const first = out_.data();
        char* p = first + start;
        const std::string_view usual = read_.usual_end;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const char32_t c = shown[i].unicode();
            if (c < 0x80) {
                *p++ = static_cast<char>(c);
            } else if (c == 0x2029 || c == 0x2028) {
                const bool joins = usual.front() == '\n' && p > first && p[-1] == '\r';
                const std::string_view end = joins ? std::string_view("\r\n") : usual;
                p = std::copy(end.begin(), end.end(), p);
            } else if (c < 0x800) {
                *p++ = static_cast<char>(0xC0 | (c >> 6));
                *p++ = static_cast<char>(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c) && i + 1 < shown.size() &&
                       shown[i + 1].isLowSurrogate()) {
                const char32_t u =
                    QChar::surrogateToUcs4(static_cast<char16_t>(c), shown[++i].unicode());
                *p++ = static_cast<char>(0xF0 | (u >> 18));
                *p++ = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
                *p++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                *p++ = static_cast<char>(0x80 | (u & 0x3F));
            } else {
                const char32_t u = QChar::isSurrogate(c) ? 0xFFFD : c;  // a lone half
                *p++ = static_cast<char>(0xE0 | (u >> 12));
                *p++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                *p++ = static_cast<char>(0x80 | (u & 0x3F));
            }
        }
        out_.resize(static_cast<std::size_t>(p - first));
    }

    // Read characters [from, to) of the shown text, with nothing typed
    // before them (`first`) or after them (`last`) in the document.
    void kept(qsizetype from, qsizetype to, bool first, bool last) {
        const std::vector<ReadLine>& lines = read_.lines;
        const qsizetype range_from = from;
        std::size_t i = line_at(from);
        while (from < to) {
            const ReadLine& line = lines[i];
            const qsizetype text_end = line.shown_start + line.shown_length;
            if (from == line.shown_start && whole(i, to)) {
                // Whole lines, ends included: the first through end() for a
                // join with what came before, the rest copied as they are,
                // since read bytes next to each other hold no such join.
                const std::size_t last = last_whole(i, to);
                out_.append(read_.bytes, line.text_start, line.text_end - line.text_start);
                end(end_of(read_, line));
                if (last > i) {
                    out_.append(read_.bytes, lines[i + 1].text_start,
                                lines[last].end_end - lines[i + 1].text_start);
                }
                from = lines[last].shown_start + lines[last].shown_length + 1;
                i = last + 1;
                continue;
            }
            if (from < text_end) {
                const qsizetype stop = std::min(to, text_end);
                if (from == line.shown_start && stop == text_end &&
                    (line.utf8 || untouched(i, range_from, to, first, last))) {
                    out_.append(read_.bytes, line.text_start, line.text_end - line.text_start);
                } else {
                    text(QStringView(read_.shown).mid(from, stop - from));
                }
                from = stop;
                if (from == to) break;
            }
            end(end_of(read_, line));  // `from` is at this line's end
            ++from;
            ++i;
        }
    }

private:
    // Whether nobody typed in line `k` of a kept range: the ends around it
    // are kept too, or it starts or ends the document.
    bool untouched(std::size_t k, qsizetype from, qsizetype to, bool first, bool last) const {
        const ReadLine& line = read_.lines[k];
        const bool start = k == 0 ? first && from == 0 : from < line.shown_start;
        const qsizetype text_end = line.shown_start + line.shown_length;
        const bool end = k + 1 == read_.lines.size() ? last && to == text_end : to > text_end;
        return start && end;
    }

    // Whether line `k` lies whole in the range ending at `to`, its end too.
    bool whole(std::size_t k, qsizetype to) const {
        const std::vector<ReadLine>& lines = read_.lines;
        return k + 1 < lines.size() && lines[k].shown_start + lines[k].shown_length + 1 <= to;
    }

    // The last line from `first` on that lies whole in the range.
    std::size_t last_whole(std::size_t first, qsizetype to) const {
        std::size_t lo = first;
        std::size_t hi = read_.lines.size() - 1;
        while (lo < hi) {
            const std::size_t mid = (lo + hi + 1) / 2;
            if (whole(mid, to)) {
                lo = mid;
            } else {
                hi = mid - 1;
            }
        }
        return lo;
    }

    // The line whose text or end holds `at`.
    std::size_t line_at(qsizetype at) const {
        const std::vector<ReadLine>& lines = read_.lines;
        auto it = std::upper_bound(
            lines.begin(), lines.end(), at,
            [](qsizetype pos, const ReadLine& line) { return pos < line.shown_start; });
        return static_cast<std::size_t>(it - lines.begin()) - 1;
    }

    const ReadText& read_;
    std::string& out_;
};

}  // namespace

std::string written_bytes(const ReadText& read, const TextPieces& pieces, QStringView document) {
    if (pieces.untouched(read.shown.size()) || document == QStringView(read.shown)) {
        return read.bytes;
    }
    std::string out;
    out.reserve(read.bytes.size() + static_cast<std::size_t>(document.size()) / 4);
    out.append(read.bytes, 0, read.body_start);
    Writer writer(read, out);
    qsizetype at = 0;
    const std::vector<TextPiece>& all = pieces.pieces();
    for (const TextPiece& piece : all) {
        if (piece.read) {
            writer.kept(piece.from, piece.from + piece.length, &piece == &all.front(),
                        &piece == &all.back());
        } else {
            writer.typed(document.mid(at, piece.length));
        }
        at += piece.length;
    }
    return out;
}

}  // namespace Ostrel
