// A multi-line editor filled with a file's bytes gives back bytes that read
// as exactly the lines it shows, keeping every byte nobody changed: keys,
// pastes, Undo and Redo on the real text edit.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ext/ostrel/desktop/editor_widget.h"
#include "ext/ostrel/desktop/read_text.h"
#include "ext/ostrel/engine/node_style.h"
#include "tests/desktop/harness.h"

namespace Ostrel {
namespace {

// One thing the user does: place the cursor (selecting up to `to` when it
// is not -1), then press a key, type text, paste text, move the selection
// to `dest` as a drop does, paste or drop what `formats` offer, or compose
// text with an input method and give it up.
struct Step {
    enum Kind {
        Key,
        Type,
        Paste,
        UndoAll,
        Move,
        MoveByCode,
        Offer,
        DropIn,
        Compose,
        Load
    } kind = Type;
    int at = -1;  // cursor position first; -1 leaves it where it is
    int to = -1;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    QString text;
    int dest = -1;  // where Move puts the text, counted before it moved
    std::vector<std::pair<QString, QByteArray>> formats;  // in the order offered
};

Step step(Step::Kind kind, int at, int to, Qt::Key k = Qt::Key_unknown,
          Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Step made;
    made.kind = kind;
    made.at = at;
    made.to = to;
    made.key = k;
    made.mods = mods;
    return made;
}
Step with_text(Step made, const QString& text) {
    made.text = text;
    return made;
}

Step key(int at, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return step(Step::Key, at, -1, k, mods);
}
Step type(int at, const char* text) {
    return with_text(step(Step::Type, at, -1), QString::fromUtf8(text));
}
Step paste(int at, int to, const QString& text) {
    return with_text(step(Step::Paste, at, to), text);
}
Step erase(int at, int to) {
    return step(Step::Key, at, to, Qt::Key_Delete);
}
Step move(int from, int to, int dest) {
    Step made = step(Step::Move, from, to);
    made.dest = dest;
    return made;
}
// The same edit block made by code with cursors of its own, the edit's
// selection elsewhere.
Step move_by_code(int from, int to, int dest) {
    Step made = step(Step::MoveByCode, from, to);
    made.dest = dest;
    return made;
}
Step load(const char* bytes) {
    return with_text(step(Step::Load, -1, -1), QString::fromUtf8(bytes));
}
Step cut(int from, int to) {
    return step(Step::Key, from, to, Qt::Key_X, Qt::ControlModifier);
}
Step copy(int from, int to) {
    return step(Step::Key, from, to, Qt::Key_C, Qt::ControlModifier);
}
Step paste_clipboard(int at) {
    return step(Step::Key, at, -1, Qt::Key_V, Qt::ControlModifier);
}
Step offer(int at, std::vector<std::pair<QString, QByteArray>> formats) {
    Step made = step(Step::Offer, at, -1, Qt::Key_V, Qt::ControlModifier);
    made.formats = std::move(formats);
    return made;
}
Step drop_in(std::vector<std::pair<QString, QByteArray>> formats) {
    Step made = step(Step::DropIn, -1, -1);
    made.formats = std::move(formats);
    return made;
}
Step compose(const char* text) {
    return with_text(step(Step::Compose, -1, -1), QString::fromUtf8(text));
}
const Step kUndo = step(Step::Key, -1, -1, Qt::Key_Z, Qt::ControlModifier);
const Step kUndoAll = step(Step::UndoAll, -1, -1, Qt::Key_Z, Qt::ControlModifier);
const Step kRedo = step(Step::Key, -1, -1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);

struct Case {
    const char* name;
    std::string file;
    std::vector<Step> steps;
    std::string written;
};

class TypedBytes : public ::testing::Test {
protected:
    TypedBytes() {
        NodeStyle style;
        style.multiline = true;
        style.wrap = true;
        configure_editor(&editor, style, "", "", true);
        editor.resize(600, 400);
        editor.on_change = [this](const std::string& value) { reported.push_back(value); };
    }

    void fill(const std::string& bytes) { editor.follow_value(bytes); }

