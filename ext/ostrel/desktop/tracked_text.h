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
// announcement is Undo or Redo. Each step keeps only the changes it made
// to the pieces, what a range held before and after, so Undo takes them
// back and Redo makes them again, and the record grows with the edits.

#include <QObject>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ext/ostrel/desktop/read_text.h"
#include "ext/ostrel/desktop/text_change.h"
#include "ext/ostrel/desktop/text_pieces.h"

class QMimeData;
class QTextEdit;

namespace Ostrel {

class TrackedText : public QObject {
public:
    // Follows `edit`'s document, empty until loaded; a child of the edit.
    explicit TrackedText(QTextEdit* edit);

    // Fills the edit with `bytes`, as a new text without undo history.
    void load(std::string bytes);
    // The bytes of what the edit shows now.
    std::string bytes() const;

private:
    // One change to the pieces: the range at `at` held `was`, then `now`.
    struct Change {
        qsizetype at = 0;
        std::vector<TextPiece> was;
        std::vector<TextPiece> now;
    };

    // Text the edit is about to take in (a paste, a drop). A drop that
    // moves text removes the dragged text first, in the same edit block:
    // that removal, and where the text then goes, are kept too.
    struct Incoming {
        QString text;  // as the document will hold it
        // Where its characters were read, when this edit gave it out.
        std::optional<std::vector<TextPiece>> pieces;
        TextChange removal;      // in the text before the edit block
        QString between;         // the text after the removal
        qsizetype put_at = 0;    // where the text goes in `between`,
        qsizetype replaces = 0;  // over this many characters
    };
    // One change to the pieces: `removed` characters at `at` give way to
    // `added`.
    struct Splice {
        qsizetype at = 0;
        qsizetype removed = 0;
        std::vector<TextPiece> added;
    };

    bool eventFilter(QObject* watched, QEvent* event) override;
    void on_take(QMimeData& taken);
    void on_insert(const QMimeData& source, const QString& text);
    void on_change(int at, int removed, int added);
    void on_cursor();
    qsizetype document_length() const;
    // How the pieces follow a new edit from text_ to `text`.
    std::vector<Splice> splices_for(const TextChange& change, const QString& text,
                                    const Incoming* incoming) const;
    // Applies a new edit to the pieces and keeps it in its undo step.
    void follow_edit(std::vector<Splice> splices, int steps, bool new_edit);
    // Undo or Redo to the document's count `steps`, from the kept changes.
    // False, leaving the pieces as they were, when they don't give `text`.
    bool retrace(int steps, const QString& text);
    // Whether a step was kept with a count in (from, to], or (to, from].
    bool any_step_between(int from, int to) const;
    // Whether every read piece of `pieces`, which describe `text`, holds
    // the characters `text` shows there, within [from, to).
    bool shows(const std::vector<TextPiece>& pieces, QStringView text, qsizetype from,
               qsizetype to) const;

    QTextEdit* edit_;
    ReadText read_;
    quint64 read_mark_ = 0;  // tells this read text apart from any other
    std::optional<Incoming> incoming_;
    // The range last given out (a copy, a cut, a drag's start), while the
    // text is unchanged since: a drag removes exactly that range, which
    // the text alone can't tell apart from others of the same characters.
    std::optional<std::pair<qsizetype, qsizetype>> taken_;
    TextPieces pieces_;
    // The changes each undo step made, by the document's count after it.
    std::map<int, std::vector<Change>> steps_;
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
