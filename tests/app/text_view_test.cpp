/*
 * Tests a site configurator's text view against a real file in a temporary folder: the fixture
 * wires the view, the view bar and the confirm dialog into an Ostrel::OApp, and it stands in for
 * form population with a reload callback that reads the file and resets the edit state, text and
 * status. open writes a configuration and reloads it, type sends input events to the text editor,
 * and the tests read back the status message, the words on the bar and the Save button, the file's
 * bytes and the reload count. FlushEdits, QueueEdit and SwitchView share one EditState, so edits
 * queued by a form and switches between views all pass through the same pending queue.
 */
#include <gtest/gtest.h>

#include "app/fake_services.h"
#include "app/fields.h"
#include "app/file_editor.h"
#include "app/shell_status.h"
#include "app/text_file.h"
#include "app/text_view.h"
#include "config/temp_dir.h"
#include "config/unprivileged.h"

namespace Scribenta {
namespace {

const std::string kConfirm = kConfirmDialog;

class TextViewTest : public ::testing::Test {
protected:
    // Starts as the window does: confirm dialog hidden, Save disabled, editor view shown.
    TextViewTest() {
        app.set_visible(kConfirm, false);
        app.toggle_state(shell->save_button, "Disabled");
        // What a form population does: the queue, the text view and the status
        // follow the file.
        shell->reload = [this] {
            // Counted so tests can tell whether a save or a view switch reloaded the form.
            ++reloads;
            std::string text;
            read_text_file(edits->config_path, text);
            // Resetting the edit state to the file read makes that text the baseline the status
            // compares typing against.
            reset_edit_state(*edits, edits->config_path, text);
            show_config_text(app, *shell, text);
            set_shell_status(app, *shell, "Clean", "");
        };
        // wire_text_view needs the reload callback set first, since a successful save goes through
        // it.
        wire_text_view(app, shell, edits, show_confirm, wire_message_dialog(app));
        wire_view_bar(app, switch_view);
        set_view_mode(app, *shell, "editor");
    }
    // Drops the callback that captures this fixture before the members it reads are destroyed.
    ~TextViewTest() override { shell->reload = nullptr; }

    void open(const std::string& text) {
        // Writing the file before setting config_path and reloading matters: reload reads whatever
        // file config_path names.
        config = dir.write(".scribenta-site", text);
        edits->config_path = config.string();
        shell->reload();
        // Only reloads the test itself causes are counted after this point.
        reloads = 0;
    }
    // An input event sets the editor's value to the whole text, so each call replaces the text
    // instead of appending to it.
    void type(const std::string& text) { app.dispatch_event(shell->text_editor, "input:" + text); }
    void click(const std::string& path) { app.dispatch_event(path, "click"); }
    bool has_word(const std::string& path, const std::string& word) const {
        const auto it = app.node_states.find(path);
        return it != app.node_states.end() && it->second.count(word);
    }
    std::string status() { return app.texts[shell->status_message]; }
    // A path counts as shown unless it is in the hidden set.
    bool shown(const std::string& path) const { return app.hidden.count(path) == 0; }

