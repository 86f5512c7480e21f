#pragma once

// Where a document change really was. The document reports a change as a
// position, a count removed and a count added, but a change that removed
// a selection is often reported as a wider range reaching past it (to the
// end of the document, say), which would count untouched characters as
// retyped. The selection the user replaced, the texts before and after,
// and the report together give the exact change.

#include <QStringView>

namespace Ostrel {

struct TextChange {
    qsizetype at = 0;
    qsizetype removed = 0;
    qsizetype added = 0;

    bool operator==(const TextChange&) const = default;
};

// `before` and `after` are the document's texts around the change; the
// selection [selected_from, selected_to) is the one the user had before it
// (empty: the cursor). The exact change when replacing the selection, or
// inserting at the cursor, explains the report; else the
// report without the characters it both removed and added unchanged at its
// start and end. A report that does not fit the texts comes back as it is.
TextChange exact_change(QStringView before, QStringView after, TextChange reported,
                        qsizetype selected_from, qsizetype selected_to);

}  // namespace Ostrel
