#pragma once

// Where a document change really was. The document reports a change as a
// position, a count removed and a count added, but a change that removed
// a selection is often reported as a wider range reaching past it (to the
// end of the document, say), which would count untouched characters as
// retyped. The selection the user replaced, the texts before and after,
// and the report together give the exact change.
//
// Text moved inside the document (a drag and drop, or any one edit block
// that removes a text and puts the same text back elsewhere) is reported
// as one range from one place to the other. Inside it, the text before
// and after is the same characters turned round: the moved text on one
// side, everything it moved over on the other. Such a change is a turn,
// so no character in the range counts as typed.

#include <QStringView>

namespace Ostrel {

struct TextChange {
    qsizetype at = 0;
    qsizetype removed = 0;
    qsizetype added = 0;
    // Above 0, a turn of the `removed` (= `added`) characters at `at`: the
    // first `turn` of them now come last.
    qsizetype turn = 0;

    bool operator==(const TextChange&) const = default;
};

// `before` and `after` are the document's texts around the change; the
// selection [selected_from, selected_to) is the one the user had before it
// (empty: the cursor). The exact change when replacing the selection, or
// inserting at the cursor, explains the report; else a turn of the
// reported range, or of the range without the characters it left
// unchanged at its ends; else the report without those characters. A
// report that does not fit the texts comes back as it is.
TextChange exact_change(QStringView before, QStringView after, TextChange reported,
                        qsizetype selected_from, qsizetype selected_to);

// The one range whose removal from `before` left `after`: the selection
// [selected_from, selected_to) when that is what went, else the range
// where the two texts part. Removed nothing (0, 0) when `after` is not
// `before` less one range.
TextChange removed_range(QStringView before, QStringView after, qsizetype selected_from,
                         qsizetype selected_to);

}  // namespace Ostrel
