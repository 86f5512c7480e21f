/*
 * Decides whether a path field change can load file editors at once or must wait for "Discard
 * changes?", and recovers the text a queued field stands for. kept_field_text gives the value
 * change_path_or_ask shows back in the field while the question waits; the typed value is restored
 * only when Discard finds the change still applies.
 */
#include "app/path_change.h"

#include <utility>

#include "app/fields.h"
#include "config/json_file.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

std::string kept_field_text(const EditState& edits, bool source, const std::string& pointer) {
    // A value still queued for the pointer wins over the drawn document.
    const auto& pending = source ? edits.pending_source : edits.pending;
    if (const auto queued = pending.find(pointer); queued != pending.end()) return queued->second;
    const nlohmann::json& doc = source ? edits.shown_source : edits.shown;
    try {
        // The field's member by the form's own rules, in the object holding it.
        const nlohmann::json::json_pointer at(pointer);
        const nlohmann::json::json_pointer holder = at.parent_pointer();
        // For "/site/logo" the holder is "/site" and the member "logo"; an empty pointer or a
        // missing holder gives "".
        if (at.empty() || !doc.contains(holder)) return {};
        return json_text(doc.at(holder), at.back().c_str());
    } catch (const nlohmann::json::exception&) {
        return {};
    }
}

void change_path_or_ask(Ostrel::OApp& app, const ShowConfirm& ask,
                        const std::vector<RepointedEditor>& editors, const std::string& field,
                        const std::string& kept, const std::string& typed,
                        std::function<bool()> unchanged, std::function<void()> change) {
    std::vector<std::shared_ptr<FileEditor>> named;
    for (const RepointedEditor& each : editors) {
        // An editor is named only when its path would change and it holds unsaved text.
        if (each.next_path == each.editor->path || !editor_is_dirty(app, *each.editor)) continue;
        named.push_back(each.editor);
    }
    if (named.empty()) {
        change();
        return;
    }
    // While the question waits, the field shows the path the file keeps.
    set_field_text(app, field, kept);
    ask("Discard changes?",
        UnsavedQuestion{.editors = named,
                        .after = " unsaved changes. Changing the path will discard them."},
        "Discard",
        [store = &app, field, typed, unchanged = std::move(unchanged),
         change = std::move(change)](DiscardAnswer answer) {
            // Without `unchanged` the change is taken to still apply.
            if (unchanged && !unchanged()) return;
            // The change reads the field as the user left it (a create row
            // names the path typed), so the typed path is back first.
            set_field_text(*store, field, typed);
            drop_unsaved_text(*store, std::move(answer));
            change();
        });
}

}  // namespace Scribenta
