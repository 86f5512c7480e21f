/*
 * Stores a record of text pieces in a private clipboard format, tagged with the process id and a
 * read mark, and reads it back only for the same process and mark. A piece record read back is
 * accepted only when every piece is well formed and the lengths add up to exactly the expected
 * character count; otherwise, there is no result.
 */
#include "ext/ostrel/desktop/taken_pieces.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <atomic>

namespace Ostrel {

namespace {

const QString kFormat = QStringLiteral("application/x-ostrel-read-pieces");

}  // namespace

quint64 new_read_mark() {
    static std::atomic<quint64> last{0};
    // The counter is atomic, so calls from different threads never share a mark; the first mark is
    // 1, so 0 is never returned.
    return ++last;
}

void put_pieces(QMimeData& data, quint64 read_mark, const std::vector<TextPiece>& pieces) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The header order is process id, mark, then count, followed by length, read flag and offset
    // per piece; taken_pieces reads them in the same order.
    out << qint64(QCoreApplication::applicationPid()) << read_mark << quint64(pieces.size());
    for (const TextPiece& piece : pieces) {
        out << qint64(piece.length) << piece.read << qint64(piece.from);
    }
    data.setData(kFormat, bytes);
}

std::optional<std::vector<TextPiece>> taken_pieces(const QMimeData& data, quint64 read_mark,
                                                   qsizetype length) {
    if (!data.hasFormat(kFormat)) return std::nullopt;
    const QByteArray bytes = data.data(kFormat);
    QDataStream in(bytes);
    qint64 pid = 0;
    quint64 mark = 0;
    quint64 count = 0;
    in >> pid >> mark >> count;
    if (in.status() != QDataStream::Ok || pid != QCoreApplication::applicationPid() ||
        mark != read_mark || count > quint64(length)) {
        return std::nullopt;
    }
    std::vector<TextPiece> pieces;
    pieces.reserve(count);
    qsizetype total = 0;
    for (quint64 i = 0; i < count; ++i) {
        qint64 piece_length = 0;
        bool read = false;
        qint64 from = 0;
        in >> piece_length >> read >> from;
        // This check keeps the running total at or below length and rejects pieces that are empty
        // or negative.
        if (in.status() != QDataStream::Ok || piece_length <= 0 || piece_length > length - total ||
            from < 0) {
            return std::nullopt;
        }
        total += piece_length;
        // A piece that was not read keeps no offset.
        pieces.push_back({piece_length, read, read ? from : 0});
    }
    // For example, a length of 5 described by two pieces of 2 is rejected here.
    if (total != length) return std::nullopt;
    return pieces;
}

}  // namespace Ostrel
