#include "ext/ostrel/desktop/plain_text_edit.h"

#include <QMimeData>
#include <QTextCursor>

namespace Ostrel {

PlainTextEdit::PlainTextEdit(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
}

QString PlainTextEdit::offered_text(const QMimeData* source) {
    if (source == nullptr) return {};
    if (source->hasText()) return source->text();
    const QStringList formats = source->formats();
    if (formats.contains("text/markdown")) return QString::fromUtf8(source->data("text/markdown"));
    if (source->hasHtml()) return source->html();  // which knows the encodings HTML comes in
    for (const QString& format : formats) {
        if (format.startsWith("text/")) return QString::fromUtf8(source->data(format));
    }
    return {};
}

bool PlainTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return !offered_text(source).isNull();
}

void PlainTextEdit::insertFromMimeData(const QMimeData* source) {
    const QString text = offered_text(source);
    if (text.isNull()) return;
    if (on_insert) on_insert(*source, text);
    // The text edit's own insertion of plain text: line ends become breaks,
    // in one undo step, as a key would type them.
    QMimeData plain;
    plain.setText(text);
    QTextEdit::insertFromMimeData(&plain);
}

QMimeData* PlainTextEdit::createMimeDataFromSelection() const {
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    auto* data = new QMimeData;
    data->setText(text);
    if (on_take) on_take(*data);
    return data;
}

}  // namespace Ostrel
