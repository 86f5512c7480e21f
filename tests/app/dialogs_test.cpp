/*
 * Tests the dialog wiring on an Ostrel::OApp. wire_message_dialog and wire_confirm_dialog return
 * callables that fill text under the dialog's path and make it visible. Clicks sent through
 * dispatch_event hide it again and, for a confirmation, run or drop its one pending action. That
 * action is replaced by a newer show_confirm, consumed by the first Confirm click, and may itself
 * open a new confirmation. The last test checks how UnsavedQuestion words its message.
 */
#include <gtest/gtest.h>

#include "app/dialogs.h"
#include "app/file_editor.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {
namespace {

// Copied into std::string so that + joins child paths onto it as text.
const std::string kConfirm = kConfirmDialog;
const std::string kMessage = kMessageDialog;

class DialogsTest : public ::testing::Test {
protected:
    // Both dialogs start hidden, so shown() reflects only what each test's own calls did.
    DialogsTest() {
        app.set_visible(kMessage, false);
        app.set_visible(kConfirm, false);
    }
    void click(const std::string& path) { app.dispatch_event(path, "click"); }
    // A dialog counts as shown when its path is absent from app.hidden; set_visible(path, false)
    // puts it there.
    bool shown(const std::string& dialog) const { return app.hidden.count(dialog) == 0; }

    Ostrel::OApp app;
    // Members initialise in declaration order, so app exists before these wire calls attach their
    // handlers to it.
    ShowMessage show_message = wire_message_dialog(app);
    ShowConfirm show_confirm = wire_confirm_dialog(app);
    int runs = 0;
    // Captures this; runs counts how many times a confirmed action really ran.
    std::function<void()> count_run = [this] { ++runs; };
};

TEST_F(DialogsTest, MessageFillsAndShowsAndEitherButtonHides) {
    // Two shows in a row: the second title and message must replace the first's, whichever button
    // then hides the dialog.
    for (const char* button : {"/Titlebar/Exit Button", "/Body/OK Button"}) {
        show_message("First", "one");
        show_message("Couldn't Add Project", "The project needs a name.");
        EXPECT_TRUE(shown(kMessage));
        EXPECT_EQ(app.texts[kMessage + "/Titlebar/Title"], "Couldn't Add Project");
        EXPECT_EQ(app.texts[kMessage + "/Body/Message"], "The project needs a name.");
        click(kMessage + button);
        EXPECT_FALSE(shown(kMessage));
    }
}

TEST_F(DialogsTest, ConfirmRunsTheActionExactlyOnce) {
    show_confirm("Remove Fact", "Remove the fact?", "Remove", count_run);
    EXPECT_TRUE(shown(kConfirm));
    EXPECT_EQ(app.texts[kConfirm + "/Titlebar/Title"], "Remove Fact");
    EXPECT_EQ(app.texts[kConfirm + "/Body/Message"], "Remove the fact?");
    EXPECT_EQ(app.texts[kConfirm + "/Body/Actions/Confirm Button/Label"], "Remove");
    // The second click comes after the dialog is hidden, and runs must stay 1, so the action runs
    // once and no more.
    click(kConfirm + "/Body/Actions/Confirm Button");
    click(kConfirm + "/Body/Actions/Confirm Button");
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(shown(kConfirm));
}

TEST_F(DialogsTest, CancelAndExitNeverRunTheAction) {
    for (const char* button : {"/Body/Actions/Cancel Button", "/Titlebar/Exit Button"}) {
        SCOPED_TRACE(button);
        show_confirm("Discard changes?", "text", "Discard", count_run);
        click(kConfirm + button);
        EXPECT_FALSE(shown(kConfirm));
        // Confirm clicked after Cancel or Exit must still not run it, so dismissing drops the
        // action rather than only hiding the dialog.
        click(kConfirm + "/Body/Actions/Confirm Button");
        EXPECT_EQ(runs, 0);
    }
}

TEST_F(DialogsTest, ANewConfirmationReplacesTheUnconfirmedAction) {
    int other = 0;
    show_confirm("A", "a", "Remove", count_run);
    // The second show_confirm replaces the unconfirmed first action, so only other increments.
    show_confirm("B", "b", "Exclude", [&] { ++other; });
    click(kConfirm + "/Body/Actions/Confirm Button");
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(other, 1);
}

TEST_F(DialogsTest, AnActionMayAskAgain) {
    // The action opens a new confirmation during the Confirm click. The dialog must stay shown
    // with "Second", so the click's own hiding must not undo it.
    show_confirm("First", "1", "Go", [&] { show_confirm("Second", "2", "Go", count_run); });
    click(kConfirm + "/Body/Actions/Confirm Button");
    EXPECT_TRUE(shown(kConfirm));
    EXPECT_EQ(app.texts[kConfirm + "/Titlebar/Title"], "Second");
    EXPECT_EQ(runs, 0);
    click(kConfirm + "/Body/Actions/Confirm Button");
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(shown(kConfirm));
}

TEST_F(DialogsTest, DismissHidesItsOwnDialogFromEveryButton) {
    const std::string dialog = "App/Add Fact Dialog";
    // The returned function hides the dialog directly, and each listed button path under the
    // dialog is wired to hide it too.
    const auto hide_dialog =
        wire_dialog_dismiss(app, dialog, {"/Titlebar/Exit Button", "/Body/Actions/Cancel Button"});
    for (const char* button : {"/Titlebar/Exit Button", "/Body/Actions/Cancel Button"}) {
        app.set_visible(dialog, true);
        click(dialog + button);
        EXPECT_TRUE(app.hidden.count(dialog));
    }
    app.set_visible(dialog, true);
    hide_dialog();
    EXPECT_TRUE(app.hidden.count(dialog));
}

// A question about unsaved text names, in one clause, exactly the editors
// whose text its answer may drop.
TEST_F(DialogsTest, AQuestionAboutUnsavedTextNamesTheEditorsItMayDrop) {
    const auto readme = make_file_editor("App/W/R Bar", "App/W/R", "", "README editor");
    const auto license = make_file_editor("App/W/L Bar", "App/W/L", "", "License editor");
    const std::string after = " unsaved changes. Closing the window will discard them.";
    // From the cases: one name takes "has" and several take "have", joined by commas and a final
    // "and", with others before editors. With no names, the after clause is dropped and only
    // before stays. A subject replaces the list of names.
    struct Case {
        UnsavedQuestion words;
        std::string text;
    } cases[] = {
        {{.editors = {readme}, .after = after},
         "The README editor has unsaved changes. Closing the window will discard them."},
        {{.others = {"Text view"}, .editors = {readme, license}, .after = after},
         "The Text view, the README editor and the License editor have unsaved changes. "
         "Closing the window will discard them."},
        {{.others = {"Text view"}, .after = after},
         "The Text view has unsaved changes. Closing the window will discard them."},
        {{.before = "Remove topic 'A'?", .after = " unsaved changes to its file."},
         "Remove topic 'A'?"},
        {{.before = "Remove topic 'A'?",
          .editors = {readme},
          .after = " unsaved changes to its file."},
         "Remove topic 'A'? The README editor has unsaved changes to its file."},
        {{.subject = "This section's content", .editors = {readme}, .after = " unsaved changes."},
         "This section's content has unsaved changes."},
    };
    for (const Case& c : cases) {
        // This action takes a DiscardAnswer, unlike the plain actions above; only the message text
        // is checked here.
        show_confirm("Discard changes?", c.words, "Discard", [](DiscardAnswer) {});
        EXPECT_EQ(app.texts[kConfirm + "/Body/Message"], c.text);
    }
}

}  // namespace
}  // namespace Scribenta