    void run(const Step& step) {
        QTextEdit* edit = editor.text_edit;
        if (step.at >= 0 && step.kind != Step::MoveByCode) {
            QTextCursor cursor = edit->textCursor();
            cursor.setPosition(step.at);
            if (step.to >= 0) cursor.setPosition(step.to, QTextCursor::KeepAnchor);
            edit->setTextCursor(cursor);
        }
        switch (step.kind) {
            case Step::Key:
                QTest::keyClick(edit, step.key, step.mods);
                break;
            case Step::Type:
                QTest::keyClicks(edit, step.text);
                break;
            case Step::UndoAll:
                while (edit->document()->isUndoAvailable())
                    QTest::keyClick(edit, step.key, step.mods);
                break;
            case Step::Paste:
                QGuiApplication::clipboard()->setText(step.text);
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
                break;
            case Step::Move:
                desktop_test::drop_selection(editor.text_edit, step.dest);
                break;
            case Step::MoveByCode:
                remove_and_insert(step.at, step.to, step.dest);
                break;
            case Step::Load:
                fill(step.text.toStdString());
                break;
            case Step::Offer:
                QGuiApplication::clipboard()->setMimeData(offered(step.formats));
                QTest::keyClick(edit, step.key, step.mods);
                break;
            case Step::DropIn:
                drop_from_elsewhere(step.formats);
                break;
            case Step::Compose:
                compose_and_give_up(step.text);
                break;
        }
    }

    // Fills the editor with the case's file and runs its steps; the bytes
    // the editor then gives must be the case's.
    void run_case(const Case& c) {
        fill(c.file);
        reported.clear();
        for (const Step& step : c.steps) run(step);
        EXPECT_EQ(editor.multiline_bytes(), c.written);
    }

    static QMimeData* offered(const std::vector<std::pair<QString, QByteArray>>& formats) {
        auto* data = new QMimeData;
        for (const auto& [format, bytes] : formats) data->setData(format, bytes);
        return data;
    }

    void remove_and_insert(int from, int to, int dest) {
        QTextEdit* edit = editor.text_edit;
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(0);
        edit->setTextCursor(cursor);
        QTextCursor removal(edit->document());
        removal.setPosition(from);
        removal.setPosition(to, QTextCursor::KeepAnchor);
        const QString taken = removal.selectedText();
        QTextCursor insertion(edit->document());
        insertion.setPosition(dest);
        removal.beginEditBlock();
        removal.removeSelectedText();
        insertion.insertText(taken);
        removal.endEditBlock();
    }

    // A drop from another program at the top left of the text.
    void drop_from_elsewhere(const std::vector<std::pair<QString, QByteArray>>& formats) {
        QTextEdit* edit = editor.text_edit;
        std::unique_ptr<QMimeData> data(offered(formats));
        const QPoint where(2, 2);
        QDragEnterEvent enter(where, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit->viewport(), &enter);
        QDragMoveEvent over(where, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit->viewport(), &over);
        QDropEvent drop(where, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit->viewport(), &drop);
    }

    // An input method shows `text` while composing, then drops it.
    void compose_and_give_up(const QString& text) {
        QTextEdit* edit = editor.text_edit;
        QInputMethodEvent composing(text, {});
        QCoreApplication::sendEvent(edit, &composing);
        QInputMethodEvent given_up(QString(), {});
        QCoreApplication::sendEvent(edit, &given_up);
    }

