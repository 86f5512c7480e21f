// The five file editors on the renderer with the shipped layer files,
// driven by keys: Save writes the file as it was read except where the user
// typed, whatever its line ends, and a file that is not UTF-8 is only shown.

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <filesystem>
#include <memory>
#include <string>

#include "app/fake_services.h"
#include "ext/ostrel/desktop/editor_widget.h"
#include "tests/app_window/shipped_window.h"
#include "tests/app_window/window_fixture.h"
#include "tests/desktop/harness.h"

namespace window_test {
namespace {

namespace fs = std::filesystem;

const std::string kSiteSidebar = kSite + "/Editor Panel/Sidebar";
const std::string kProjectSidebar = kProject + "/Editor Panel/Sidebar";
const std::string kSection = "App/Edit Section Dialog";

// One file editor of the sample: how to reach it and the file it shows.
struct Editor {
    const char* name;
    bool site;
    std::string tab;  // sidebar tab to click, or "" for the Edit Section dialog
    std::string editor;
    std::string status_bar;
    const char* file;  // below the sample's folder
};

const Editor kReadme{"README",
                     false,
                     kProjectSidebar + "/Readme Tab",
                     kProjectPanels + "/Readme Panel/Readme Editor",
                     kProjectPanels + "/Readme Panel/Readme Status Bar",
                     "projects/rocket/src/README.md"};
const Editor kEditors[] = {
    kReadme,
    {"License", false, kProjectSidebar + "/License Tab",
     kProjectPanels + "/License Panel/License Editor",
     kProjectPanels + "/License Panel/License Status Bar", "projects/rocket/src/LICENSE"},
    {"Topics", false, kProjectSidebar + "/Topics Tab", kProjectPanels + "/Topics Panel/File Editor",
     kProjectPanels + "/Topics Panel/File Status Bar",
     "projects/rocket/src/docs/getting-started.md"},
    {"Policies", true, kSiteSidebar + "/Policies Tab", kPolicies + "/File Editor",
     kPolicies + "/File Status Bar", "policies/privacy.md"},
    {"Section", true, "", kSection + "/Body/Editor Group/File Editor",
     kSection + "/Body/Editor Group/File Status Bar", "content-fragments/highlights_home.html"},
};

const std::string kMixed = "# Privacy\n\nMixed\r\nends\nhere\rlone CR\ttab\n";
constexpr char kDelete = '\x1f';
constexpr char kShiftReturn = '\x1e';

class TypedFiles : public Window {
protected:
    // The sample copied, `bytes` put in the editor's file, and the editor
    // shown in the real window.
    void open(const Editor& e, const std::string& bytes) {
        file = copy_sample(dir) / e.file;
        dir.write("acme-docs/" + std::string(e.file), bytes);
        ASSERT_TRUE(load_shipped_layers(app));
        const char* config =
            e.site ? "acme-docs/.scribenta-site" : "acme-docs/projects/rocket/.scribenta-project";
        build((dir / config).string());
        view = std::make_unique<desktop_test::ViewHarness>(app, QSize(1000, 700));
        if (e.tab.empty()) {
            tab_action("homeSections", "home-3", "edit");
        } else {
            ASSERT_TRUE(view->press(e.tab));
        }
        view->render();
        edit = text_edit(e.editor);
        ASSERT_NE(edit, nullptr) << e.name;
    }
    QTextEdit* text_edit(const std::string& path) const {
        auto* editor = view->widget_as<Ostrel::EditorWidget>(path);
        return editor != nullptr ? editor->text_edit : nullptr;
    }
    // Keys typed at the end of a line (-1: the end of the text); "\n" is
    // Return, "\b" Backspace, kDelete Delete and kShiftReturn Shift+Return.
    void type_at(int line, const std::string& keys) {
        QTextCursor cursor(edit->document());
        if (line < 0) {
            cursor.movePosition(QTextCursor::End);
        } else {
            cursor = QTextCursor(edit->document()->findBlockByNumber(line));
            cursor.movePosition(QTextCursor::EndOfBlock);
        }
        edit->setFocus();
        edit->setTextCursor(cursor);
        for (char key : keys) {
            if (key == '\n') {
                QTest::keyClick(edit, Qt::Key_Return);
            } else if (key == '\b') {
                QTest::keyClick(edit, Qt::Key_Backspace);
            } else if (key == kDelete) {
                QTest::keyClick(edit, Qt::Key_Delete);
            } else if (key == kShiftReturn) {
                QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
            } else {
                QTest::keyClicks(edit, QString(QChar(key)));
            }
        }
        desktop_test::process_events();
        view->render();
    }
    void save(const Editor& e) {
        ASSERT_TRUE(view->press(e.status_bar + "/Save Button"));
        view->render();
    }
    std::string status(const Editor& e) { return text(e.status_bar + "/Status Message"); }
    bool save_disabled(const Editor& e) { return has(e.status_bar + "/Save Button", "Disabled"); }

