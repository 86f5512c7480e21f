#include "ext/ostrel/desktop/text_change.h"

#include <algorithm>

namespace Ostrel {

namespace {

// Whether `change`, lying inside `reported`, turns `before` into `after`:
// the report already says nothing outside it changed, so only the part of
// it around `change` is compared.
bool fits(QStringView before, QStringView after, const TextChange& reported,
          const TextChange& change) {
    if (change.at < reported.at || change.removed < 0 || change.added < 0) return false;
    const qsizetype head = change.at - reported.at;
    const qsizetype tail = reported.at + reported.removed - change.at - change.removed;
    if (tail < 0 || reported.added - head - change.added != tail) return false;
    return before.sliced(reported.at, head) == after.sliced(reported.at, head) &&
           before.sliced(change.at + change.removed, tail) ==
               after.sliced(change.at + change.added, tail);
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
    const bool sound = reported.at >= 0 && reported.removed >= 0 && reported.added >= 0 &&
                       reported.at + reported.removed <= before.size() &&
                       before.size() - reported.removed + reported.added == after.size();
    if (!sound) return reported;
    {
        // Typing and pasting replace the selection, or insert at the cursor.
        const TextChange replaced{selected_from, selected_to - selected_from,
                                  after.size() - before.size() + selected_to - selected_from};
        if (fits(before, after, reported, replaced)) {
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
