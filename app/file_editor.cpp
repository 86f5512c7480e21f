#include "app/file_editor.h"

#include <filesystem>

#include "app/changed_elsewhere.h"
#include "app/fields.h"
#include "app/save_failure.h"
#include "app/text_file.h"
#include "app/utf8_text.h"
#include "config/safe_write.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

namespace {

// Reads `path` into the editor, replacing whatever it held. Reached only
// while the editor holds no unsaved text, or for a drop that was answered.
void load(Ostrel::OApp& app, FileEditor& editor, const std::string& path) {
    editor.path = path;
    std::string content;
    const bool loaded = read_text_file(path, content);
    editor.loaded = loaded;
    editor.not_text = loaded && !is_utf8(content);
    editor.saved_bytes = std::move(content);
    set_field_text(app, editor.text_key, editor.saved_bytes);
    const bool locked = !loaded || editor.not_text;
    if (locked != editor.locked) {
        app.toggle_state(editor.text_key, "Locked");
        editor.locked = locked;
    }
    refresh_editor_status(app, editor);
}

// After kept text was saved: the editor shows the file the form names
// again.
void release(Ostrel::OApp& app, FileEditor& editor) {
    if (editor.path == editor.named) {
        refresh_editor_status(app, editor);
        return;
    }
    load(app, editor, editor.named);
    if (editor.on_release) editor.on_release();
}

// The file a kept text belongs to, as the status names it: below the
// configuration's folder relative to it, anywhere else in full.
std::string file_label(const FileEditor& editor) {
    if (editor.folder.empty()) return editor.path;
    const std::filesystem::path relative =
        std::filesystem::path(editor.path).lexically_relative(editor.folder);
    const std::string text = relative.generic_string();
    if (text.empty() || text.rfind("..", 0) == 0) return editor.path;
    return text;
}

}  // namespace

std::shared_ptr<FileEditor> make_file_editor(const std::string& status_bar,
                                             const std::string& text_key,
                                             const std::string& not_found_message,
                                             const std::string& name) {
    auto editor = std::make_shared<FileEditor>();
    editor->status_key = status_bar + "/Status Message";
    editor->wrap_key = status_bar + "/Wrap Checkbox";
    editor->save_key = status_bar + "/Save Button";
    editor->text_key = text_key;
    editor->not_found_message = not_found_message;
    editor->name = name;
    return editor;
}

void wire_file_editor(Ostrel::OApp& app, const std::shared_ptr<FileEditor>& editor,
                      const ShowConfirm& ask, const ShowMessage& tell) {
    app.toggle_state(editor->save_key, "Disabled");
    app.set_checked(editor->wrap_key, true);
    Ostrel::OApp* store = &app;
    // Typing only changes the status: a kept text typed back to its file's
    // stays on that file, so Undo and Redo still have it.
    app.on_change(editor->text_key,
                  [store, weak = std::weak_ptr<FileEditor>(editor)](const std::string&) {
                      if (const auto held = weak.lock()) refresh_editor_status(*store, *held);
                  });
    app.on_click(editor->wrap_key, [store, editor] { on_wrap_toggled(*store, *editor); });
    app.on_click(editor->save_key, FileEditorSave{store, editor, ask, tell});
}

void show_file(Ostrel::OApp& app, FileEditor& editor, const std::string& path,
               const std::string& folder) {
    const bool kept = editor.path != editor.named;
    editor.named = path;
    editor.folder = folder;
    if (editor_is_dirty(app, editor)) {
        refresh_editor_status(app, editor);
        return;
    }
    load(app, editor, path);
    // A kept text typed back to its file's gives way now.
    if (kept && editor.on_release) editor.on_release();
}

void drop_unsaved_text(Ostrel::OApp& app, DiscardAnswer&& answer) {
    for (const auto& editor : std::move(answer).take()) {
        if (!editor_is_dirty(app, *editor)) continue;
        load(app, *editor, editor->named);
        if (editor->on_release) editor->on_release();
    }
}

bool editor_is_dirty(const Ostrel::OApp& app, const FileEditor& editor) {
    return editor.loaded && !editor.not_text && app.value(editor.text_key) != editor.saved_bytes;
}