    bool qt_ = (desktop_test::qt_app(), true);  // before any widget
    EditorWidget editor;
    std::vector<std::string> reported;
};

// Positions count characters of the shown text, a line end being one.
TEST_F(TypedBytes, EveryEndNobodyDeletedKeepsItsBytes) {
    const std::string bom = "\xEF\xBB\xBF";
    const Case cases[] = {
        {"join: the deleted LF goes, the CRLF nobody touched stays",
         "a1\nb2\r\nc3\rd4\n",
         {key(2, Qt::Key_Delete)},
         "a1b2\r\nc3\rd4\n"},
        {"split: the typed break is the usual end, the line keeps its own",
         "a1\r\nb2c3\rd4\r\ne5\r\n",
         {key(5, Qt::Key_Return)},
         "a1\r\nb2\r\nc3\rd4\r\ne5\r\n"},
        {"Enter at the end of a lone-CR line",
         "lone CR\rParagraph two\r\n",
         {key(7, Qt::Key_Return)},
         "lone CR\r\n\rParagraph two\r\n"},
        {"Enter after a lone CR: an LF there would join it into one CRLF",
         "x\ry\nz\n",
         {key(2, Qt::Key_Return)},
         "x\r\r\ny\nz\n"},
        {"the line after a lone CR emptied: its LF is written as CRLF",
         "x\ry\nz\n",
         {erase(2, 3)},
         "x\r\r\nz\n"},
        {"Shift+Enter is a line end",
         "Line one\r\nLine two\r\n",
         {type(17, "A"), key(-1, Qt::Key_Return, Qt::ShiftModifier), type(-1, "B")},
         "Line one\r\nLine twoA\r\nB\r\n"},
        {"a U+2028 the file holds stays",
         "a\xE2\x80\xA8"
         "b\n",
         {type(3, "x")},
         "a\xE2\x80\xA8"
         "bx\n"},
        {"a typed line among mixed ends gets the usual one",
         "one\rtwo\nthree\n",
         {type(8, "new"), key(-1, Qt::Key_Return)},
         "one\rtwo\nnew\nthree\n"},
        {"a pasted text's breaks are the file's usual end",
         "a\r\nb\r\n",
         {paste(2, -1, "p\nq\rr\r\n")},
         "a\r\np\r\nq\r\nr\r\nb\r\n"},
        {"select all and paste", "a\nb\rc\n", {paste(0, 6, "p\r\nq")}, "p\nq"},
        {"byte order marks stay, two of them too",
         bom + bom + "x\r\n",
         {type(1, "y")},
         bom + bom + "xy\r\n"},
        {"a line that is not UTF-8 keeps its bytes while nobody types in it",
         "ok\r\nbad\xE9\r\nend",
         {type(2, "!")},
         "ok!\r\nbad\xE9\r\nend"},
        {"typed in at its end, it is written as shown",
         "ok\r\nbad\xE9\r\nend",
         {type(7, "!")},
         "ok\r\nbad\xEF\xBF\xBD!\r\nend"},
        {"joined with the next line, it is written as shown",
         "ok\r\nbad\xE9\r\nend",
         {key(7, Qt::Key_Delete)},
         "ok\r\nbad\xEF\xBF\xBD"
         "end"},
        {"the last line typed in at its end",
         "ok\nbad\xE9",
         {type(7, "!")},
         "ok\nbad\xEF\xBF\xBD!"},
        {"a break deleted and typed again gives the read bytes",
         "a\rb\r\nc\n",
         {key(2, Qt::Key_Backspace), key(-1, Qt::Key_Return)},
         "a\rb\r\nc\n"},
        {"Undo brings back the deleted end's own bytes",
         "a\rb\nc\rd\n",
         {type(0, "X"), erase(3, 5), kUndo},
         "Xa\rb\nc\rd\n"},
        {"Redo deletes it again",
         "a\rb\nc\rd\n",
         {type(0, "X"), erase(3, 5), kUndo, kRedo},
         "Xa\rc\rd\n"},
        {"typing after Undo starts a new history",
         "a\rb\nc\rd\n",
         {erase(2, 4), kUndo, type(0, "Y"), kRedo},
         "Ya\rb\nc\rd\n"},
        {"Undo of an Enter", "a\rb\n", {type(3, "z"), key(1, Qt::Key_Return), kUndo}, "a\rbz\n"},
        // After an Undo the text edit may not signal a selection of the range
        // it last had selected: the end inside it is still replaced.
        {"Enter over a selection made again after an Undo",
         "x\ny\nab\r",
         {paste(5, 7, "\n\n"), step(Step::Key, 4, 5, Qt::Key_Z, Qt::ControlModifier),
          step(Step::Key, 4, 7, Qt::Key_Return)},
         "x\ny\n\n"},
        // The Undo gives back the text as read: its characters are the read
        // ones again, so an edit after it keeps the U+2028 it did not touch.
        {"Undo back to the read text, then an edit",
         "a\xE2\x80\xA8"
         "b\r\n",
         {with_text(step(Step::Type, 0, 2), "a"), key(-1, Qt::Key_Return, Qt::ShiftModifier), kUndo,
          erase(2, 4)},
         "a\xE2\x80\xA8"},
        {"everything undone gives the read bytes",
         "a\rb\nc\r\n",
         {type(0, "X"), key(3, Qt::Key_Delete), key(-1, Qt::Key_Return), kUndoAll},
         "a\rb\nc\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run_case(c);
        if (c.written != c.file) {
            ASSERT_FALSE(reported.empty());
            EXPECT_EQ(reported.back(), c.written);
        }
    }
}

// Text moved inside the editor, as a drop moves it: every line end between
// the two places, and the one the text leaves behind, keeps its bytes; the
// moved text keeps its own. Undo and Redo give the same bytes again.
TEST_F(TypedBytes, MovedTextKeepsEveryEndItMovedOver) {
    const std::string ls = "\xE2\x80\xA8";  // U+2028
    const std::string drag1 = "a1 xx\nb2\rc3\r\nd4\n";
    const std::string drag2 = "one\r\ntwo\nthree\r\nfour\rfive\nsix\r\n";
    const std::string drag3 = "a1\nb2\nc3\nd4\re5\nf6\n";
    const Case cases[] = {
        {"xx dragged to the end of d4", drag1, {move(3, 5, 14)}, "a1 \nb2\rc3\r\nd4xx\n"},
        {"two dragged after five",
         drag2,
         {move(4, 7, 23)},
         "one\r\n\nthree\r\nfour\rfivetwo\nsix\r\n"},
        {"two lines dragged before f6", drag3, {move(3, 9, 15)}, "a1\nd4\re5\nb2\nc3\nf6\n"},
        {"a U+2028 moved over stays",
         "xx\r\na" + ls + "b\nc\r\n",
         {move(0, 2, 6)},
         "\r\na" + ls + "bxx\nc\r\n"},
        {"moved back to the start", "a\nb\rcc\r\n", {move(4, 6, 0)}, "cca\nb\r\r\n"},
        // The two sides start alike: the range without its equal ends is no turn.
        {"moved over text that starts alike", "x\ny\rx\nz\r\n", {move(0, 4, 7)}, "x\nzx\ny\r\r\n"},
        {"moved by code, the selection elsewhere",
         drag1,
         {move_by_code(3, 5, 14)},
         "a1 \nb2\rc3\r\nd4xx\n"},
        {"Undo", drag1, {move(3, 5, 14), kUndo}, drag1},
        {"Redo", drag2, {move(4, 7, 23), kUndo, kRedo}, "one\r\n\nthree\r\nfour\rfivetwo\nsix\r\n"},
        {"Undo, Redo, Undo", drag3, {move(3, 9, 15), kUndo, kRedo, kUndo}, drag3},
        {"typed after the move, then all undone",
         drag3,
         {move(3, 9, 15), type(0, "Q"), move(0, 1, 8), kUndoAll},
         drag3},
        {"dropped on itself", drag1, {move(3, 5, 4)}, drag1},
        // Typed breaks on both sides of a read one: only the range dragged
        // says which two went.
        {"typed breaks moved from among others alike",
         "a\rb\n",
         {key(1, Qt::Key_Return), key(-1, Qt::Key_Return), key(4, Qt::Key_Return),
          key(-1, Qt::Key_Return), move(1, 3, 8)},
         "a\r\r\n\nb\n\n\n"},
        {"typed breaks moved from among others alike, undone and redone",
         "a\rb\n",
         {key(1, Qt::Key_Return), key(-1, Qt::Key_Return), key(4, Qt::Key_Return),
          key(-1, Qt::Key_Return), move(1, 3, 8), kUndo, kRedo},
         "a\r\r\n\nb\n\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run_case(c);
    }
}

// Whatever a clipboard or drop offers first, the editor takes in text: the
// plain text when there is one, else the Markdown (or other text) source as
// it is; never a frame or object character.
TEST_F(TypedBytes, PastesAndDropsInsertText) {
    const QByteArray table = "| a | b |\n|---|---|\n| 1 | 2 |\n\n![logo](logo.png)\n";
    const std::string file = "one\r\ntwo\r\n";
    const Case cases[] = {
        {"Markdown first, then plain text",
         file,
         {offer(4, {{"text/markdown", table}, {"text/plain", "a b\n1 2\n"}})},
         "one\r\na b\r\n1 2\r\ntwo\r\n"},
        {"Markdown alone",
         file,
         {offer(4, {{"text/markdown", table}})},
         "one\r\n| a | b |\r\n|---|---|\r\n| 1 | 2 |\r\n\r\n![logo](logo.png)\r\ntwo\r\n"},
        {"HTML alone",
         file,
         {offer(4, {{"text/html", "<b>bold</b>"}})},
         "one\r\n<b>bold</b>two\r\n"},
        {"dropped: Markdown first, then plain text",
         file,
         {drop_in({{"text/markdown", "**b**\n"}, {"text/plain", "b\n"}})},
         "b\r\none\r\ntwo\r\n"},
        {"dropped: Markdown alone",
         file,
         {drop_in({{"text/markdown", table}})},
         "| a | b |\r\n|---|---|\r\n| 1 | 2 |\r\n\r\n![logo](logo.png)\r\none\r\ntwo\r\n"},
        {"nothing textual", file, {offer(4, {{"image/png", "\x89PNG"}})}, file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run_case(c);
        const QString shown = editor.text_edit->document()->toRawText();
        for (const char16_t rich : {u'\uFDD0', u'\uFDD1', u'\uFFFC'}) {
            EXPECT_FALSE(shown.contains(QChar(rich)));
        }
    }
}

// What a cut or copy takes out of the editor holds its characters as they
// are, and pasted back into the same text they keep their bytes, line ends
// included; pasted into another text, its breaks are typed ones.
TEST_F(TypedBytes, CutAndPasteInsideKeepsTheBytes) {
    const std::string ls = "\xE2\x80\xA8";  // U+2028
    const std::string limits = "Limits\nUp to 10\xC2\xA0MB per file\n";
    const Case cases[] = {
        {"a no-break space",
         limits,
         {cut(7, 28), paste_clipboard(0)},
         "Up to 10\xC2\xA0MB per file\nLimits\n"},
        {"a lone CR end", "a\r\nb\rc\n", {cut(2, 4), paste_clipboard(4)}, "a\r\nc\nb\r"},
        {"a U+2028", "x\ny" + ls + "z\r\n", {cut(2, 5), paste_clipboard(0)}, "y" + ls + "zx\n\r\n"},
        {"copied and pasted twice",
         "a\rb\n",
         {copy(0, 2), paste_clipboard(4), paste_clipboard(0)},
         "a\ra\rb\na\r"},
        {"Undo and Redo of the paste",
         limits,
         {cut(7, 28), paste_clipboard(0), kUndo, kRedo},
         "Up to 10\xC2\xA0MB per file\nLimits\n"},
        {"pasted into another text: typed breaks",
         "a\rb\n",
         {copy(0, 2), load("x\r\ny\r\n"), paste_clipboard(0)},
         "a\r\nx\r\ny\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run_case(c);
    }
    // The clipboard holds the characters as they are.
    fill(limits);
    run(copy(7, 28));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromUtf8("Up to 10\xC2\xA0MB per file\n"));
}

// An editor that was never filled, or filled with an empty file, follows
// no line end: a typed break is LF.
TEST_F(TypedBytes, AnEmptyEditorTypesBreaksAsLf) {
    const std::vector<Step> steps = {type(0, "a"),  key(-1, Qt::Key_Return),
                                     type(-1, "b"), key(-1, Qt::Key_Return, Qt::ShiftModifier),
                                     type(-1, "c"), paste(-1, -1, "\r\nd")};
    for (const Step& step : steps) run(step);
    EXPECT_EQ(editor.multiline_bytes(), "a\nb\nc\nd");
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), "a\nb\nc\nd");
    fill("");
    for (const Step& step : steps) run(step);
    EXPECT_EQ(editor.multiline_bytes(), "a\nb\nc\nd");
}

// An input method's composing text changes no character: what Redo would
// bring back stays.
TEST_F(TypedBytes, ComposingKeepsTheRedo) {
    fill("a\rb\n");
    for (const Step& step : {copy(0, 2), paste_clipboard(4), kUndo, compose("\xC3\xA4"), kRedo}) {
        run(step);
    }
    EXPECT_EQ(editor.multiline_bytes(), "a\rb\na\r");
}

// How a file's bytes show: every line end one break (written here as "|"),
// and each comes back unchanged while nobody types.
TEST_F(TypedBytes, FilesShowEveryLineEndAsOneBreak) {
    struct Shown {
        const char* name;
        std::string bytes;
        const char* shown;
        const char* usual_end;
    };
    const Shown cases[] = {
        {"empty", "", "", "\n"},
        {"lf", "a\nb\n", "a|b|", "\n"},
        {"crlf", "a\r\nb\r\n", "a|b|", "\r\n"},
        {"lone cr", "a\rb", "a|b", "\r"},
        {"cr before crlf: a tie, CRLF before CR", "a\r\r\nb", "a||b", "\r\n"},
        {"paragraph separator",
         "a\xE2\x80\xA9"
         "b",
         "a|b", "\n"},
        {"line separator stays",
         "a\xE2\x80\xA8"
         "b",
         "a\xE2\x80\xA8"
         "b",
         "\n"},
        {"byte order marks",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a\r\n",
         "a|", "\r\n"},
        {"tab, form feed, nul", std::string("a\tb\fc\0d", 7), "a\tb\fc", "\n"},
        {"frame marks",
         "a\xEF\xB7\x90"
         "b\xEF\xB7\x91"
         "c",
         "a|b|c", "\n"},
        {"latin-1 byte", "caf\xE9\r\n", "caf\xEF\xBF\xBD|", "\r\n"},
        {"more CRLF than LF", "a\r\nb\r\nc\n", "a|b|c|", "\r\n"},
        {"a tie with LF is LF", "a\r\nb\n", "a|b|", "\n"},
    };
    for (const Shown& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadText read = read_text(c.bytes);
        QString expected = QString::fromUtf8(c.shown);
        if (std::string(c.name) == "tab, form feed, nul") expected += QChar(0) + QString("d");
        expected.replace(u'|', QChar(0x2029));
        EXPECT_EQ(read.shown, expected);
        EXPECT_EQ(read.usual_end, c.usual_end);
        fill(c.bytes);
        EXPECT_EQ(editor.text_edit->document()->toRawText(), expected);
        EXPECT_EQ(editor.multiline_bytes(), c.bytes);
    }
}

// A change of thousands of lines in one place and a letter elsewhere: no
// untouched line loses its end, whatever the size.
TEST_F(TypedBytes, LargeChangesKeepEveryOtherEnd) {
    const char* ends[] = {"\n", "\r\n", "\r"};
    std::string file;
    for (int i = 0; i < 3000; ++i) file += "line " + std::to_string(i) + ends[i % 3];
    QString pasted;
    std::string pasted_bytes;
    for (int i = 0; i < 2500; ++i) {
        pasted += "pasted " + QString::number(i) + "\r\n";
        pasted_bytes += "pasted " + std::to_string(i) + "\n";  // the usual end: a tie, so LF
    }
    fill(file);
    run(paste(0, -1, pasted));
    QTextCursor end = editor.text_edit->textCursor();
    end.movePosition(QTextCursor::End);
    editor.text_edit->setTextCursor(end);
    run(type(-1, "x"));
    EXPECT_EQ(editor.multiline_bytes(), pasted_bytes + file + "x");

    // 1,200 lines deleted in the middle.
    fill(file);
    const int from = editor.text_edit->document()->findBlockByNumber(900).position();
    const int to = editor.text_edit->document()->findBlockByNumber(2100).position();
    run(erase(from, to));
    run(type(0, "y"));
    std::string expected = "y";
    for (int i = 0; i < 3000; ++i) {
        if (i < 900 || i >= 2100) expected += "line " + std::to_string(i) + ends[i % 3];
    }
    EXPECT_EQ(editor.multiline_bytes(), expected);
}

TEST_F(TypedBytes, FillingIsNoEditAndTypedBackIsTheFileAgain) {
    const std::string file = "one\r\ntwo\rthree\n";
    fill(file);
    EXPECT_EQ(editor.multiline_bytes(), file);
    EXPECT_TRUE(reported.empty());
    run(type(3, "x"));
    run(key(-1, Qt::Key_Backspace));
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0], "onex\r\ntwo\rthree\n");
    EXPECT_EQ(reported[1], file);
}

}  // namespace
}  // namespace Ostrel
