#include "ext/ostrel/desktop/tracked_text.h"

#include <QEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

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

TrackedText::TrackedText(QTextEdit* edit) : QObject(edit), edit_(edit) {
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
    states_.clear();
    undo_steps_ = document->availableUndoSteps();
    states_[undo_steps_] = pieces_;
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

void TrackedText::on_change(int at, int removed, int added) {
    if (loading_) return;
    const int steps = edit_->document()->availableUndoSteps();
    const bool new_edit = announced_ || steps == undo_steps_;
    announced_ = false;
    QString text = edit_->document()->toRawText();
    const qsizetype length = text.size();
    const TextChange change = exact_change(text_, text, {at, removed, added},
                                           std::min(anchor_, cursor_), std::max(anchor_, cursor_));
    text_ = std::move(text);
    if (!new_edit) {
        const auto state = states_.find(steps);
        if (state != states_.end() && state->second.length() == length) {
            pieces_ = state->second;
            undo_steps_ = steps;
            return;
        }
    }
    // A change that does not fit leaves nothing known: all of it typed.
    if (!pieces_.replace(change.at, change.removed, change.added) || pieces_.length() != length) {
        pieces_ = all_typed(length);
    }
    if (new_edit) {
        // A new edit ends the Redo that was possible.
        states_.erase(states_.upper_bound(undo_steps_), states_.end());
    }
    undo_steps_ = steps;
    states_[steps] = pieces_;
}

}  // namespace Ostrel
