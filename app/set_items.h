#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/discard_answer.h"
#include "app/edit_queue.h"
#include "app/file_editor.h"
#include "app/shell.h"

namespace Scribenta {

// select_set_item: shows item `item` of a set editor (policies, topics):
// writes pending edits, stores the index, selects the combo option (values
// are decimal positions) and runs the shell's reload, which renders the item.
// `index` is the set editor's selected-index cell, usually an aliasing
// pointer into its selection record.
//
// The item was chosen by its position on screen. `unchanged` writes pending
// edits and tells whether the set's list in the file is still the one the
// form shows; when another program changed it, it redraws the form and says
// so, and the switch does nothing, not even drop the unsaved text the
// question was about. Answered with Discard, the switch drops that text
// first.
struct SelectSetItem {
    Ostrel::OApp* app = nullptr;
    std::shared_ptr<std::size_t> index;
    std::string combo_path;
    std::function<bool()> unchanged;
    std::shared_ptr<Shell> shell;
    std::size_t item = 0;
    void operator()() const { select(nullptr); }
    void operator()(DiscardAnswer answer) const { select(&answer); }

private:
    void select(DiscardAnswer* answer) const;
};

// The item a set editor's form shows: `index`, unless the file editor holds
// unsaved text for the file of another item (`file_of` gives item i's
// file), which is shown instead, so the form names the file of the text
// below it whenever an item does.
std::size_t item_holding_text(const Ostrel::OApp& app, const FileEditor& editor, std::size_t index,
                              std::size_t count,
                              const std::function<std::string(std::size_t)>& file_of);

// A set editor's file editor and its status bar are shown while the set
// has items (`any`), or while the editor keeps unsaved text after its item
// went.
void show_item_editor(Ostrel::OApp& app, const FileEditor& editor, bool any,
                      const std::string& status_bar, const std::string& editor_node);

// The Remove question of a set's shown item, `message` first: when the file
// editor holds unsaved text for that item's file, a sentence names it as
// going too, and the answer may drop it. Text typed for any other file is
// not named, and so stays.
UnsavedQuestion removal_question(const Ostrel::OApp& app, const std::shared_ptr<FileEditor>& editor,
                                 std::string message);

// The on_release hook of a set editor's file editor: show_item_editor with
// the set's count as it stands. Both are held weakly, as the set's state
// holds the editor that holds this hook.
struct ItemEditorLayout {
    Ostrel::OApp* app = nullptr;
    std::weak_ptr<const FileEditor> editor;
    std::weak_ptr<const std::size_t> count;  // an aliasing pointer into the set's state
    std::string status_bar;
    std::string editor_node;
    void operator()() const;
};

}  // namespace Scribenta
