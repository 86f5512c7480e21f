#pragma once

// The multi-line editor's text edit: a text edit that takes and gives
// plain text only. Qt's text edit inserts a clipboard or drop whose first
// format is Markdown as a rich fragment even when it refuses rich text
// (a table becomes frame characters, an image an object character), and
// its plain text of a selection turns no-break spaces into spaces and
// U+2028 into line ends. Here every paste and drop inserts text as it is,
// and what a cut, copy or drag takes out holds the characters as they
// are, its paragraph breaks as line ends.

#include <QTextEdit>
#include <functional>

namespace Ostrel {

class PlainTextEdit : public QTextEdit {
public:
    explicit PlainTextEdit(QWidget* parent = nullptr);

    // The text a clipboard or drop offers: its plain text when it has
    // one, else its Markdown, else any other text format, as it is; a null
    // text when it offers none.
    static QString offered_text(const QMimeData* source);

    // Adds to what a cut, copy or drag takes out of the edit.
    std::function<void(QMimeData& taken)> on_take;
    // Told of `text`, offered by `source`, just before it goes in.
    std::function<void(const QMimeData& source, const QString& text)> on_insert;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
};

}  // namespace Ostrel
