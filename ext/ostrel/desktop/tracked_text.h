#pragma once

// A multi-line text edit that gives back the bytes it was filled with. The
// edit shows every line end as one kind of break; this follows each change
// its document reports, Undo and Redo included, to know which characters,
// and so which line ends, are still the ones read (text_pieces.h), and
// writes the document as bytes from that (written_bytes.h).
//
// Undo and Redo: the document counts its undo steps. A new edit announces
// its step (undoCommandAdded, before the change) or, typed on, joins the
// last one with the count unchanged; a count that moves without an
// announcement is Undo or Redo, which return to a state whose pieces were
// kept under that count.

#include <QObject>
#include <map>
#include <string>

#include "ext/ostrel/desktop/read_text.h"
#include "ext/ostrel/desktop/text_pieces.h"

class QTextEdit;

namespace Ostrel {

class TrackedText : public QObject {
public:
    // Follows `edit`'s document; a child of the edit.
    explicit TrackedText(QTextEdit* edit);

    // Fills the edit with `bytes`, as a new text without undo history.
    void load(std::string bytes);
    // The bytes of what the edit shows now.
    std::string bytes() const;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void on_change(int at, int removed, int added);
    void on_cursor();
    qsizetype document_length() const;

    QTextEdit* edit_;
    ReadText read_;
    TextPieces pieces_;
    std::map<int, TextPieces> states_;  // by the document's undo step count
    int undo_steps_ = 0;
    bool announced_ = false;  // a new undo step was announced
    bool loading_ = false;
    // The document did not take the text as shown (it changed a character
    // on the way in): only the text as loaded gives the read bytes back.
    bool unfaithful_ = false;
    QString loaded_;
    QString text_;    // the document's text, as of the last change
    int anchor_ = 0;  // the edit's selection, as of before the next change
    int cursor_ = 0;
};

}  // namespace Ostrel
