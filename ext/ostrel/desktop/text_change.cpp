#include "ext/ostrel/desktop/text_change.h"

#include <algorithm>

namespace Ostrel {

namespace {

// Whether `change` turns `before` into `after` with the text around it the
// same.
bool fits(QStringView before, QStringView after, const TextChange& change) {
    if (change.at < 0 || change.removed < 0 || change.added < 0) return false;
    if (change.at + change.removed > before.size()) return false;
    if (before.size() - change.removed + change.added != after.size()) return false;
    const qsizetype tail = before.size() - change.at - change.removed;
    return before.first(change.at) == after.first(change.at) &&
           before.last(tail) == after.last(tail);
}

}  // namespace

TextChange exact_change(QStringView before, QStringView after, TextChange reported,
                        qsizetype selected_from, qsizetype selected_to) {
    // The report may count the last block's implicit separator on both sides.
    const qsizetype past_end = reported.at + reported.removed - before.size();
    if (past_end > 0 && reported.added >= past_end) {
        reported.removed -= past_end;
        reported.added -= past_end;
    }
    if (!fits(before, after, reported)) return reported;
    {
        // Typing and pasting replace the selection, or insert at the cursor.
        const TextChange replaced{selected_from, selected_to - selected_from,
                                  after.size() - before.size() + selected_to - selected_from};
        const bool inside = reported.at <= replaced.at &&
                            replaced.at + replaced.removed <= reported.at + reported.removed;
        if (inside && fits(before, after, replaced)) {
            // A selection replaced by the same text is no change.
            const bool same = replaced.removed == replaced.added &&
                              before.sliced(replaced.at, replaced.removed) ==
                                  after.sliced(replaced.at, replaced.added);
            return same ? TextChange{replaced.at, 0, 0} : replaced;
        }
    }
    // Without a selection or cursor that explains it, characters the report both
    // removed and added unchanged, first at its start, then at its end,
    // were not touched.
    TextChange change = reported;
    while (change.removed > 0 && change.added > 0 && before[change.at] == after[change.at]) {
        ++change.at;
        --change.removed;
        --change.added;
    }
    while (change.removed > 0 && change.added > 0 &&
           before[change.at + change.removed - 1] == after[change.at + change.added - 1]) {
        --change.removed;
        --change.added;
    }
    return change;
}

}  // namespace Ostrel