std::vector<std::shared_ptr<FileEditor>> unsaved_editors(
    const Ostrel::OApp& app, const std::vector<std::shared_ptr<FileEditor>>& editors) {
    std::vector<std::shared_ptr<FileEditor>> unsaved;
    for (const auto& editor : editors) {
        if (editor && editor_is_dirty(app, *editor)) unsaved.push_back(editor);
    }
    return unsaved;
}

std::vector<std::string> editor_names(const std::vector<std::shared_ptr<FileEditor>>& editors) {
    std::vector<std::string> names;
    for (const auto& editor : editors) names.push_back(editor->name);
    return names;
}

void refresh_editor_status(Ostrel::OApp& app, FileEditor& editor) {
    if (editor.not_text) {
        app.texts[editor.status_key] = kNotTextStatus;
        set_save_disabled(app, editor, true);
    } else if (editor.loaded) {
        const bool clean = app.value(editor.text_key) == editor.saved_bytes;
        std::string status;
        if (editor.path != editor.named) {
            status =
                (clean ? "No unsaved changes to " : "Unsaved changes to ") + file_label(editor);
        } else if (!clean) {
            status = "Unsaved changes";
        }
        app.texts[editor.status_key] = status;
        set_save_disabled(app, editor, clean);
    } else {
        app.texts[editor.status_key] = editor.path.empty() ? "" : editor.not_found_message;
        set_save_disabled(app, editor, true);
    }
}

void set_save_disabled(Ostrel::OApp& app, FileEditor& editor, bool disabled) {
    if (disabled == editor.save_disabled) return;
    app.toggle_state(editor.save_key, "Disabled");
    editor.save_disabled = disabled;
}

void on_wrap_toggled(Ostrel::OApp& app, FileEditor& editor) {
    app.toggle_state(editor.text_key, "NoWrap");
}

namespace {

// Whether Save writes anything: a text file was loaded, Save is enabled
// and the editor shows a file.
bool savable(const FileEditor& editor) {
    return editor.loaded && !editor.not_text && !editor.save_disabled && !editor.path.empty();
}

}  // namespace

bool on_file_editor_save(Ostrel::OApp& app, FileEditor& editor, std::string* error) {
    if (!savable(editor)) return true;
    std::string bytes = app.value(editor.text_key);
    if (!safe_write_file(editor.path, bytes, error)) return false;
    editor.saved_bytes = std::move(bytes);
    release(app, editor);
    return true;
}

void FileEditorSave::operator()() const {
    if (!savable(*editor)) return;
    const std::string path = editor->path;
    // The answer holds the editor weakly: the dialog holds the answer, and
    // an unanswered question keeps nothing alive.
    write_or_ask(ask, path, editor->saved_bytes, app->value(editor->text_key),
                 [store = app, weak = std::weak_ptr<FileEditor>(editor), tell = tell, path] {
                     const auto held = weak.lock();
                     // Replace writes the file it was asked about, or nothing.
                     if (!held || held->path != path || !savable(*held)) return;
                     std::string error;
                     if (on_file_editor_save(*store, *held, &error)) {
                         if (held->on_saved) held->on_saved(path);
                         return;
                     }
                     if (tell.app == nullptr) return;
                     tell(kSaveFailedTitle, save_failure(path, write_reason(path, error)));
                 });
}

void reload_same_file(Ostrel::OApp& app, const FileEditor& saver, const std::string& path,
                      const std::vector<std::weak_ptr<FileEditor>>& editors) {
    for (const auto& weak : editors) {
        const auto editor = weak.lock();
        if (!editor || editor.get() == &saver || editor->path.empty()) continue;
        if (editor_is_dirty(app, *editor)) continue;
        std::error_code ec;
        if (!std::filesystem::equivalent(editor->path, path, ec)) continue;
        // As the form would show it: a clean text typed back to a file the
        // form no longer names gives way too.
        show_file(app, *editor, editor->named, editor->folder);
    }
}

void follow_saves(Ostrel::OApp& app, const std::vector<std::shared_ptr<FileEditor>>& editors) {
    const std::vector<std::weak_ptr<FileEditor>> all(editors.begin(), editors.end());
    Ostrel::OApp* store = &app;
    for (const auto& editor : editors) {
        editor->on_saved = [store, all,
                            saver = std::weak_ptr<FileEditor>(editor)](const std::string& path) {
            if (const auto held = saver.lock()) reload_same_file(*store, *held, path, all);
        };
    }
}

}  // namespace Scribenta
