/*
 * Tests the README file editor inside an in-memory Ostrel app. Each test drives it through
 * show_file, whole-text input events and clicks, then reads the app's node words, texts and values
 * alongside the editor's own fields. The fixture builds one editor and wires it, with confirm and
 * message dialogs, before any test body runs, so every test starts wired with Save disabled. A
 * State row bundles status text, Save disabled, text locked and dirty, and expect_state checks
 * each against both the app and the editor, so a mismatch between them fails. Later tests cover
 * failing saves, unsaved text staying with its own file, and the one-use DiscardAnswer.
 */
#include <sys/stat.h>

#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include "app/file_editor.h"
#include "config/temp_dir.h"
#include "config/unprivileged.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {
namespace {

// Shared prefix of the status bar and the editor; the status, wrap and save keys are derived under
// the status bar path, as the first test checks.
const std::string kPanel = "App/W/Readme Panel";

// One row of the file editor's state table.
struct State {
    std::string status;
    bool save_disabled;
    bool locked;
    bool dirty;
};
// No path named: empty status, Save disabled, text locked, nothing dirty.
const State kNoFile{"", true, true, false};
// The path names nothing loadable; the status is the missing-file message given to
// make_file_editor below, and the text stays locked.
const State kMissing{"README not found", true, true, false};
// A file is loaded and editable, and its text equals what was read, so Save stays disabled.
const State kClean{"", true, false, false};
// The only row with Save enabled: the text differs from the file's bytes.
const State kUnsaved{"Unsaved changes", false, false, true};

class FileEditorTest : public ::testing::Test {
protected:
    FileEditorTest() {
        wire_file_editor(app, editor, wire_confirm_dialog(app), wire_message_dialog(app));
    }

    // Uses find rather than operator[], so asking about a path with no recorded words gives false
    // without adding an entry.
    bool has_word(const std::string& path, const std::string& word) const {
        const auto it = app.node_states.find(path);
        return it != app.node_states.end() && it->second.count(word);
    }
    // Sends the whole new text rather than keystrokes: after "abc" is loaded, type("abcd") makes
    // the value "abcd".
    void type(const std::string& text) { app.dispatch_event(editor->text_key, "input:" + text); }
    void click(const std::string& path) { app.dispatch_event(path, "click"); }

    // Status, Save and lock are each checked twice where possible, once as a word in node_states
    // and once as the editor's field, plus dirtiness through editor_is_dirty.
    void expect_state(const State& want) {
        EXPECT_EQ(app.texts[editor->status_key], want.status);
        EXPECT_EQ(has_word(editor->save_key, "Disabled"), want.save_disabled);
        EXPECT_EQ(editor->save_disabled, want.save_disabled);
        EXPECT_EQ(has_word(editor->text_key, "Locked"), want.locked);
        EXPECT_EQ(editor->locked, want.locked);
        EXPECT_EQ(editor_is_dirty(app, *editor), want.dirty);
    }

