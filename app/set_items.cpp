#include "app/set_items.h"

#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

void SelectSetItem::operator()() const {
    flush_edits();
    *index = item;
    app->select_option(combo_path, std::to_string(item));
    ReloadKeepingText{shell, keep}();
}

void redraw_item_editor(Ostrel::OApp& app, FileEditor& editor, const std::string& path,
                        const ItemRedraw& redraw, std::size_t& shown,
                        const std::string& status_bar_node, const std::string& editor_node) {
    const bool same_item =
        shown != kNoItemShown && (shown == redraw.index || redraw.follow || !redraw.any);
    reload_file_editor(app, editor, path,
                       redraw.keeps && same_item ? UnsavedText::any_file : UnsavedText::drop);
    const bool holds = redraw.any || editor_is_dirty(app, editor);
    app.set_visible(status_bar_node, holds);
    app.set_visible(editor_node, holds);
    shown = holds ? redraw.index : kNoItemShown;
}

}  // namespace Scribenta
