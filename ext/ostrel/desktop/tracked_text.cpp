#include "ext/ostrel/desktop/tracked_text.h"

#include <QEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "ext/ostrel/desktop/plain_text_edit.h"
#include "ext/ostrel/desktop/taken_pieces.h"
#include "ext/ostrel/desktop/text_change.h"
#include "ext/ostrel/desktop/written_bytes.h"

namespace Ostrel {

namespace {

TextPieces all_typed(qsizetype length) {
    TextPieces pieces(0);
    pieces.replace(0, 0, length);
    return pieces;
}

}  // namespace

TrackedText::TrackedText(QTextEdit* edit)
    : QObject(edit), edit_(edit), read_(read_text({})), text_(edit->document()->toRawText()) {
    // Text the edit held before it was followed counts as typed.
    pieces_ = all_typed(text_.size());
    undo_steps_ = edit->document()->availableUndoSteps();
    read_mark_ = new_read_mark();
    if (auto* plain = dynamic_cast<PlainTextEdit*>(edit)) {
        plain->on_take = [this](QMimeData& taken) { on_take(taken); };
        plain->on_insert = [this](const QMimeData& source, const QString& text) {
            on_insert(source, text);
        };
    }
    QTextDocument* document = edit->document();
    connect(document, &QTextDocument::undoCommandAdded, this, [this] { announced_ = true; });
    connect(document, &QTextDocument::contentsChange, this,
            [this](int at, int removed, int added) { on_change(at, removed, added); });
    // The selection a change replaces: these come after the change. They
    // can miss one: after an Undo the edit's record of its last selection
    // is stale, so selecting that same range again signals nothing. The
    // selection is also read as each key, input or mouse event arrives,
    // before the edit acts on it.
    connect(edit, &QTextEdit::cursorPositionChanged, this, [this] { on_cursor(); });
    connect(edit, &QTextEdit::selectionChanged, this, [this] { on_cursor(); });
    edit->installEventFilter(this);
    edit->viewport()->installEventFilter(this);
}

bool TrackedText::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::ContextMenu:
        case QEvent::Drop:
            on_cursor();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void TrackedText::load(std::string bytes) {
    read_ = read_text(std::move(bytes));
    loading_ = true;
    edit_->setPlainText(read_.shown);
    loading_ = false;
    QTextDocument* document = edit_->document();
    text_ = document->toRawText();
    unfaithful_ = text_ != read_.shown;
    loaded_ = unfaithful_ ? text_ : QString();
    pieces_ = unfaithful_ ? all_typed(document_length()) : TextPieces(read_.shown.size());
    steps_.clear();
    undo_steps_ = document->availableUndoSteps();
    read_mark_ = new_read_mark();
    incoming_.reset();
    taken_.reset();
    announced_ = false;
    on_cursor();
}

std::string TrackedText::bytes() const {
    if (unfaithful_ && text_ == loaded_) return read_.bytes;
    return written_bytes(read_, pieces_, text_);
}

qsizetype TrackedText::document_length() const {
    return edit_->document()->characterCount() - 1;
}

void TrackedText::on_cursor() {
    const QTextCursor cursor = edit_->textCursor();
    anchor_ = cursor.anchor();
    cursor_ = cursor.position();
}

void TrackedText::on_take(QMimeData& taken) {
    const QTextCursor cursor = edit_->textCursor();
    const qsizetype from = cursor.selectionStart();
    const qsizetype to = cursor.selectionEnd();
    taken_.reset();
    if (from >= to || to > pieces_.length()) return;
    taken_.emplace(from, to);
    put_pieces(taken, read_mark_, pieces_.slice(from, to - from));
}

void TrackedText::on_insert(const QMimeData& source, const QString& text) {
    // The document takes each line end as one break, as the edit itself
    // gave them out.
    Incoming incoming;
    incoming.text = text;
    incoming.text.replace(u'\n', QChar::ParagraphSeparator);
    incoming.pieces = taken_pieces(source, read_mark_, incoming.text.size());
    if (incoming.pieces && !shows(*incoming.pieces, incoming.text, 0, incoming.text.size())) {
        incoming.pieces.reset();
    }
    QString between = edit_->document()->toRawText();
    if (between != text_) {
        // The range given out when the drag started is the one it removes;
        // else the selection, which by now may be stale.
        TextChange& removal = incoming.removal;
        if (taken_) removal = removed_range(text_, between, taken_->first, taken_->second);
        const bool exact = taken_ && removal.removed > 0 && removal.at == taken_->first;
        if (!exact) {
            removal = removed_range(text_, between, std::min(anchor_, cursor_),
                                    std::max(anchor_, cursor_));
        }
        // In a repeating text, several ranges leave the same text; the one
        // that held the characters coming back is the one dragged.
        if (!exact && incoming.pieces && removal.removed > 0) {
            for (qsizetype at = removal.at; at >= 0; --at) {
                if (pieces_.slice(at, removal.removed) == *incoming.pieces) {
                    removal.at = at;
                    break;
                }
                if (at == 0 || text_[at - 1] != text_[at - 1 + removal.removed]) break;
            }
        }
        const QTextCursor cursor = edit_->textCursor();
        incoming.put_at = cursor.selectionStart();
        incoming.replaces = cursor.selectionEnd() - cursor.selectionStart();
        incoming.between = std::move(between);
    }
    incoming_ = std::move(incoming);
}

void TrackedText::on_change(int at, int removed, int added) {
    if (loading_) return;
    // Text taken in goes in with the next change, or not at all.
    std::optional<Incoming> incoming;
    incoming.swap(incoming_);
    const int steps = edit_->document()->availableUndoSteps();
    const bool announced = announced_;
    announced_ = false;
    QString text = edit_->document()->toRawText();
    const bool new_edit = announced || steps == undo_steps_;
    if (text == text_) {
        // No character changed (a format, an input method's composing
        // text), or an Undo or Redo gave back the same text, perhaps made
        // of other characters (typed ones where read ones were): only an
        // Undo or Redo changes what the pieces say, and only a new step
        // ends the Redo.
        if (!new_edit && !retrace(steps, text) && any_step_between(undo_steps_, steps)) {
            steps_.clear();
        }
        if (announced) steps_.erase(steps_.upper_bound(undo_steps_), steps_.end());
        undo_steps_ = steps;
        return;
    }
    taken_.reset();
    if (!new_edit && retrace(steps, text)) {
        text_ = std::move(text);
        undo_steps_ = steps;
        return;
    }
    const TextChange change = exact_change(text_, text, {at, removed, added},
                                           std::min(anchor_, cursor_), std::max(anchor_, cursor_));
    std::vector<Splice> splices = splices_for(change, text, incoming ? &*incoming : nullptr);
    text_ = std::move(text);
    follow_edit(std::move(splices), steps, new_edit);
}

std::vector<TrackedText::Splice> TrackedText::splices_for(const TextChange& change,
                                                          const QString& text,
                                                          const Incoming* incoming) const {
    const QStringView after = text;
    if (incoming != nullptr && incoming->removal.removed > 0) {
        // A removal, then the text put in: when that is the whole change,
        // text moved keeps what it was read from.
        const Incoming& in = *incoming;
        const QStringView between = in.between;
        const qsizetype length = in.text.size();
        const bool whole =
            after.size() == between.size() - in.replaces + length &&
            after.first(in.put_at) == between.first(in.put_at) &&
            after.sliced(in.put_at, length) == in.text &&
            after.sliced(in.put_at + length) == between.sliced(in.put_at + in.replaces);
        if (whole) {
            const TextChange& removal = in.removal;
            std::vector<TextPiece> put;
            if (QStringView(text_).sliced(removal.at, removal.removed) == in.text) {
                put = pieces_.slice(removal.at, removal.removed);
            } else if (in.pieces) {
                put = *in.pieces;
            } else {
                put = {{length, false, 0}};
            }
            return {{removal.at, removal.removed, {}}, {in.put_at, in.replaces, std::move(put)}};
        }
    }
    if (change.turn > 0) {
        // Moved text: both sides keep what they were read from.
        std::vector<TextPiece> turned =
            pieces_.slice(change.at + change.turn, change.removed - change.turn);
        const std::vector<TextPiece> moved = pieces_.slice(change.at, change.turn);
        turned.insert(turned.end(), moved.begin(), moved.end());
        return {{change.at, change.removed, std::move(turned)}};
    }
    if (incoming != nullptr && incoming->pieces && incoming->text.size() == change.added &&
        after.sliced(change.at, change.added) == incoming->text) {
        // Text this edit gave out, back over the same read text.
        return {{change.at, change.removed, *incoming->pieces}};
    }
    return {{change.at, change.removed, {{change.added, false, 0}}}};
}

void TrackedText::follow_edit(std::vector<Splice> splices, int steps, bool new_edit) {
    const qsizetype length = text_.size();
    std::vector<Change> made;
    bool fits = true;
    for (Splice& splice : splices) {
        Change change{splice.at, pieces_.slice(splice.at, splice.removed), {}};
        fits = pieces_.splice(splice.at, splice.removed, splice.added);
        if (!fits) break;
        change.now = std::move(splice.added);
        made.push_back(std::move(change));
    }
    if (!fits || pieces_.length() != length) {
        // A change that does not fit leaves nothing known: all of it typed,
        // and no step to go back to.
        pieces_ = all_typed(length);
        steps_.clear();
        undo_steps_ = steps;
        return;
    }
    const int from_steps = undo_steps_;
    undo_steps_ = steps;
    if (!new_edit) {
        // An Undo or Redo the kept changes could not give: the steps kept
        // no longer match the document's.
        steps_.clear();
        return;
    }
    // A new edit ends the Redo that was possible.
    steps_.erase(steps_.upper_bound(from_steps), steps_.end());
    std::vector<Change>& step = steps_[steps];
    step.insert(step.end(), std::make_move_iterator(made.begin()),
                std::make_move_iterator(made.end()));
}

bool TrackedText::any_step_between(int from, int to) const {
    const auto first = steps_.upper_bound(std::min(from, to));
    return first != steps_.end() && first->first <= std::max(from, to);
}

bool TrackedText::retrace(int steps, const QString& text) {
    const bool undo = steps < undo_steps_;
    const auto first = steps_.upper_bound(undo ? steps : undo_steps_);
    const auto last = steps_.upper_bound(undo ? undo_steps_ : steps);
    if (first == last) return false;
    const TextPieces before = pieces_;
    // The range the changes touched, in the text as it ends up: only there
    // can they disagree with it.
    qsizetype low = text.size();
    qsizetype high = 0;
    const auto apply = [&](qsizetype at, const std::vector<TextPiece>& gone,
                           const std::vector<TextPiece>& put) {
        const qsizetype removed = length_of(gone);
        const qsizetype added = length_of(put);
        if (!pieces_.splice(at, removed, put)) return false;
        if (high > at) high = std::max(high + added - removed, at);
        low = std::min(low, at);
        high = std::max(high, at + added);
        return true;
    };
    bool fits = true;
    if (undo) {
        for (auto step = last; fits && step != first;) {
            const std::vector<Change>& changes = (--step)->second;
            for (auto c = changes.rbegin(); fits && c != changes.rend(); ++c) {
                fits = apply(c->at, c->now, c->was);
            }
        }
    } else {
        for (auto step = first; fits && step != last; ++step) {
            for (const Change& c : step->second) {
                if (!fits) break;
                fits = apply(c.at, c.was, c.now);
            }
        }
    }
    if (fits && pieces_.length() == text.size() && shows(pieces_.pieces(), text, low, high)) {
        return true;
    }
    pieces_ = before;
    return false;
}

bool TrackedText::shows(const std::vector<TextPiece>& pieces, QStringView text, qsizetype from,
                        qsizetype to) const {
    qsizetype at = 0;
    for (const TextPiece& piece : pieces) {
        if (at >= to) break;
        const qsizetype start = std::max(at, from);
        const qsizetype end = std::min(at + piece.length, to);
        const qsizetype read_at = piece.from + start - at;
        if (piece.read && start < end &&
            (read_at + end - start > read_.shown.size() ||
             text.sliced(start, end - start) !=
                 QStringView(read_.shown).sliced(read_at, end - start))) {
            return false;
        }
        at += piece.length;
    }
    return true;
}

}  // namespace Ostrel
