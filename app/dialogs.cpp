/*
 * Drives the window's single message dialog and single confirmation dialog. ShowConfirm,
 * ConfirmDialogClose and ConfirmDialogAccept share one PendingQuestion through a shared_ptr made
 * in wire_confirm_dialog. Showing a question overwrites it, Exit and Cancel empty it, and Confirm
 * takes it out and runs it. A question about unsaved text records each named editor with its path
 * at asking time. The DiscardAnswer built from that record can only drop text still held for those
 * same files.
 */
#include "app/dialogs.h"

#include <utility>

#include "app/file_editor.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

// The question waiting for its answer. The editors it named are kept with
// the files their text was typed for, so an answer never drops text typed
// since for another file.
struct PendingQuestion {
    std::vector<DiscardAnswer::Named> named;
    std::function<void(DiscardAnswer)> action;

    PendingQuestion() = default;
    PendingQuestion(const std::vector<std::shared_ptr<FileEditor>>& editors,
                    std::function<void(DiscardAnswer)> then)
        : action(std::move(then)) {
        // Each editor's current path is copied now, so DiscardAnswer::take can skip an editor that
        // has since moved to another file.
        for (const auto& editor : editors) named.push_back({editor, editor->path});
    }

    // Runs the action once, with the answer to this question.
    void answer() && {
        // The rvalue qualifier and the move hand `named` over once. A default-built question has
        // no action and does nothing.
        if (action) action(DiscardAnswer(std::move(named)));
    }
};

namespace {

void fill_dialog(Ostrel::OApp& app, const std::string& dialog, const std::string& title,
                 const std::string& text) {
    app.texts[dialog + "/Titlebar/Title"] = title;
    app.texts[dialog + "/Body/Message"] = text;
}

// The sentence of UnsavedQuestion: the clause names exactly the holders
// given.
std::string sentence(const UnsavedQuestion& words) {
    std::vector<std::string> names = words.others;
    for (const std::string& name : editor_names(words.editors)) names.push_back(name);
    if (names.empty()) return words.before;
    std::string clause = editors_that_have(names);
    // With a subject, the clause becomes, for example, "This section's content has" for one name
    // or "... have" for several. The names are still counted but not spelled out.
    if (!words.subject.empty()) clause = words.subject + (names.size() == 1 ? " has" : " have");
    // For example, before "Leave?", others {"Text view"}, no editors and after " unsaved changes."
    // give "Leave? The Text view has unsaved changes.".
    return words.before + (words.before.empty() ? "" : " ") + clause + words.after;
}

}  // namespace

void DialogDismiss::operator()() const {
    app->set_visible(dialog, false);
}

void ShowMessage::operator()(const std::string& title, const std::string& text) const {
    fill_dialog(*app, dialog, title, text);
    app->set_visible(dialog, true);
}

// The plain overload names no editors, so its DiscardAnswer is empty and is ignored.
void ShowConfirm::operator()(const std::string& title, const std::string& text,
                             const std::string& confirm_label, std::function<void()> action) const {
    (*this)(title, UnsavedQuestion{.before = text}, confirm_label,
            [action = std::move(action)](DiscardAnswer) {
                if (action) action();
            });
}

void ShowConfirm::operator()(const std::string& title, const UnsavedQuestion& words,
                             const std::string& confirm_label,
                             std::function<void(DiscardAnswer)> action) const {
    fill_dialog(*app, dialog, title, sentence(words));
    app->texts[dialog + "/Body/Actions/Confirm Button/Label"] = confirm_label;
    *pending = PendingQuestion(words.editors, std::move(action));
    app->set_visible(dialog, true);
}

// Emptying the pending question means a later Confirm runs nothing and the dropped action's answer
// is never made.
void ConfirmDialogClose::operator()() const {
    *pending = PendingQuestion{};
    app->set_visible(dialog, false);
}

void ConfirmDialogAccept::operator()() const {
    // The dialog is hidden and the pending question taken out before the action runs. An action
    // that shows a new question keeps it visible and pending, instead of having it hidden or wiped
    // afterwards.
    app->set_visible(dialog, false);
    PendingQuestion question = std::exchange(*pending, PendingQuestion{});
    std::move(question).answer();
}

DialogDismiss wire_dialog_dismiss(Ostrel::OApp& app, const std::string& dialog,
                                  std::initializer_list<const char*> buttons) {
    const DialogDismiss dismiss{&app, dialog};
    for (const char* button : buttons) app.on_click(dialog + button, dismiss);
    return dismiss;
}

ShowMessage wire_message_dialog(Ostrel::OApp& app) {
    wire_dialog_dismiss(app, kMessageDialog, {"/Titlebar/Exit Button", "/Body/OK Button"});
    return ShowMessage{&app};
}

// Close, Accept and the returned ShowConfirm all hold this one pending question.
ShowConfirm wire_confirm_dialog(Ostrel::OApp& app) {
    auto pending = std::make_shared<PendingQuestion>();
    const ConfirmDialogClose close{&app, pending};
    app.on_click(std::string(kConfirmDialog) + "/Titlebar/Exit Button", close);
    app.on_click(std::string(kConfirmDialog) + "/Body/Actions/Cancel Button", close);
    app.on_click(std::string(kConfirmDialog) + "/Body/Actions/Confirm Button",
                 ConfirmDialogAccept{&app, pending});
    return ShowConfirm{&app, pending};
}

}  // namespace Scribenta
