/*
 * Switches a configurator between its form view and its text view, and handles typing and Save in
 * the text view. EditState holds the shown configuration's path and the file text the view is
 * compared with; the Shell holds the mode, its panels, the status and the reload callback. Save
 * checks the JSON, goes through write_or_ask, then writes and either reloads or adopts the text as
 * the new reference. A switch that would lose unsaved text asks first, and a switch reloads the
 * forms while a configuration is shown.
 */
#include "app/text_view.h"

#include "app/changed_elsewhere.h"
#include "app/fields.h"
#include "app/file_editor.h"
#include "app/json_status.h"
#include "app/save_failure.h"
#include "app/shell_status.h"
#include "config/safe_write.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

std::string view_bar_tab_path(const Shell& shell, const std::string& mode) {
    return shell.base + "/View Bar/" + (mode == "text" ? "Text View Tab" : "Editor View Tab");
}

void set_view_mode(Ostrel::OApp& app, Shell& shell, const std::string& mode) {
    if (mode == shell.view_mode) return;
    // On the first call view_mode is empty, so only the new tab is toggled; after that the old tab
    // is toggled off, so one tab stays "Active".
    if (!shell.view_mode.empty())
        app.toggle_state(view_bar_tab_path(shell, shell.view_mode), "Active");
    app.toggle_state(view_bar_tab_path(shell, mode), "Active");
    shell.view_mode = mode;
    app.set_visible(shell.editor_panel, mode == "editor");
    app.set_visible(shell.text_panel, mode == "text");
}

void show_config_text(Ostrel::OApp& app, const Shell& shell, const std::string& text) {
    set_field_text(app, shell.text_editor, text);
}

bool text_view_modified(const Ostrel::OApp& app, const EditState& edits, const Shell& shell) {
    return !edits.config_path.empty() && app.value(shell.text_editor) != edits.text;
}

void TextViewChanged::operator()(const std::string& text) const {
    if (edits->config_path.empty()) return;
    // Text typed back to the file's text returns to "Clean" without a JSON check.
    if (text == edits->text) {
        set_shell_status(*app, *shell, "Clean", "");
        return;
    }
    // The view's value is what Save writes: a line nobody typed in keeps
    // its bytes, even bytes the view shows as U+FFFD, which are no JSON.
    std::string status;
    if (check_json_text(text, status)) {
        set_shell_status(*app, *shell, "Unsaved", "Unsaved changes");
    } else {
        set_shell_status(*app, *shell, "Invalid", status);
    }
}

bool TextViewSave::savable_text(std::string& text) const {
    if (shell->save_disabled || edits->config_path.empty()) return false;
    text = app->value(shell->text_editor);
    std::string status;
    return check_json_text(text, status);
}

void TextViewSave::operator()() const {
    std::string text;
    if (!savable_text(text)) return;
    // The path is copied so the Replace answer can tell whether the same configuration is still
    // shown when it arrives.
    const std::string path = edits->config_path;
    // The dialog holds the answer, so the answer holds the shell only
    // weakly: the shell's handlers reach the dialog, and the two would keep
    // each other alive.
    write_or_ask(ask, path, edits->text, text,
                 [app = app, edits = edits, weak = std::weak_ptr<Shell>(shell), tell = tell, path] {
                     const std::shared_ptr<Shell> shown = weak.lock();
                     // Replace writes the configuration it was asked about, or nothing.
                     if (shown && edits->config_path == path)
                         TextViewSave{app, edits, shown, {}, tell}.write();
                 });
}

void TextViewSave::write() const {
    std::string text;
    if (!savable_text(text)) return;
    std::string error;
    if (!safe_write_file(edits->config_path, text, &error)) {
        // The reference text is left as it was, so the view still counts as modified.
        set_shell_status(*app, *shell, "Unsaved", "Unsaved changes");
        if (tell.app != nullptr) {
            tell(kSaveFailedTitle,
                 save_failure(edits->config_path, write_reason(edits->config_path, error)));
        }
        return;
    }
    if (shell->reload) {
        shell->reload();
    } else {
        // With no reload, the written text becomes the reference, so later typing is compared with
        // it.
        edits->text = text;
        set_shell_status(*app, *shell, "Clean", "");
    }
}

namespace {

void reload_if_shown(const EditState& edits, const Shell& shell) {
    if (!edits.config_path.empty() && shell.reload) shell.reload();
}

}  // namespace

void SwitchView::operator()(const std::string& mode) const {
    if (mode == shell->view_mode) return;
    // A copy goes into the question's callbacks, which may run after this call returns.
    const SwitchView self = *this;
    if (mode == "text") {
        // Going to the text view puts the file editors' unsaved text at risk; going to the editor
        // puts the text view's own at risk.
        const auto named = unsaved_editors(*app, *shell);
        if (!named.empty()) {
            show_confirm("Discard changes?",
                         UnsavedQuestion{.editors = named,
                                         .after = " unsaved changes. Switching views will "
                                                  "discard them."},
                         "Discard",
                         [self](DiscardAnswer answer) { self.switch_to_text_view(&answer); });
            return;
        }
        switch_to_text_view();
        return;
    }
    if (text_view_modified(*app, *edits, *shell)) {
        show_confirm(
            "Discard changes?",
            "The Text view has unsaved changes. Switching to the Editor will discard them.",
            "Discard", [self] { self.switch_to_editor_view(); });
        return;
    }
    switch_to_editor_view();
}

void SwitchView::switch_to_text_view(DiscardAnswer* answer) const {
    if (answer) drop_unsaved_text(*app, std::move(*answer));
    // Queued form edits are flushed before the reload, so the reload reads the file after that
    // flush.
    flush_edits();
    reload_if_shown(*edits, *shell);
    set_view_mode(*app, *shell, "text");
}

void SwitchView::switch_to_editor_view() const {
    reload_if_shown(*edits, *shell);
    set_view_mode(*app, *shell, "editor");
}

void wire_text_view(Ostrel::OApp& app, const std::shared_ptr<Shell>& shell,
                    const std::shared_ptr<EditState>& edits, const ShowConfirm& ask,
                    const ShowMessage& tell) {
    app.on_change(shell->text_editor, TextViewChanged{&app, edits, shell});
    app.on_click(shell->save_button, TextViewSave{&app, edits, shell, ask, tell});
}

void wire_view_bar(Ostrel::OApp& app, const SwitchView& switch_view) {
    const Shell& shell = *switch_view.shell;
    // Each handler holds its own copy of switch_view, and with it shared ownership of the
    // EditState and the Shell.
    app.on_click(view_bar_tab_path(shell, "editor"), [switch_view] { switch_view("editor"); });
    app.on_click(view_bar_tab_path(shell, "text"), [switch_view] { switch_view("text"); });
}

}  // namespace Scribenta
