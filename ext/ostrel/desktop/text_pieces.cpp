/*
 * Keeps a document as a list of pieces, each either typed or a run of the read text starting at
 * `from`, and updates it for each reported change. splice checks the change, cuts the pieces at
 * both ends of the range, swaps in the added pieces and joins the seams, so the list keeps the
 * form pieces() promises. replace is splice with one typed piece, and slice copies a range out
 * without changing anything.
 */
#include "ext/ostrel/desktop/text_pieces.h"

#include <algorithm>

namespace Ostrel {

namespace {

// Typed pieces always merge; read ones only when the second picks up in the read text where the
// first stops, e.g. {3, read, 4} then {2, read, 7}.
bool continues(const TextPiece& first, const TextPiece& next) {
    return first.read == next.read && (!next.read || first.from + first.length == next.from);
}

}  // namespace

qsizetype length_of(const std::vector<TextPiece>& pieces) {
    qsizetype length = 0;
    for (const TextPiece& piece : pieces) length += piece.length;
    return length;
}

TextPieces::TextPieces(qsizetype length) {
    // A negative length gives the empty document, with no pieces.
    if (length > 0) pieces_.push_back({length, true, 0});
    length_ = std::max<qsizetype>(length, 0);
}

bool TextPieces::untouched(qsizetype read_length) const {
    if (read_length == 0) return pieces_.empty();
    return pieces_.size() == 1 && pieces_[0].read && pieces_[0].from == 0 &&
           pieces_[0].length == read_length;
}

std::size_t TextPieces::cut(qsizetype at) {
    qsizetype start = 0;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        if (start == at) return i;
        const TextPiece piece = pieces_[i];
        if (at < start + piece.length) {
            const qsizetype head = at - start;
            pieces_[i].length = head;
            // A read tail starts `head` further into the read text; a typed tail keeps from 0 so
            // that equal pieces compare equal. E.g. cut(2) on {5, read, 0} leaves {2, read, 0},
            // {3, read, 2} and returns 1.
            const TextPiece tail{piece.length - head, piece.read,
                                 piece.read ? piece.from + head : 0};
            pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(i) + 1, tail);
            return i + 1;
        }
        start += piece.length;
    }
    return pieces_.size();
}

void TextPieces::join(std::size_t first, std::size_t last) {
    last = std::min(last, pieces_.size());
    if (first + 1 >= last) return;
    std::size_t kept = first;
    // Each piece that does not continue the kept one is copied down next to it, in place; the
    // slots left over after `kept` are erased below.
    for (std::size_t i = first + 1; i < last; ++i) {
        if (continues(pieces_[kept], pieces_[i])) {
            pieces_[kept].length += pieces_[i].length;
        } else {
            pieces_[++kept] = pieces_[i];
        }
    }
    pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(kept) + 1,
                  pieces_.begin() + static_cast<std::ptrdiff_t>(last));
}

bool TextPieces::splice(qsizetype at, qsizetype removed, const std::vector<TextPiece>& added) {
    // Every check comes before the first cut, so a rejected change leaves the pieces as they were.
    if (at < 0 || removed < 0 || at + removed > length_) return false;
    qsizetype added_length = 0;
    for (const TextPiece& piece : added) {
        if (piece.length < 0) return false;
        added_length += piece.length;
    }
    if (removed == 0 && added_length == 0) return true;
    // Cutting at the change's end splits a piece after the one starting at
    // `at`, so the start's index stays right.
    const std::size_t start = cut(at);
    const std::size_t end = removed == 0 ? start : cut(at + removed);
    std::vector<TextPiece> put;
    put.reserve(added.size());
    for (const TextPiece& piece : added) {
        // Empty added pieces are dropped, so none is empty.
        if (piece.length > 0)
            put.push_back({piece.length, piece.read, piece.read ? piece.from : 0});
    }
    const auto begin = pieces_.begin();
    pieces_.erase(begin + static_cast<std::ptrdiff_t>(start),
                  begin + static_cast<std::ptrdiff_t>(end));
    pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(start), put.begin(), put.end());
    length_ += added_length - removed;
    // The range reaches one piece past each side of the put ones, so they can join the neighbours
    // around the change.
    join(start > 0 ? start - 1 : 0, start + put.size() + 1);
    return true;
}

bool TextPieces::replace(qsizetype at, qsizetype removed, qsizetype added) {
    if (added < 0) return false;
    // An added count of 0 gives an empty piece, which splice drops, leaving a pure removal.
    return splice(at, removed, {{added, false, 0}});
}

std::vector<TextPiece> TextPieces::slice(qsizetype at, qsizetype length) const {
    std::vector<TextPiece> out;
    const qsizetype stop = at + length;
    qsizetype start = 0;
    for (const TextPiece& piece : pieces_) {
        const qsizetype end = start + piece.length;
        if (end > at && start < stop) {
            const qsizetype skip = std::max(at, start) - start;
            // E.g. slice(1, 2) over {4, read, 10} skips 1 and takes 2, giving {2, read, 11}.
            const qsizetype take = std::min(stop, end) - start - skip;
            out.push_back({take, piece.read, piece.read ? piece.from + skip : 0});
        }
        // Later pieces start at or past `stop`, so none can overlap the range.
        if (end >= stop) break;
        start = end;
    }
    return out;
}

}  // namespace Ostrel
