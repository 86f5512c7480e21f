#pragma once

// The window's one message dialog and one confirmation dialog, and the
// dismissal shared by every dialog's Exit and Cancel buttons.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/discard_answer.h"

namespace Ostrel {
class OApp;
}

namespace Scribenta {

inline constexpr const char* kMessageDialog = "App/Message Dialog";
inline constexpr const char* kConfirmDialog = "App/Confirm Dialog";

// What a shown confirmation runs on Confirm, with the editors whose unsaved
// text its question named; made and read only by the dialogs themselves.
struct PendingQuestion;
using PendingAction = std::shared_ptr<PendingQuestion>;

// The words of a question about unsaved text, in parts. ShowConfirm makes
// the clause naming the holders of the text, such as "The README editor
// and the License editor have", from `others` (holders that are no file
// editor, such as "Text view", named first) and `editors`, and the
// sentence from `before`, a blank when `before` is not empty, the clause
// and `after`; with nothing to name it is `before` alone. The editors so
// named are the ones whose text the answer may drop, so the words and the
// drop cannot differ. A question asked in an editor's own dialog may name
// it by `subject` (such as "This section's content") in place of "The" and
// the names.
struct UnsavedQuestion {
    std::string before = {};
    std::string subject = {};
    std::vector<std::string> others = {};
    std::vector<std::shared_ptr<FileEditor>> editors = {};
    std::string after = {};  // the clause's tail, such as " unsaved changes. Discard them?"
};

// Hides its dialog. Serves as on_dialog_dismiss (registered on a dialog's
// Exit and Cancel or OK buttons) and as hide_dialog (called by handlers).
struct DialogDismiss {
    Ostrel::OApp* app = nullptr;
    std::string dialog;
    void operator()() const;
};

// Fills and shows the message dialog; a second message replaces the first.
struct ShowMessage {
    Ostrel::OApp* app = nullptr;
    std::string dialog = kMessageDialog;
    void operator()(const std::string& title, const std::string& text) const;
};

// Fills and shows the confirmation dialog and stores `action`, dropping an
// action that was never confirmed. A question about editors' unsaved text
// gives its words as an UnsavedQuestion: its action gets the DiscardAnswer
// that may drop the text of the editors those words name, and only theirs.
struct ShowConfirm {
    Ostrel::OApp* app = nullptr;
    PendingAction pending;
    std::string dialog = kConfirmDialog;
    void operator()(const std::string& title, const std::string& text,
                    const std::string& confirm_label, std::function<void()> action) const;
    void operator()(const std::string& title, const UnsavedQuestion& words,
                    const std::string& confirm_label,
                    std::function<void(DiscardAnswer)> action) const;
};

// Exit and Cancel of the confirmation dialog: drops the action and hides it.
struct ConfirmDialogClose {
    Ostrel::OApp* app = nullptr;
    PendingAction pending;
    std::string dialog = kConfirmDialog;
    void operator()() const;
};

// Confirm: hides the dialog and empties the holder before running the action
// once, so the action may show another message or confirmation. Only this
// makes a DiscardAnswer, for the editors the pending question named.
struct ConfirmDialogAccept {
    Ostrel::OApp* app = nullptr;
    PendingAction pending;
    std::string dialog = kConfirmDialog;
    void operator()() const;
};

// Registers copies of one DialogDismiss on the given buttons (paths below
// the dialog, such as "/Titlebar/Exit Button") and returns it.
DialogDismiss wire_dialog_dismiss(Ostrel::OApp& app, const std::string& dialog,
                                  std::initializer_list<const char*> buttons);

// Registers the message dialog's Exit and OK buttons; returns show_message.
ShowMessage wire_message_dialog(Ostrel::OApp& app);

// Creates the pending action and registers the confirmation dialog's Exit,
// Cancel and Confirm buttons; returns show_confirm.
ShowConfirm wire_confirm_dialog(Ostrel::OApp& app);

}  // namespace Scribenta
