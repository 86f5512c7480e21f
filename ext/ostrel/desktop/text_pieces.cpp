#include "ext/ostrel/desktop/text_pieces.h"

namespace Ostrel {

TextPieces::TextPieces(qsizetype length) {
    append({length, true, 0});
}

bool TextPieces::untouched(qsizetype read_length) const {
    if (read_length == 0) return pieces_.empty();
    return pieces_.size() == 1 && pieces_[0].read && pieces_[0].from == 0 &&
           pieces_[0].length == read_length;
}

void TextPieces::append(const TextPiece& piece) {
    if (piece.length <= 0) return;
    length_ += piece.length;
    if (!pieces_.empty()) {
        TextPiece& last = pieces_.back();
        const bool continues =
            last.read == piece.read && (!piece.read || last.from + last.length == piece.from);
        if (continues) {
            last.length += piece.length;
            return;
        }
    }
    pieces_.push_back(piece);
}

bool TextPieces::replace(qsizetype at, qsizetype removed, qsizetype added) {
    if (at < 0 || removed < 0 || added < 0 || at + removed > length_) return false;
    std::vector<TextPiece> old;
    old.swap(pieces_);
    length_ = 0;
    const qsizetype cut = at + removed;
    qsizetype start = 0;
    bool inserted = false;
    for (const TextPiece& piece : old) {
        const qsizetype end = start + piece.length;
        // The part before the change, the typed text, the part after it.
        if (start < at) {
            append({std::min(end, at) - start, piece.read, piece.from});
        }
        if (!inserted && end >= at) {
            append({added, false, 0});
            inserted = true;
        }
        if (end > cut) {
            const qsizetype skip = std::max(cut, start) - start;
            append({piece.length - skip, piece.read, piece.from + skip});
        }
        start = end;
    }
    if (!inserted) append({added, false, 0});
    return true;
}

}  // namespace Ostrel
