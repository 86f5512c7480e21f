/*
 * Shared helpers for set editors such as policies and topics: switching the shown item, choosing
 * which item the form shows while the file editor keeps unsaved text, showing or hiding that
 * editor, and wording the Remove question.
 */
#include "app/set_items.h"

#include <utility>

#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

void SelectSetItem::select(DiscardAnswer* answer) const {
    // When the set changed on disk, this returns before the unsaved text is dropped or the index
    // touched.
    if (unchanged && !unchanged()) return;
    if (answer) drop_unsaved_text(*app, std::move(*answer));
    *index = item;
    app->select_option(combo_path, std::to_string(item));
    ReloadShell{shell}();
}

std::size_t item_holding_text(const Ostrel::OApp& app, const FileEditor& editor, std::size_t index,
                              std::size_t count,
                              const std::function<std::string(std::size_t)>& file_of) {
    if (!editor_is_dirty(app, editor)) return index;
    // Indices at or past count never match, so a stale index cannot call file_of out of range.
    const auto holds = [&](std::size_t i) { return i < count && file_of(i) == editor.path; };
    // The shown item is tried first, so when several items name the same file the form stays where
    // it is.
    if (holds(index)) return index;
    for (std::size_t i = 0; i < count; ++i) {
        if (holds(i)) return i;
    }
    return index;
}

void show_item_editor(Ostrel::OApp& app, const FileEditor& editor, bool any,
                      const std::string& status_bar, const std::string& editor_node) {
    const bool shown = any || editor_is_dirty(app, editor);
    app.set_visible(status_bar, shown);
    app.set_visible(editor_node, shown);
}

UnsavedQuestion removal_question(const Ostrel::OApp& app, const std::shared_ptr<FileEditor>& editor,
                                 std::string message) {
    UnsavedQuestion words{.before = std::move(message),
                          .after = " unsaved changes to its file, which will be discarded."};
    // Only when the editor is dirty and its path equals its named file is the editor listed;
    // otherwise no sentence about unsaved changes is added.
    if (editor_is_dirty(app, *editor) && editor->path == editor->named) words.editors = {editor};
    return words;
}

void ItemEditorLayout::operator()() const {
    const auto held = editor.lock();
    const auto items = count.lock();
    // A count that is gone reads as no items, so the editor stays shown only while it keeps
    // unsaved text.
    if (held) show_item_editor(*app, *held, items && *items > 0, status_bar, editor_node);
}

}  // namespace Scribenta
