#pragma once

// Text cut, copied or dragged out of a multi-line editor carries, beside
// its plain text, where each of its characters was read from, so pasting
// it back into that editor, over the same read text, keeps their bytes
// (a line end its own end, a U+2028 its own bytes). The record is kept in
// a format of its own, marked with the process and the read text it
// belongs to; anywhere else it is ignored.

#include <QtGlobal>
#include <optional>
#include <vector>

#include "ext/ostrel/desktop/text_pieces.h"

class QMimeData;

namespace Ostrel {

// A mark for one read text, unique in this process.
quint64 new_read_mark();

void put_pieces(QMimeData& data, quint64 read_mark, const std::vector<TextPiece>& pieces);

// The pieces `data` carries for the read text `read_mark`, when they
// describe exactly `length` characters; else none.
std::optional<std::vector<TextPiece>> taken_pieces(const QMimeData& data, quint64 read_mark,
                                                   qsizetype length);

}  // namespace Ostrel
