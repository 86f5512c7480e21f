#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <string>

#include "app/edit_queue.h"
#include "app/file_editor.h"
#include "app/shell.h"
#include "app/text_keep.h"

namespace Scribenta {

// select_set_item: shows item `item` of a set editor (policies, topics):
// writes pending edits, stores the index, selects the combo option (values
// are decimal positions) and runs the shell's reload, which renders the item.
// `index` is the set editor's selected-index cell, usually an aliasing
// pointer into its selection record.
struct SelectSetItem {
    Ostrel::OApp* app = nullptr;
    std::shared_ptr<std::size_t> index;
    std::string combo_path;
    FlushEdits flush_edits;
    std::shared_ptr<Shell> shell;
    std::size_t item = 0;
    // The form's keep flag, when other editors of the form keep their
    // unsaved text across this redraw; null for a plain reload.
    std::shared_ptr<UnsavedTextKeep> keep = nullptr;
    void operator()() const;
};

// A set editor's shown item while its file editor shows none.
inline constexpr std::size_t kNoItemShown = std::numeric_limits<std::size_t>::max();

// The shown item at a redraw of a set editor's list, for
// redraw_item_editor.
struct ItemRedraw {
    std::size_t index = 0;  // the item shown now
    bool any = false;       // whether the set has items
    bool keeps = false;     // a redraw that keeps unsaved text
    bool follow = false;    // after another program moved the items
};

// redraw_item_editor: loads `path`, the shown item's file (empty without
// items), into the set editor's file editor. Unsaved text stays, with the
// file it was typed into, on a redraw that keeps text while the editor
// still shows the item it was loaded for (`shown`), or another program
// moved the items, or none is left; only an item removed here (`shown` is
// kNoItemShown) takes its text along. Kept text stays on screen, with its
// Save, after the last item went. `shown` becomes the item shown,
// kNoItemShown once the editor is hidden.
void redraw_item_editor(Ostrel::OApp& app, FileEditor& editor, const std::string& path,
                        const ItemRedraw& redraw, std::size_t& shown,
                        const std::string& status_bar_node, const std::string& editor_node);

}  // namespace Scribenta
