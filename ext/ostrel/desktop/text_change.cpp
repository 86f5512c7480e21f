#include "ext/ostrel/desktop/text_change.h"

#include <QString>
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

// How far the range turned: k such that the range after the change is
// the range before it from k on, then its first k characters; 0 when it
// is no turn. The selection's length, as the moved text at either side,
// is tried first, since a repeating text can turn more than one way.
qsizetype turn_of(QStringView before, QStringView after, const TextChange& range,
                  qsizetype selected_from, qsizetype selected_to) {
    const qsizetype n = range.removed;
    if (n < 2 || range.added != n) return 0;
    const QStringView was = before.sliced(range.at, n);
    const QStringView now = after.sliced(range.at, n);
    if (was == now) return 0;
    const auto turned_by = [&](qsizetype k) {
        return k > 0 && k < n && now.first(n - k) == was.sliced(k) &&
               now.sliced(n - k) == was.first(k);
    };
    const qsizetype selected = selected_to - selected_from;
    if (selected > 0 && selected < n) {
        if (selected_from == range.at && turned_by(selected)) return selected;
        if (selected_to == range.at + n && turned_by(n - selected)) return n - selected;
    }
    // `now` inside `was` twice over, past its start.
    const QString twice = was.toString() + was.toString();
    const qsizetype found = QStringView(twice).indexOf(now, 1);
    return found > 0 && found < n ? found : 0;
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
    // Moved text: the whole range turned, or, when the report reaches past
    // the move, the range without its unchanged ends.
    for (const TextChange& range : {reported, change}) {
        if (const qsizetype turn = turn_of(before, after, range, selected_from, selected_to)) {
            TextChange turned = range;
            turned.turn = turn;
            return turned;
        }
    }
    return change;
}

TextChange removed_range(QStringView before, QStringView after, qsizetype selected_from,
                         qsizetype selected_to) {
    const qsizetype removed = before.size() - after.size();
    if (removed <= 0) return {};
    const auto leaves = [&](qsizetype at) {
        return at >= 0 && at + removed <= before.size() && after.first(at) == before.first(at) &&
               after.sliced(at) == before.sliced(at + removed);
    };
    if (selected_to - selected_from == removed && leaves(selected_from)) {
        return {selected_from, removed, 0};
    }
    qsizetype at = 0;
    while (at < after.size() && after[at] == before[at]) ++at;
    return leaves(at) ? TextChange{at, removed, 0} : TextChange{};
}

}  // namespace Ostrel