    // Declaration order matters: members are built in this order, and the later ones take app,
    // edits, flush_edits and shell.
    Ostrel::OApp app;
    FakeServices services{app};
    TempDir dir;
    std::filesystem::path config;
    int reloads = 0;
    std::shared_ptr<Shell> shell = make_shell("App/W/Config Pane/Site Configurator");
    std::shared_ptr<EditState> edits = std::make_shared<EditState>();
    FlushEdits flush_edits{&app, edits, std::make_shared<CurrentShell>(CurrentShell{shell})};
    QueueEdit queue_edit{&app, edits, flush_edits};
    ShowConfirm show_confirm = wire_confirm_dialog(app);
    SwitchView switch_view{&app, edits, flush_edits, show_confirm, shell};
    // The view bar's tab paths sit under the shell's base.
    std::string editor_tab = shell->base + "/View Bar/Editor View Tab";
    std::string text_tab = shell->base + "/View Bar/Text View Tab";
};

TEST_F(TextViewTest, InvalidJsonShowsTheLineAndTheParsersMessageAndDisablesSave) {
    open("{}\n");
    struct Case {
        std::string text;
        std::string message;
    };
    // Line numbers count the lines of the typed text; the parser's own message follows, with a
    // newline in its "last read" text written as <U+000A>.
    const Case cases[] = {
        {"x",
         "Invalid JSON — line 1: syntax error while parsing value - invalid literal; last "
         "read: 'x'"},
        {"{\n  \"a\": 1,\n}",
         "Invalid JSON — line 3: syntax error while parsing object key - unexpected '}'; "
         "expected string literal"},
        {"[1,\n2,\n@]",
         "Invalid JSON — line 3: syntax error while parsing value - invalid literal; last "
         "read: '2,<U+000A>@'"},
        {"{\"a\": 1} // note",
         "Invalid JSON — line 1: syntax error while parsing value - invalid literal; last "
         "read: '1} /'; expected end of input"},
        {"",
         "Invalid JSON — line 1: syntax error while parsing value - unexpected end of input; "
         "expected '[', '{', or a literal"},
        {"{\"a\":\n\n1e999}", "Invalid JSON — line 3: number overflow parsing '1e999'"},
        {"{\"a\": \"\xff\"}",
         "Invalid JSON — line 1: syntax error while parsing value - invalid string: ill-formed "
         "UTF-8 byte; last read: '\"\xef\xbf\xbd'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Typing valid JSON first enables Save, so each case shows that the invalid text disables
        // it again.
        type("{\"valid\": true}");
        EXPECT_FALSE(shell->save_disabled);
        type(c.text);
        EXPECT_EQ(status(), c.message);
        EXPECT_TRUE(has_word(shell->status_bar, "Invalid"));
        EXPECT_TRUE(has_word(shell->save_button, "Disabled"));
        // A Save that still arrives writes nothing.
        shell->save_disabled = false;
        click(shell->save_button);
        shell->save_disabled = true;
        EXPECT_EQ(TempDir::read(config), "{}\n");
    }
}

TEST_F(TextViewTest, StatusFollowsTheTextAgainstTheFile) {
    // The status compares the typed text with the file as read, so typing the original back clears
    // Unsaved and disables Save again.
    open("{\"a\": 1}\n");
    type("{\"a\": 2}\n");
    EXPECT_EQ(status(), "Unsaved changes");
    EXPECT_FALSE(has_word(shell->save_button, "Disabled"));
    EXPECT_FALSE(has_word(shell->status_bar, "Invalid"));
    type("{\"a\": 1}\n");
    EXPECT_EQ(status(), "");
    EXPECT_TRUE(has_word(shell->save_button, "Disabled"));
}

// The view's value is the file's bytes, as the editor gives them back with
// the user's typing (every line end nobody deleted kept): text typed back is
// clean, and Save writes the value as it is.
TEST_F(TextViewTest, TheValueIsTheFilesBytesAndSaveWritesIt) {
    // Mixed CRLF and LF ends: the editor's value must be these exact bytes, not a version with
    // every end turned to LF.
    const std::string file = "{\r\n  \"a\": 1,\n  \"b\": 2\r\n}\r\n";
    const std::string typed = "{\r\n  \"a\": 1,\n  \"b\": 3\r\n}\r\n";
    open(file);
    EXPECT_EQ(app.value(shell->text_editor), file);
    type(typed);
    EXPECT_EQ(status(), "Unsaved changes");
    type(file);
    EXPECT_EQ(status(), "");
    EXPECT_TRUE(has_word(shell->save_button, "Disabled"));
    type(typed);
    click(shell->save_button);
    EXPECT_EQ(TempDir::read(config), typed);
}

// A byte that is not UTF-8 shows as U+FFFD but stays in the value while
// its line is untouched: the text is not JSON until the user retypes it.
TEST_F(TextViewTest, BytesThatAreNotTextAreNoJsonUntilRetyped) {
    const std::string file = "{\r\n  \"t\": \"caf\xE9\",\n  \"a\": 1\r\n}\r\n";
    open(file);
    EXPECT_EQ(app.value(shell->text_editor), file);
    type("{\r\n  \"t\": \"caf\xE9\",\n  \"a\": 2\r\n}\r\n");
    EXPECT_TRUE(has_word(shell->status_bar, "Invalid"));
    EXPECT_EQ(status().rfind("Invalid JSON — line 2: ", 0), 0u) << status();
    EXPECT_TRUE(shell->save_disabled);
    click(shell->save_button);
    EXPECT_EQ(TempDir::read(config), file);

    // Retyping é as its UTF-8 bytes C3 A9 makes the text valid JSON, and Save writes it as typed.
    const std::string retyped = "{\r\n  \"t\": \"caf\xC3\xA9\",\n  \"a\": 2\r\n}\r\n";
    type(retyped);
    EXPECT_EQ(status(), "Unsaved changes");
    click(shell->save_button);
    EXPECT_EQ(TempDir::read(config), retyped);
}

// With no configuration opened, config_path is empty: input sets no status, Save stays disabled,
// and a click neither writes nor reloads.
TEST_F(TextViewTest, NothingHappensWhileNoConfigurationIsShown) {
    type("{]");
    EXPECT_EQ(status(), "");
    EXPECT_TRUE(shell->save_disabled);
    click(shell->save_button);
    EXPECT_EQ(reloads, 0);
}

TEST_F(TextViewTest, SaveWritesTheTextUnchangedAndReloads) {
    open("{\"a\": 1}\n");
    // Unusual spacing and a tab check that Save writes the text byte for byte instead of
    // reformatting it.
    const std::string layout = "{ \"title\" : \"T\",\n\t\"a\":1 }";
    type(layout);
    click(shell->save_button);
    EXPECT_EQ(TempDir::read(config), layout);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(status(), "");
    EXPECT_TRUE(shell->save_disabled);
    // The next form edit rewrites the file in the written form.
    queue_edit("/title", "U");
    flush_edits();
    EXPECT_EQ(TempDir::read(config), "{\n  \"format\": 1,\n  \"title\": \"U\",\n  \"a\": 1\n}\n");
    EXPECT_EQ(app.value(shell->text_editor), TempDir::read(config));
}

TEST_F(TextViewTest, FailedSaveKeepsTheUsersTextUnsaved) {
    namespace fs = std::filesystem;
    // The folder becomes writable only by its owner, so a save made inside run_unprivileged cannot
    // write there.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    open("{}\n");
    EXPECT_TRUE(run_unprivileged([&] {
        type("{\"mine\": 1}");
        click(shell->save_button);
        // A failed save must change nothing: no write, no reload, the typed text kept, the status
        // still Unsaved and Save still enabled.
        return TempDir::read(config) == "{}\n" && reloads == 0 &&
               app.value(shell->text_editor) == "{\"mine\": 1}" && status() == "Unsaved changes" &&
               !shell->save_disabled;
    }));
}

TEST_F(TextViewTest, SetViewModeShowsOnePanelAndMovesActive) {
    EXPECT_TRUE(has_word(editor_tab, "Active"));
    EXPECT_FALSE(has_word(text_tab, "Active"));
    EXPECT_TRUE(shown(shell->editor_panel));
    EXPECT_FALSE(shown(shell->text_panel));
    // Setting the same mode twice checks that Active and the panels end in one fixed state and are
    // not flipped back.
    set_view_mode(app, *shell, "text");
    set_view_mode(app, *shell, "text");
    EXPECT_FALSE(has_word(editor_tab, "Active"));
    EXPECT_TRUE(has_word(text_tab, "Active"));
    EXPECT_FALSE(shown(shell->editor_panel));
    EXPECT_TRUE(shown(shell->text_panel));
    // A mode that is neither "text" nor "editor" maps to the Editor tab's path.
    EXPECT_EQ(view_bar_tab_path(*shell, "anything"), editor_tab);
}

TEST_F(TextViewTest, SwitchingToTextWritesPendingEditsFirst) {
    open("{\"title\": \"A\"}");
    queue_edit("/title", "B");
    // The click flushes the queued edit to the file before the switch, reloads once, and the text
    // view then shows the rewritten file.
    click(text_tab);
    EXPECT_EQ(shell->view_mode, "text");
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(app.value(shell->text_editor), "{\n  \"format\": 1,\n  \"title\": \"B\"\n}\n");
    EXPECT_TRUE(edits->pending.empty());
}

// The question names every editor whose text Discard drops.
TEST_F(TextViewTest, SwitchingToTextAsksWhileFileEditorsHoldUnsavedText) {
    open("{}");
    const auto readme = make_file_editor("App/R/Bar", "App/R/Editor", "", "README editor");
    const auto license = make_file_editor("App/L/Bar", "App/L/Editor", "", "License editor");
    for (const auto& editor : {readme, license}) {
        // Each editor is loaded from a file holding "saved" and then typed into, so both hold
        // unsaved text when the switch is asked for.
        wire_file_editor(app, editor, show_confirm, {});
        show_file(app, *editor, dir.write(editor->name, "saved").string());
        app.dispatch_event(editor->text_key, "input:typed");
    }
    shell->file_editors = {readme, license};
    queue_edit("/title", "B");
    click(text_tab);
    EXPECT_TRUE(shown(kConfirm));
    EXPECT_EQ(app.texts[kConfirm + "/Titlebar/Title"], "Discard changes?");
    EXPECT_EQ(app.texts[kConfirm + "/Body/Message"],
              "The README editor and the License editor have unsaved changes. Switching views "
              "will discard them.");
    EXPECT_EQ(app.texts[kConfirm + "/Body/Actions/Confirm Button/Label"], "Discard");
    // Cancel leaves everything as it was: the editor view, the queued edit, the typed text, and no
    // reload.
    click(kConfirm + "/Body/Actions/Cancel Button");
    EXPECT_EQ(shell->view_mode, "editor");
    EXPECT_EQ(edits->pending.size(), 1u);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(app.value(readme->text_key), "typed");

    click(text_tab);
    // Confirm switches views, flushes the queue, reloads once, and puts each file editor's text
    // back to the file it loaded.
    click(kConfirm + "/Body/Actions/Confirm Button");
    EXPECT_EQ(shell->view_mode, "text");
    EXPECT_TRUE(edits->pending.empty());
    EXPECT_EQ(reloads, 1);
    for (const auto& editor : {readme, license}) EXPECT_EQ(app.value(editor->text_key), "saved");
    shell->file_editors.clear();
}

TEST_F(TextViewTest, SwitchingToTheEditorAsksWhileTheTextViewIsModified) {
    open("{\"a\": 1}");
    click(text_tab);
    type("{\"a\": 2}");
    click(text_tab);  // the view already shown: nothing, even with unsaved text
    EXPECT_FALSE(shown(kConfirm));
    click(editor_tab);
    EXPECT_TRUE(shown(kConfirm));
    EXPECT_EQ(app.texts[kConfirm + "/Body/Message"],
              "The Text view has unsaved changes. Switching to the Editor will discard them.");
    // The title bar's Exit button is a refusal like Cancel: the view and the typed text stay.
    click(kConfirm + "/Titlebar/Exit Button");
    EXPECT_EQ(shell->view_mode, "text");
    EXPECT_EQ(app.value(shell->text_editor), "{\"a\": 2}");

    click(editor_tab);
    // Discarding puts the file's text back in the view and returns the status to clean.
    click(kConfirm + "/Body/Actions/Confirm Button");
    EXPECT_EQ(shell->view_mode, "editor");
    EXPECT_EQ(app.value(shell->text_editor), "{\"a\": 1}");
    EXPECT_EQ(status(), "");
}

TEST_F(TextViewTest, WithNoConfigurationShownSwitchingOnlyChangesThePanel) {
    // With no configuration, switching only changes the panel: no question is asked and nothing is
    // reloaded.
    click(text_tab);
    EXPECT_EQ(shell->view_mode, "text");
    click(editor_tab);
    EXPECT_EQ(shell->view_mode, "editor");
    EXPECT_EQ(reloads, 0);
    EXPECT_FALSE(shown(kConfirm));
}

}  // namespace
}  // namespace Scribenta