    FakeServices services{app};
    fs::path file;
    QTextEdit* edit = nullptr;
    std::unique_ptr<desktop_test::ViewHarness> view;  // before the store it renders goes
};

struct TypedCase {
    const char* name;
    std::string bytes;
    int line;  // where the keys go: the end of this line, -1 the end of the text
    const char* keys;
    std::string written;
};

const TypedCase kTypedCases[] = {
    {"CrlfLetter", "a\r\nb\r\n", 0, "X", "aX\r\nb\r\n"},
    {"CrlfNewLine", "a\r\nb\r\n", 0, "\nnew", "a\r\nnew\r\nb\r\n"},
    {"LfLetter", "a\nb\n", 1, "X", "a\nbX\n"},
    {"LoneCrAtTheEnd", "a\rb\r", -1, "X", "a\rb\rX"},
    {"LoneCrNewLine", "a\rb", 0, "\nc", "a\rc\rb"},
    {"MixedAtTheEnd", kMixed, -1, "X", kMixed + "X"},
    {"MixedLineOfCrlf", kMixed, 2, "!", "# Privacy\n\nMixed!\r\nends\nhere\rlone CR\ttab\n"},
    {"MixedNewLine", kMixed, 0, "X\nnew", "# PrivacyX\nnew\n\nMixed\r\nends\nhere\rlone CR\ttab\n"},
    {"NoFinalLineEnd", "one\r\ntwo", 1, "\nthree", "one\r\ntwo\r\nthree"},
    {"Nul", std::string("a\0b\r\nc\r\n", 8), 1, "X", std::string("a\0b\r\ncX\r\n", 9)},
    {"NoBreakSpace",
     "a\xC2\xA0"
     "b\r\nc\r\n",
     1, "X",
     "a\xC2\xA0"
     "b\r\ncX\r\n"},
    {"ControlCharacters",
     "a\v\x1b[1m\x7f\x01"
     "b\r\nc\r\n",
     1, "X",
     "a\v\x1b[1m\x7f\x01"
     "b\r\ncX\r\n"},
    {"ByteOrderMark",
     "\xEF\xBB\xBF"
     "a\r\nc\r\n",
     1, "X",
     "\xEF\xBB\xBF"
     "a\r\ncX\r\n"},
    {"LineSeparator",
     "a\xE2\x80\xA8"
     "b\r\nc\r\n",
     1, "X",
     "a\xE2\x80\xA8"
     "b\r\ncX\r\n"},
    {"ParagraphSeparator",
     "a\xE2\x80\xA9"
     "b\r\nc\r\n",
     2, "X",
     "a\xE2\x80\xA9"
     "b\r\ncX\r\n"},
    {"FrameMarks",
     "a\xEF\xB7\x90"
     "b\xEF\xB7\x91"
     "c\r\nd",
     3, "X",
     "a\xEF\xB7\x90"
     "b\xEF\xB7\x91"
     "c\r\ndX"},
    {"BlankLines", "\r\n\r\n\r\n", 1, "X", "\r\nX\r\n\r\n"},
    // A deleted end goes, the others stay; a typed break reads back as one.
    {"JoinKeepsTheOtherEnds", "a1\nb2\r\nc3\rd4\n", 0, "\x1f", "a1b2\r\nc3\rd4\n"},
    {"EnterAtTheEndOfALoneCrLine", "lone CR\rParagraph two\r\n", 0, "\n",
     "lone CR\r\n\rParagraph two\r\n"},
    {"LineAfterALoneCrEmptied", "x\ryz\nw\n", 1, "\b\b", "x\r\r\nw\n"},
    // An empty file holds no end to follow: a typed break is LF.
    {"EmptyFileEnter", "", -1, "a\nb\n", "a\nb\n"},
    {"EmptyFileShiftReturn", "", -1,
     "a\x1e"
     "b",
     "a\nb"},
    {"ShiftReturnIsALineEnd", "Line one\r\nLine two\r\n", 1,
     "A\x1e"
     "B",
     "Line one\r\nLine twoA\r\nB\r\n"},
};

// Test names, not the cases' bytes, in the runner's output.
void PrintTo(const TypedCase& c, std::ostream* out) {
    *out << c.name;
}
void PrintTo(const Editor& e, std::ostream* out) {
    *out << e.name;
}

class TypedFileCases : public TypedFiles, public testing::WithParamInterface<TypedCase> {};

// Lines nobody typed in keep every byte; a typed line keeps the end of the
// line it replaced, a new one gets the end the file uses most.
TEST_P(TypedFileCases, SaveKeepsEveryByteNobodyTyped) {
    const TypedCase& c = GetParam();
    open(kReadme, c.bytes);
    type_at(c.line, c.keys);
    EXPECT_EQ(status(kReadme), "Unsaved changes");
    save(kReadme);
    EXPECT_EQ(TempDir::read(file), c.written);
    EXPECT_EQ(status(kReadme), "");
    EXPECT_TRUE(save_disabled(kReadme));
}

// A letter typed and deleted gives back exactly the text that was read.
TEST_P(TypedFileCases, ALetterTypedAndDeletedLeavesNothingUnsaved) {
    const TypedCase& c = GetParam();
    open(kReadme, c.bytes);
    type_at(c.line, "Q");
    ASSERT_EQ(status(kReadme), "Unsaved changes");
    type_at(c.line, "\b");
    EXPECT_EQ(status(kReadme), "");
    EXPECT_TRUE(save_disabled(kReadme));
    EXPECT_TRUE(app.close_request());
    EXPECT_EQ(TempDir::read(file), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Window, TypedFileCases, testing::ValuesIn(kTypedCases),
                         [](const testing::TestParamInfo<TypedCase>& info) {
                             return std::string(info.param.name);
                         });

class EveryFileEditor : public TypedFiles, public testing::WithParamInterface<Editor> {};

TEST_P(EveryFileEditor, KeepsTheBytesOfUntouchedLines) {
    const Editor& e = GetParam();
    open(e, kMixed);
    type_at(2, "!");
    save(e);
    EXPECT_EQ(TempDir::read(file), "# Privacy\n\nMixed!\r\nends\nhere\rlone CR\ttab\n");
}

// Written back, a Latin-1 file's letters would become U+FFFD: it is shown
// read-only and never written.
TEST_P(EveryFileEditor, ShowsAFileThatIsNotUtf8ReadOnly) {
    const Editor& e = GetParam();
    const std::string latin1 = "# Privacy caf\xE9 na\xEFve\r\nends\n";
    open(e, latin1);
    EXPECT_EQ(status(e), "Not UTF-8 text: shown read-only");
    EXPECT_TRUE(has(e.editor, "Locked"));
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->toPlainText().toStdString(),
              "# Privacy caf\xEF\xBF\xBD na\xEF\xBF\xBDve\nends\n");
    type_at(0, "X");
    EXPECT_TRUE(save_disabled(e));
    EXPECT_EQ(status(e), "Not UTF-8 text: shown read-only");
    EXPECT_TRUE(app.close_request());
    EXPECT_EQ(TempDir::read(file), latin1);
}

INSTANTIATE_TEST_SUITE_P(Window, EveryFileEditor, testing::ValuesIn(kEditors),
                         [](const testing::TestParamInfo<Editor>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace window_test
