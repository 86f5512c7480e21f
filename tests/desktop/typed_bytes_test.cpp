// A multi-line editor filled with a file's bytes gives back bytes that read
// as exactly the lines it shows, keeping every byte nobody changed: keys,
// pastes, Undo and Redo on the real text edit.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <string>
#include <vector>

#include "ext/ostrel/desktop/editor_widget.h"
#include "ext/ostrel/desktop/read_text.h"
#include "ext/ostrel/engine/node_style.h"
#include "tests/desktop/harness.h"

namespace Ostrel {
namespace {

// One thing the user does: place the cursor (selecting up to `to` when it
// is not -1), then press a key, type text, or paste text.
struct Step {
    enum Kind { Key, Type, Paste, UndoAll } kind = Type;
    int at = -1;  // cursor position first; -1 leaves it where it is
    int to = -1;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    QString text;
};

Step key(int at, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return {Step::Key, at, -1, k, mods, {}};
}
Step type(int at, const char* text) {
    return {Step::Type, at, -1, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(text)};
}
Step paste(int at, int to, const QString& text) {
    return {Step::Paste, at, to, Qt::Key_unknown, Qt::NoModifier, text};
}
Step erase(int at, int to) {
    return {Step::Key, at, to, Qt::Key_Delete, Qt::NoModifier, {}};
}
const Step kUndo{Step::Key, -1, -1, Qt::Key_Z, Qt::ControlModifier, {}};
const Step kUndoAll{Step::UndoAll, -1, -1, Qt::Key_Z, Qt::ControlModifier, {}};
const Step kRedo{Step::Key, -1, -1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, {}};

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
        if (step.at >= 0) {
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
        }
    }

    bool qt_ = (desktop_test::qt_app(), true);  // before any widget
    EditorWidget editor;
    std::vector<std::string> reported;
};

struct Case {
    const char* name;
    std::string file;
    std::vector<Step> steps;
    std::string written;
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
         {paste(5, 7, "\n\n"),
          {Step::Key, 4, 5, Qt::Key_Z, Qt::ControlModifier, {}},
          {Step::Key, 4, 7, Qt::Key_Return, Qt::NoModifier, {}}},
         "x\ny\n\n"},
        {"everything undone gives the read bytes",
         "a\rb\nc\r\n",
         {type(0, "X"), key(3, Qt::Key_Delete), key(-1, Qt::Key_Return), kUndoAll},
         "a\rb\nc\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.file);
        reported.clear();
        for (const Step& step : c.steps) run(step);
        EXPECT_EQ(editor.multiline_bytes(), c.written);
        if (c.written != c.file) {
            ASSERT_FALSE(reported.empty());
            EXPECT_EQ(reported.back(), c.written);
        }
    }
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
