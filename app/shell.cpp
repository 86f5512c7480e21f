/*
 * Builds a configurator shell's node paths from one base path, supplies the two fixed tab tables,
 * and keeps the tab selection in step with the sidebar and panels. make_shell fills only the
 * paths, so the caller must set tabs before wire_shell_tabs reads them. The click handlers that
 * wire_shell_tabs registers call select_tab, which compares the tab with current_tab, moves
 * "Active" and shows only the matching panel.
 */
#include "app/shell.h"

#include "app/file_editor.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

// Each path nests under another, so base "/Site" gives sidebar "/Site/Editor Panel/Sidebar" and
// save_button "/Site/Text Panel/Status Bar/Save Button".
std::shared_ptr<Shell> make_shell(const std::string& base) {
    auto shell = std::make_shared<Shell>();
    shell->base = base;
    shell->editor_panel = shell->base + "/Editor Panel";
    shell->sidebar = shell->editor_panel + "/Sidebar";
    shell->panels = shell->editor_panel + "/Panels";
    shell->text_panel = shell->base + "/Text Panel";
    shell->text_editor = shell->text_panel + "/Text Editor";
    shell->status_bar = shell->text_panel + "/Status Bar";
    shell->status_message = shell->status_bar + "/Status Message";
    shell->save_button = shell->status_bar + "/Save Button";
    return shell;
}

// A function-local static is built once, on the first call, and is returned by reference on every
// call.
const std::vector<ShellTab>& site_shell_tabs() {
    static const std::vector<ShellTab> tabs = {
        {"Website Tab", "Website Panel"}, {"Projects Tab", "Projects Panel"},
        {"Socials Tab", "Socials Panel"}, {"Policies Tab", "Policies Panel"},
        {"Build Tab", "Build Panel"},
    };
    return tabs;
}

const std::vector<ShellTab>& project_shell_tabs() {
    static const std::vector<ShellTab> tabs = {
        {"Project Tab", "Project Panel"},   {"Source Tab", "Source Panel"},
        {"Readme Tab", "Readme Panel"},     {"License Tab", "License Panel"},
        {"Topics Tab", "Topics Panel"},     {"Dependencies Tab", "Dependencies Panel"},
        {"Versions Tab", "Versions Panel"}, {"Downloads Tab", "Downloads Panel"},
        {"Build Tab", "Build Panel"},
    };
    return tabs;
}

void select_tab(Ostrel::OApp& app, Shell& shell, const std::string& tab) {
    if (tab == shell.current_tab) return;
    // Only this function touches "Active" on tab buttons, so toggling the old
    // and the new button moves the word.
    if (!shell.current_tab.empty())
        app.toggle_state(shell.sidebar + "/" + shell.current_tab, "Active");
    app.toggle_state(shell.sidebar + "/" + tab, "Active");
    shell.current_tab = tab;
    // Every panel in the table is set, so a panel left visible before ends up hidden; a tab name
    // that is absent from the table hides all panels.
    for (const auto& [tab_name, panel] : shell.tabs) {
        app.set_visible(shell.panels + "/" + panel, tab_name == tab);
    }
}

void wire_shell_tabs(Ostrel::OApp& app, const std::shared_ptr<Shell>& shell) {
    // The handlers hold a raw pointer to the app, so the app must outlive them, while the
    // shared_ptr copy in each handler keeps the shell alive.
    Ostrel::OApp* store = &app;
    for (const auto& tab : shell->tabs) {
        app.on_click(shell->sidebar + "/" + tab.first,
                     [store, shell, name = tab.first] { select_tab(*store, *shell, name); });
    }
}

// Forwards to the overload that filters the shell's file_editors.
std::vector<std::shared_ptr<FileEditor>> unsaved_editors(const Ostrel::OApp& app,
                                                         const Shell& shell) {
    return unsaved_editors(app, shell.file_editors);
}

}  // namespace Scribenta
