/*
 * Tests the helpers that keep a configurator's widget paths, its sidebar tabs, the naming of
 * unsaved file editors and its status bar, each checked against an Ostrel::OApp whose recorded
 * state the tests read back: node_states holds the words a node carries, hidden the paths not
 * shown, texts and values the labels and inputs, click_handlers the wired clicks. make_shell only
 * derives paths from a base and starts with no tabs, so tests that select tabs first give it a tab
 * list. Tests call the helpers directly and check both the app's state and the Shell fields the
 * helpers keep in step with it.
 */
#include <gtest/gtest.h>

#include "app/file_editor.h"
#include "app/shell.h"
#include "app/shell_status.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {
namespace {

// Two bases whose tab names overlap, so tests can check that tab state is keyed by the full path
// and not by the name alone.
const std::string kSite = "App/Scribenta Window/Config Pane/Site Configurator";
const std::string kProject = "App/Scribenta Window/Config Pane/Project Configurator";

// make_shell leaves tabs empty, so this adds the five site tabs that select_tab walks to hide
// panels and move Active.
std::shared_ptr<Shell> site_shell() {
    auto shell = make_shell(kSite);
    shell->tabs = site_shell_tabs();
    return shell;
}

// A path with no node_states entry counts as lacking every word, so a node no call has touched
// reads false.
bool has_word(const Ostrel::OApp& app, const std::string& path, const std::string& word) {
    const auto it = app.node_states.find(path);
    return it != app.node_states.end() && it->second.count(word);
}

// Every path is the base plus a fixed suffix; a new shell starts with nothing selected, not
// invalid and with Save disabled, matching the window's start.
TEST(MakeShell, DerivesEveryPathFromTheBase) {
    const auto shell = make_shell("B");
    EXPECT_EQ(shell->editor_panel, "B/Editor Panel");
    EXPECT_EQ(shell->sidebar, "B/Editor Panel/Sidebar");
    EXPECT_EQ(shell->panels, "B/Editor Panel/Panels");
    EXPECT_EQ(shell->text_panel, "B/Text Panel");
    EXPECT_EQ(shell->text_editor, "B/Text Panel/Text Editor");
    EXPECT_EQ(shell->status_bar, "B/Text Panel/Status Bar");
    EXPECT_EQ(shell->status_message, "B/Text Panel/Status Bar/Status Message");
    EXPECT_EQ(shell->save_button, "B/Text Panel/Status Bar/Save Button");
    EXPECT_TRUE(shell->tabs.empty());
    EXPECT_TRUE(shell->current_tab.empty());
    EXPECT_TRUE(shell->view_mode.empty());
    EXPECT_FALSE(shell->invalid);
    EXPECT_TRUE(shell->save_disabled);
    // These counts are relied on below: wiring the project tabs must add nine click handlers.
    EXPECT_EQ(site_shell_tabs().size(), 5u);
    EXPECT_EQ(project_shell_tabs().size(), 9u);
}

// The shown panels and the buttons carrying "Active" after each selection.
TEST(SelectTab, MovesActiveAndShowsOnlyThatPanel) {
    Ostrel::OApp app;
    const auto shell = site_shell();
    const std::string panels = kSite + "/Editor Panel/Panels/";
    const std::string sidebar = kSite + "/Editor Panel/Sidebar/";
    struct Step {
        std::string tab;
        std::string shown_panel;  // "" for none
    };
    // Selecting Website Tab twice checks that a repeat leaves exactly one Active button; "Nowhere
    // Tab" is not in the list, so it becomes current_tab while every panel is hidden and no button
    // is Active.
    const Step steps[] = {
        {"Website Tab", "Website Panel"},   {"Website Tab", "Website Panel"},
        {"Build Tab", "Build Panel"},       {"Nowhere Tab", ""},
        {"Projects Tab", "Projects Panel"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.tab);
        select_tab(app, *shell, step.tab);
        EXPECT_EQ(shell->current_tab, step.tab);
        for (const auto& [tab, panel] : site_shell_tabs()) {
            // A panel is shown exactly when it is the step's panel; with "" as the shown panel,
            // every panel must be hidden.
            EXPECT_EQ(app.hidden.count(panels + panel) == 0, panel == step.shown_panel) << panel;
            EXPECT_EQ(has_word(app, sidebar + tab, "Active"), tab == step.tab) << tab;
        }
    }
}

TEST(SelectTab, TabButtonsSelectTheirTab) {
    Ostrel::OApp app;
    auto project = make_shell(kProject);
    project->tabs = project_shell_tabs();
    wire_shell_tabs(app, project);
    // One handler per project tab, assuming a fresh app has none registered.
    EXPECT_EQ(app.click_handlers.size(), 9u);
    // The click reaches select_tab through the handler wired above, so the project shell's state
    // changes with no direct call.
    app.dispatch_event(kProject + "/Editor Panel/Sidebar/Versions Tab", "click");
    EXPECT_EQ(project->current_tab, "Versions Tab");
    EXPECT_FALSE(app.hidden.count(kProject + "/Editor Panel/Panels/Versions Panel"));
    EXPECT_TRUE(app.hidden.count(kProject + "/Editor Panel/Panels/Project Panel"));
}

TEST(SelectTab, SameTabNamesInTwoShellsStayApart) {
    Ostrel::OApp app;
    const auto site = site_shell();
    auto project = make_shell(kProject);
    project->tabs = project_shell_tabs();
    select_tab(app, *site, "Build Tab");
    select_tab(app, *project, "Project Tab");
    EXPECT_TRUE(has_word(app, kSite + "/Editor Panel/Sidebar/Build Tab", "Active"));
    // Both shells have a Build Tab; selecting it in the site shell must not mark the project
    // shell's button with the same name.
    EXPECT_FALSE(has_word(app, kProject + "/Editor Panel/Sidebar/Build Tab", "Active"));
    EXPECT_TRUE(app.hidden.count(kProject + "/Editor Panel/Panels/Build Panel"));
    EXPECT_FALSE(app.hidden.count(kSite + "/Editor Panel/Panels/Build Panel"));
}

// An editor counts as unsaved here once its value under text_key differs from saved_bytes; the
// names come back in file_editors order, not in the order the edits were typed.
TEST(UnsavedEditors, NamesEveryUnsavedEditorInOrder) {
    Ostrel::OApp app;
    auto shell = site_shell();
    const auto policies = make_file_editor("P/Bar", "P/Editor", "", "Policies editor");
    const auto section = make_file_editor("S/Bar", "S/Editor", "", "Section content editor");
    for (const auto& editor : {policies, section}) {
        editor->loaded = true;
        editor->saved_bytes = "saved";
        app.values[editor->text_key] = "saved";
    }
    shell->file_editors = {policies, section};
    const auto names = [&] { return editor_names(unsaved_editors(app, *shell)); };
    EXPECT_EQ(names(), std::vector<std::string>{});
    app.values["S/Editor"] = "typed";
    EXPECT_EQ(names(), std::vector<std::string>{"Section content editor"});
    app.values["P/Editor"] = "typed";
    EXPECT_EQ(names(), (std::vector<std::string>{"Policies editor", "Section content editor"}));
    // editors_that_have joins names as "The A and the B", adds commas for three or more, and picks
    // "has" for one name and "have" for more.
    EXPECT_EQ(editors_that_have(names()),
              "The Policies editor and the Section content editor have");
    EXPECT_EQ(editors_that_have({"A", "B", "C"}), "The A, the B and the C have");
    EXPECT_EQ(editors_that_have({"Text view"}), "The Text view has");
}

// Repeated steps check that set_shell_status sets each word to a fixed state instead of flipping
// it, since a toggle would undo the state on the second equal step.
TEST(SetShellStatus, OnlyUnsavedEnablesSaveAndOnlyInvalidMarksTheBar) {
    Ostrel::OApp app;
    auto shell = site_shell();
    // Save starts disabled, agreeing with save_disabled's initial true; a Clean status must keep
    // it that way and Unsaved must clear it.
    app.toggle_state(shell->save_button, "Disabled");  // as the window starts
    struct Step {
        const char* word;
        const char* message;
        bool invalid;
        bool disabled;
    };
    const Step steps[] = {
        {"Unsaved", "Unsaved changes", false, false},
        {"Unsaved", "Unsaved changes", false, false},
        {"Invalid", "Invalid JSON — line 1: x", true, true},
        {"Invalid", "Invalid JSON — line 2: y", true, true},
        {"Unsaved", "Unsaved changes", false, false},
        {"Clean", "", false, true},
        {"Clean", "", false, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.message);
        set_shell_status(app, *shell, step.word, step.message);
        EXPECT_EQ(app.texts[shell->status_message], step.message);
        EXPECT_EQ(has_word(app, shell->status_bar, "Invalid"), step.invalid);
        EXPECT_EQ(has_word(app, shell->save_button, "Disabled"), step.disabled);
        EXPECT_EQ(shell->invalid, step.invalid);
        EXPECT_EQ(shell->save_disabled, step.disabled);
    }
}

}  // namespace
}  // namespace Scribenta