    Ostrel::OApp app;
    TempDir dir;
    // "README not found" is the status kMissing expects, and "README editor" is the name
    // editor_names reports for unsaved editors.
    std::shared_ptr<FileEditor> editor =
        make_file_editor(kPanel + "/Readme Status Bar", kPanel + "/Readme Editor",
                         "README not found", "README editor");
};

// Wiring must register exactly one click handler each for Save and wrap and one change handler on
// the text, with Save disabled and wrap checked from the start.
TEST_F(FileEditorTest, WiringStartsDisabledAndWrapped) {
    EXPECT_EQ(editor->status_key, kPanel + "/Readme Status Bar/Status Message");
    EXPECT_EQ(editor->wrap_key, kPanel + "/Readme Status Bar/Wrap Checkbox");
    EXPECT_EQ(editor->save_key, kPanel + "/Readme Status Bar/Save Button");
    EXPECT_TRUE(has_word(editor->save_key, "Disabled"));
    EXPECT_TRUE(app.is_checked(editor->wrap_key));
    EXPECT_EQ(app.click_handlers.count(editor->save_key), 1u);
    EXPECT_EQ(app.click_handlers.count(editor->wrap_key), 1u);
    EXPECT_EQ(app.change_handlers.count(editor->text_key), 1u);
}

// A regular file, an empty file, or a symlink to a file loads clean. A missing path, folder, named
// pipe or /dev/null all land in kMissing with empty text.
TEST_F(FileEditorTest, LoadingEntersTheStateOfWhatThePathNames) {
    dir.write("empty.md", "");
    dir.write("readme.md", "# Hi\n");
    std::filesystem::create_directories(dir / "folder");
    std::filesystem::create_symlink(dir / "readme.md", dir / "link.md");
    // The assertion stops the test if the pipe cannot be made, since the pipe case would then test
    // a missing file instead.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        State state;
        std::string text;
    };
    // The list ends with "" again to show that naming no file after a loaded one empties the text
    // and locks it.
    const Case cases[] = {
        {"", kNoFile, ""},
        {(dir / "missing.md").string(), kMissing, ""},
        {(dir / "empty.md").string(), kClean, ""},
        {(dir / "readme.md").string(), kClean, "# Hi\n"},
        {(dir / "folder").string(), kMissing, ""},
        {(dir / "pipe").string(), kMissing, ""},
        {"/dev/null", kMissing, ""},
        {(dir / "link.md").string(), kClean, "# Hi\n"},
        {"", kNoFile, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        show_file(app, *editor, c.path);
        expect_state(c.state);
        EXPECT_EQ(app.value(editor->text_key), c.text);
        EXPECT_EQ(app.texts[editor->text_key], c.text);
    }
}

// Dirtiness is recomputed from the text, not latched: "abcd" against the saved "abc" is unsaved,
// and typing "abc" back is clean again.
TEST_F(FileEditorTest, TypingMovesBetweenCleanAndUnsaved) {
    show_file(app, *editor, dir.write("r.md", "abc").string());
    type("abcd");
    expect_state(kUnsaved);
    type("abc");
    expect_state(kClean);
}

// A locked editor ignores typing; Save stays disabled and clicking it creates no file.
TEST_F(FileEditorTest, TypingIntoALockedEditorNeverEnablesSave) {
    show_file(app, *editor, (dir / "missing.md").string());
    type("text");
    expect_state(kMissing);
    click(editor->save_key);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.md"));
}

// The text is written exactly, with no line end added, and the editor is clean afterwards because
// its text now equals the file.
TEST_F(FileEditorTest, SaveWritesTheTextByteForByte) {
    const auto file = dir.write("r.md", "old\n");
    show_file(app, *editor, file.string());
    type("new text without a line end");
    click(editor->save_key);
    EXPECT_EQ(TempDir::read(file), "new text without a line end");
    expect_state(kClean);
}

// Save does not need the loaded file to still exist; it writes a new one at the same path.
TEST_F(FileEditorTest, SaveRecreatesAFileDeletedMeanwhile) {
    const auto file = dir.write("r.md", "old");
    show_file(app, *editor, file.string());
    std::filesystem::remove(file);
    type("back");
    click(editor->save_key);
    EXPECT_EQ(TempDir::read(file), "back");
    expect_state(kClean);
}

// A failed Save says so, naming the file and why; the text stays unsaved.
TEST_F(FileEditorTest, FailedSaveKeepsTheTextUnsaved) {
    namespace fs = std::filesystem;
    fs::permissions(dir.path(), fs::perms::all);
    const auto file = dir.write("r.md", "old");
    // The file is made read-only for owner, group and others so the write inside run_unprivileged
    // fails.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    show_file(app, *editor, file.string());
    EXPECT_TRUE(run_unprivileged([&] {
        type("mine");
        click(editor->save_key);
        // All checks fold into one bool: the file still holds "old", the text and Unsaved status
        // stay, Save is enabled, saved_bytes is unchanged, and the message dialog is shown. rfind
        // with position 0 tests that the message starts with "Couldn't save r.md: ".
        return TempDir::read(file) == "old" && app.value(editor->text_key) == "mine" &&
               app.texts[editor->status_key] == "Unsaved changes" && !editor->save_disabled &&
               editor->saved_bytes == "old" && !app.hidden.count(kMessageDialog) &&
               app.texts[std::string(kMessageDialog) + "/Titlebar/Title"] ==
                   "Couldn't Save Changes" &&
               app.texts[std::string(kMessageDialog) + "/Body/Message"].rfind(
                   "Couldn't save r.md: ", 0) == 0;
    }));
}

// Save of a text whose folder went away (moved by another program) tells
// the reason, and keeps the text and Save.
TEST_F(FileEditorTest, SaveIntoAFolderThatWentAwaySaysWhy) {
    const auto file = dir.write("src/r.md", "old");
    show_file(app, *editor, file.string());
    // Renaming the folder after loading leaves the editor's path pointing into a folder that is
    // gone.
    std::filesystem::rename(dir / "src", dir / "source");
    type("mine");
    click(editor->save_key);
    EXPECT_FALSE(app.hidden.count(kMessageDialog));
    EXPECT_EQ(app.texts[std::string(kMessageDialog) + "/Titlebar/Title"], "Couldn't Save Changes");
    // The message names the vanished folder by its full old path.
    EXPECT_EQ(app.texts[std::string(kMessageDialog) + "/Body/Message"],
              "Couldn't save r.md: its folder " + (dir / "src").string() + " no longer exists.");
    EXPECT_EQ(app.value(editor->text_key), "mine");
    expect_state(kUnsaved);
    // Save does not recreate the missing folder or the file.
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Two rounds start from checked, so the box ends checked again, and each click leaves NoWrap set
// exactly when the box is unchecked.
TEST_F(FileEditorTest, WrapTogglesNoWrapOppositeToChecked) {
    for (int i = 0; i < 2; ++i) {
        // The engine flips "Checked" of a rendered check box before the handler.
        app.toggle_state(editor->wrap_key, "Checked");
        click(editor->wrap_key);
        EXPECT_EQ(has_word(editor->text_key, "NoWrap"), !app.is_checked(editor->wrap_key));
    }
    EXPECT_TRUE(app.is_checked(editor->wrap_key));
    EXPECT_FALSE(has_word(editor->text_key, "NoWrap"));
}

// The returned list is empty while the text equals the file and holds this editor once it differs;
// editor_names maps editors to the names given at creation.
TEST_F(FileEditorTest, UnsavedEditorsAreThoseHoldingUnsavedText) {
    show_file(app, *editor, dir.write("r.md", "a").string());
    EXPECT_TRUE(unsaved_editors(app, {editor}).empty());
    type("b");
    EXPECT_EQ(editor_names(unsaved_editors(app, {editor})),
              std::vector<std::string>{"README editor"});
}

// The form naming another file never takes unsaved text away: the editor
// keeps it with its own file, and says which file that is, until Save
// writes it there or the text is typed back to the file's; then it shows
// the named file.
TEST_F(FileEditorTest, UnsavedTextStaysWithItsFileWhateverTheFormNames) {
    const auto readme = dir.write("src/README.md", "readme");
    const auto guide = dir.write("src/GUIDE.md", "guide");
    // The fourth argument is a base folder: a file inside it appears in the status relative to it,
    // as "src/README.md", and a file outside it appears in full, as checked after the loop.
    show_file(app, *editor, readme.string(), dir.path().string());
    type("typed");
    struct Step {
        std::string named;  // what the form names now
        std::string status;
    };
    // Naming another file, nothing, or a path outside the tree keeps the editor on README with its
    // text; naming README itself drops the "to ..." suffix.
    const Step steps[] = {
        {guide.string(), "Unsaved changes to src/README.md"},
        {"", "Unsaved changes to src/README.md"},
        {readme.string(), "Unsaved changes"},
        {(dir / "elsewhere/x.md").string(), "Unsaved changes to src/README.md"},
        {guide.string(), "Unsaved changes to src/README.md"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.named);
        show_file(app, *editor, step.named, dir.path().string());
        EXPECT_EQ(app.value(editor->text_key), "typed");
        EXPECT_EQ(editor->path, readme.string());
        EXPECT_EQ(app.texts[editor->status_key], step.status);
        EXPECT_FALSE(editor->save_disabled);
    }
    // A file outside the folder is named in full.
    show_file(app, *editor, guide.string(), (dir / "src/sub").string());
    EXPECT_EQ(app.texts[editor->status_key], "Unsaved changes to " + readme.string());

    // Save writes the kept text into README, not GUIDE, and only then moves to the file the form
    // names, loading GUIDE clean.
    click(editor->save_key);
    EXPECT_EQ(TempDir::read(readme), "typed");
    EXPECT_EQ(TempDir::read(guide), "guide");
    EXPECT_EQ(editor->path, guide.string());
    EXPECT_EQ(app.value(editor->text_key), "guide");
    expect_state(kClean);

    // Typed back to its file's text, kept text holds nothing unsaved, but
    // typing never moves the editor: it stays on its file until the form
    // names a file again.
    type("guide, typed");
    // The editor holds unsaved text on GUIDE, so naming README leaves it there; typing GUIDE's
    // text back makes it clean without moving it.
    show_file(app, *editor, readme.string(), dir.path().string());
    type("guide");
    EXPECT_EQ(editor->path, guide.string());
    EXPECT_EQ(app.value(editor->text_key), "guide");
    // The status names GUIDE because the form names README while the editor is still on GUIDE.
    expect_state({"No unsaved changes to src/GUIDE.md", true, false, false});
    // With nothing unsaved, naming README now moves the editor; README holds "typed" from the
    // earlier Save, so it loads clean.
    show_file(app, *editor, readme.string(), dir.path().string());
    EXPECT_EQ(editor->path, readme.string());
    EXPECT_EQ(app.value(editor->text_key), "typed");
    expect_state(kClean);
}

// Only an answered question that named the editor drops its text: Cancel,
// Exit, or Confirm of a question about something else leave it.
TEST_F(FileEditorTest, OnlyAConfirmedQuestionNamingTheEditorDropsItsText) {
    // The other editor is never placed in a question, so its typed text must survive every case.
    const ShowConfirm ask = wire_confirm_dialog(app);
    const auto other = make_file_editor("App/W/Other Bar", "App/W/Other", "", "Other editor");
    const auto file = dir.write("r.md", "saved");
    // Both editors load the same file and get the same typed text, so only naming tells them
    // apart.
    for (const auto& each : {editor, other}) {
        show_file(app, *each, file.string());
        app.dispatch_event(each->text_key, "input:typed");
    }
    const std::string dialog = kConfirmDialog;
    struct Case {
        bool names_editor;
        std::string button;
        bool dropped;
    };
    // Of the four answers, only Confirm of a question naming this editor drops the text.
    const Case cases[] = {
        {true, dialog + "/Body/Actions/Cancel Button", false},
        {true, dialog + "/Titlebar/Exit Button", false},
        {false, dialog + "/Body/Actions/Confirm Button", false},
        {true, dialog + "/Body/Actions/Confirm Button", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The editor is added to the question only when the case names it; otherwise the question
        // names no editor.
        UnsavedQuestion words{.after = " unsaved changes."};
        if (c.names_editor) words.editors = {editor};
        ask("Discard changes?", words, "Discard",
            [this](DiscardAnswer answer) { drop_unsaved_text(app, std::move(answer)); });
        click(c.button);
        EXPECT_EQ(app.value(editor->text_key), c.dropped ? "saved" : "typed");
        EXPECT_EQ(app.value(other->text_key), "typed");  // never named
    }
    // Dropping text reverts the editor but never writes the file.
    EXPECT_EQ(TempDir::read(file), "saved");
}

// An answer is used up by the drop it allows: text typed after it stays.
TEST_F(FileEditorTest, AnAnswerDropsTextOnce) {
    // A DiscardAnswer cannot be copied or default-made, so the only one the callback has is the
    // one the dialog hands it, passed on by moving.
    static_assert(!std::is_copy_constructible_v<DiscardAnswer>);
    static_assert(!std::is_default_constructible_v<DiscardAnswer>);
    const ShowConfirm ask = wire_confirm_dialog(app);
    show_file(app, *editor, dir.write("r.md", "saved").string());
    type("typed");
    ask("Discard changes?", UnsavedQuestion{.editors = {editor}, .after = " unsaved changes."},
        "Discard", [this](DiscardAnswer answer) {
            DiscardAnswer kept = std::move(answer);
            drop_unsaved_text(app, std::move(kept));
            type("typed again");
            // The first drop used up the answer held in kept, so this second call leaves "typed
            // again" in place.
            drop_unsaved_text(app, std::move(kept));
        });
    click(std::string(kConfirmDialog) + "/Body/Actions/Confirm Button");
    EXPECT_EQ(app.value(editor->text_key), "typed again");
    expect_state(kUnsaved);
}

}  // namespace
}  // namespace Scribenta
