#pragma once

// A file editor panel: an Editor node bound to one text file, with a status
// text, a Wrap check box and a Save button enabled only while the text
// differs from the file.
//
//   state     condition                  status             Save      "Locked"
//   no file   no path                    empty              disabled  set
//   missing   path not readable          not-found message  disabled  set
//   not text  loaded, not UTF-8          kNotTextStatus     disabled  set
//   clean     loaded, text unchanged     empty              disabled  clear
//   unsaved   loaded, text changed       "Unsaved changes"  enabled   clear
//
// The editor's value is the file's bytes: the Editor gives back every byte
// and line end nobody changed, and a typed break as the file's usual end,
// so Save writes the value as it is. A file that is not UTF-8 is shown
// read-only: a Save after typing would write U+FFFD where its bytes were.
//
// Unsaved text belongs to the file it was typed into. The form names a file
// for the editor (show_file); while the editor holds unsaved text it keeps
// that text and its file whatever the form names, and its status says which
// file the text belongs to when that is not the one named. Typing never
// changes the file shown: text typed back to its file's stays on that file
// (with Undo and Redo) until the next show_file. Unsaved text leaves only
// through Save, or through drop_unsaved_text with the answer to a question
// that named the editor (discard_answer.h); either way the editor then
// shows the named file.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs.h"

namespace Ostrel {
class OApp;
}

namespace Scribenta {

inline constexpr const char* kNotTextStatus = "Not UTF-8 text: shown read-only";

struct FileEditor {
    std::string status_key;  // status text node
    std::string wrap_key;    // Wrap check box
    std::string save_key;    // Save button
    std::string text_key;    // Editor holding the text
    std::string not_found_message;
    std::string name;         // as questions name it, such as "README editor"
    std::string path;         // the file shown; empty for none
    std::string saved_bytes;  // the file's bytes as last read or written
    bool loaded = false;
    bool not_text = false;      // loaded, but not UTF-8: shown read-only
    bool locked = false;        // "Locked" is on text_key
    bool save_disabled = true;  // "Disabled" is on save_key
    std::string named;          // the file the form names for the editor; empty for none
    std::string folder;         // the status names files relative to it
    // Runs once kept text was saved or dropped and the editor shows the
    // named file again, for owners whose layout depends on what it shows.
    std::function<void()> on_release;
    // Runs after each Save that wrote the file, with the path written
    // (follow_saves).
    std::function<void(const std::string&)> on_saved;
};

// An editor whose status, Wrap and Save nodes sit in one status bar:
// status_bar + "/Status Message", "/Wrap Checkbox" and "/Save Button".
std::shared_ptr<FileEditor> make_file_editor(const std::string& status_bar,
                                             const std::string& text_key,
                                             const std::string& not_found_message,
                                             const std::string& name);

// Puts "Disabled" on Save and "Checked" on Wrap, and registers the text
// change, Wrap and Save handlers (FileEditorSave, asking through `ask` and
// telling a failed write through `tell`). Called once per editor.
void wire_file_editor(Ostrel::OApp& app, const std::shared_ptr<FileEditor>& editor,
                      const ShowConfirm& ask, const ShowMessage& tell);

// The form names `path` (empty for none) for the editor: it shows that file
// unless it holds unsaved text, which it keeps with its own file. Only a
// regular file (links followed) read whole is loaded; a folder, device,
// pipe or unreadable file shows the not-found state. `folder` is where the
// status names a kept text's file from (the configuration's folder).
void show_file(Ostrel::OApp& app, FileEditor& editor, const std::string& path,
               const std::string& folder = {});

// The one way unsaved text goes unsaved: every editor the answered question
// named drops its text and shows the named file. Uses the answer up.
void drop_unsaved_text(Ostrel::OApp& app, DiscardAnswer&& answer);

bool editor_is_dirty(const Ostrel::OApp& app, const FileEditor& editor);

// The editors of `editors` that hold unsaved text, in order, and their names.
std::vector<std::shared_ptr<FileEditor>> unsaved_editors(
    const Ostrel::OApp& app, const std::vector<std::shared_ptr<FileEditor>>& editors);
std::vector<std::string> editor_names(const std::vector<std::shared_ptr<FileEditor>>& editors);

void refresh_editor_status(Ostrel::OApp& app, FileEditor& editor);
void set_save_disabled(Ostrel::OApp& app, FileEditor& editor, bool disabled);

void on_wrap_toggled(Ostrel::OApp& app, FileEditor& editor);

// Writes the editor's bytes through the safe whole-file write; then the
// editor shows the named file. A failed write changes nothing (the text,
// "Unsaved changes" and Save stay) and puts the reason in `error`.
bool on_file_editor_save(Ostrel::OApp& app, FileEditor& editor, std::string* error = nullptr);

// The Save button: on_file_editor_save, but when the file changed since
// this editor read or wrote it, whoever changed it, only after "Replace"
// (see changed_elsewhere.h). A write that fails says so under "Couldn't
// Save Changes", naming the file and the reason; one that succeeds runs
// the editor's on_saved.
struct FileEditorSave {
    Ostrel::OApp* app = nullptr;
    std::shared_ptr<FileEditor> editor;
    ShowConfirm ask;
    ShowMessage tell;
    void operator()() const;
};

// After `saver` wrote `path`: every other editor of `editors` that shows
// that same file (however its path is spelt) and holds no unsaved text
// shows its named file again, read anew (show_file). One with unsaved
// text keeps it; its own Save then asks.
void reload_same_file(Ostrel::OApp& app, const FileEditor& saver, const std::string& path,
                      const std::vector<std::weak_ptr<FileEditor>>& editors);

// Wires each editor's on_saved to reload_same_file over all of `editors`,
// so a Save in one shows in the others of its file. Holds them weakly.
void follow_saves(Ostrel::OApp& app, const std::vector<std::shared_ptr<FileEditor>>& editors);

}  // namespace Scribenta
