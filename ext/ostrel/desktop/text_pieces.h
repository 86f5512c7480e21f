#pragma once

// Which characters of an edited document are still the ones read, and
// which were typed (keys, pastes, drops). The document reports every change
// as a position, a count removed and a count added; a read character keeps
// its place in the read text however the text around it moves, so the
// read line ends still there are exactly the ones nobody deleted, with no
// comparison of texts.

#include <QtGlobal>
#include <vector>

namespace Ostrel {

struct TextPiece {
    qsizetype length = 0;
    bool read = false;
    qsizetype from = 0;  // where a read piece starts in the read text

    bool operator==(const TextPiece&) const = default;
};

class TextPieces {
public:
    // The read text of `length` characters, untouched.
    explicit TextPieces(qsizetype length = 0);

    // `removed` characters at `at` gave way to `added` typed ones. False,
    // leaving the pieces as they were, when the change does not fit them.
    bool replace(qsizetype at, qsizetype removed, qsizetype added);
    // `removed` characters at `at` gave way to the characters `added`
    // describes (a slice of these pieces, say, for text moved). False,
    // leaving the pieces as they were, when the change does not fit them.
    bool splice(qsizetype at, qsizetype removed, const std::vector<TextPiece>& added);
    // The pieces of the `length` characters at `at`, cut to fit.
    std::vector<TextPiece> slice(qsizetype at, qsizetype length) const;

    // Pieces in document order: none empty, no two typed ones adjacent, no
    // two read ones adjacent that continue each other.
    const std::vector<TextPiece>& pieces() const { return pieces_; }
    qsizetype length() const { return length_; }
    // Whether the document is the read text as it was read.
    bool untouched(qsizetype read_length) const;

    bool operator==(const TextPieces&) const = default;

private:
    // The index of the piece starting at `at`, the piece holding it split
    // in two when it starts earlier; the end of the list at the end.
    std::size_t cut(qsizetype at);
    // Joins the neighbours that continue each other among [first, last).
    void join(std::size_t first, std::size_t last);

    std::vector<TextPiece> pieces_;
    qsizetype length_ = 0;
};

// The total length of `pieces`.
qsizetype length_of(const std::vector<TextPiece>& pieces);

}  // namespace Ostrel
