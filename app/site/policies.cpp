/*
 * Drives the Policies panel. RenderPolicies redraws the combo, the meta form and the file editor
 * from the configuration's "policies" array, and the handlers write back through the edit queue or
 * a list removal. Every handler shares one PoliciesState: the selection (index, count, owning
 * configuration) and the file editor. Switching, editing the file path and removing may wait on a
 * question about unsaved editor text, and their deferred actions first check that the policies
 * list is the one drawn when the user chose. wire_policies registers all of them and makes the
 * editor when none is given.
 */
#include "app/site/policies.h"

#include <charconv>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "app/fields.h"
#include "app/path_change.h"
#include "app/set_items.h"
#include "app/site/policy_dialog.h"
#include "config/json_file.h"
#include "config/list_remove.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

std::string member_text(const ordered_json& element, const char* key) {
    return element.is_object() ? json_text(element, key) : std::string();
}

// Falls back from the name to the slug to a 1-based position, so a third element with neither
// reads "Policy 3".
std::string option_label(const ordered_json& element, std::size_t index) {
    std::string label = member_text(element, "name");
    if (label.empty()) label = member_text(element, "slug");
    return label.empty() ? "Policy " + std::to_string(index + 1) : label;
}

// Reads the configuration from disk, not the drawn document, and matches the footer link by href:
// slug "privacy" matches "/privacy.html". Any read or shape failure answers false, so the question
// simply leaves out the footer note.
bool has_footer_link(const std::string& config_path, std::size_t index) {
    ordered_json doc;
    if (!parse_json_file(config_path, doc) || !doc.is_object()) return false;
    const auto policies = doc.find("policies");
    if (policies == doc.end() || !policies->is_array() || index >= policies->size()) return false;
    const std::string slug = member_text((*policies)[index], "slug");
    const auto links = doc.find("footer_links");
    if (slug.empty() || links == doc.end() || !links->is_array()) return false;
    const std::string href = "/" + slug + ".html";
    for (const ordered_json& link : *links)
        if (link.is_object() && link.contains("href") && link["href"] == href) return true;
    return false;
}

}  // namespace

std::string policy_pointer(std::size_t index, const std::string& key) {
    return "/policies/" + std::to_string(index) + "/" + key;
}

std::string resolve_policy_path(const std::string& config_path, const std::string& file) {
    // Leading slashes are skipped, so "/policies/a.md" and "policies/a.md" resolve alike inside
    // the site folder. A name made only of slashes, such as "//", gives "" just as an empty name
    // does.
    const std::size_t start = file.find_first_not_of('/');
    if (start == std::string::npos || config_path.empty()) return {};
    return (fs::path(config_path).parent_path() / file.substr(start)).lexically_normal().string();
}

void RenderPolicies::operator()(const ordered_json& doc) const {
    Ostrel::OApp& a = *app;
    SetSelection& selection = state->selection;
    const std::string& config = edits->config_path;
    // A different configuration starts at the first policy instead of carrying over an index from
    // another site.
    if (config != selection.owner_path) {
        selection.owner_path = config;
        selection.index = 0;
    }
    // Static, so the fallback reference outlives this call. A document without a "policies" array
    // renders as no policies.
    static const ordered_json kNone = ordered_json::array();
    const auto found = doc.is_object() ? doc.find("policies") : doc.end();
    const ordered_json& list =
        doc.is_object() && found != doc.end() && found->is_array() ? *found : kNone;
    selection.count = list.size();
    const auto file_of = [&](std::size_t i) {
        return resolve_policy_path(config, member_text(list[i], "file"));
    };
    // The editor's unsaved text decides first, so the form follows the policy whose file that text
    // was typed for. Then an index past the end, such as after a removal or the maximum set by
    // CreatePolicy, is clamped to the last policy, or to 0 when there are none.
    selection.index =
        item_holding_text(a, *state->editor, selection.index, selection.count, file_of);
    if (selection.index >= selection.count)
        selection.index = selection.count == 0 ? 0 : selection.count - 1;

    const std::string combo = panel + "/Selector Row/Item Combo";
    std::vector<Ostrel::ComboOption> options;
    for (std::size_t i = 0; i < list.size(); ++i)
        options.push_back({std::to_string(i), option_label(list[i], i)});
    a.set_options(combo, std::move(options));
    const bool any = selection.count > 0;
    if (any) a.select_option(combo, std::to_string(selection.index));

    // The meta form and the Remove button appear only while there is a policy to show or remove.
    for (const char* node : {"/Meta Form", "/Selector Row/Remove Button"})
        a.set_visible(panel + node, any);

    // A copy rather than a reference, because an empty list has no element to point at; the empty
    // object yields empty fields.
    const ordered_json current = any ? list[selection.index] : ordered_json::object();
    set_field_text(a, panel + "/Meta Form/Name Field", member_text(current, "name"));
    set_field_text(a, panel + "/Meta Form/Title Field", member_text(current, "title"));
    const std::string file = member_text(current, "file");
    set_field_text(a, panel + "/Meta Form/File Field", file);

    // With no policy, show_file gets an empty path.
    show_file(a, *state->editor, any ? file_of(selection.index) : std::string(),
              config_folder(config));
    show_item_editor(a, *state->editor, any, panel + "/File Status Bar", panel + "/File Editor");
}

namespace {

// Whether the policies the user chose among, by position, are still the
// ones in the file (see SelectSetItem).
std::function<bool()> policies_unchanged(const SitePanelsContext& panels) {
    // `drawn` is captured when the handler runs, so a later answer compares the list against the
    // drawing the user actually saw.
    return [flush = panels.flush_edits, drawn = panels.edits->drawn] {
        return flush.config_list_unchanged("/policies", drawn);
    };
}

}  // namespace

void SwitchSetItem::operator()(const std::string& value) const {
    std::size_t item = 0;
    const char* last = value.data() + value.size();
    // Only a whole unsigned number is accepted: "2" gives 2, while "", "2x" and "-1" are ignored.
    const auto [end, ec] = std::from_chars(value.data(), last, item);
    if (value.empty() || ec != std::errc() || end != last) return;
    SetSelection& selection = state->selection;
    // Reselecting the shown policy, or naming a position past the count, does nothing.
    if (item == selection.index || item >= selection.count) return;
    // The aliasing pointer shares ownership of the whole state while pointing at its index, so the
    // deferred select stays valid after this handler returns.
    const SelectSetItem select{panels.app,   std::shared_ptr<std::size_t>(state, &selection.index),
                               combo_path,   policies_unchanged(panels),
                               panels.shell, item};
    if (editor_is_dirty(*panels.app, *state->editor)) {
        // The combo is put back on the shown policy at once. It moves only if the user confirms
        // Discard and select runs.
        panels.app->select_option(combo_path, std::to_string(selection.index));
        panels.show_confirm(
            "Discard changes?",
            UnsavedQuestion{.editors = {state->editor},
                            .after = " unsaved changes. Switching " + noun + " will discard them."},
            "Discard", select);
        return;
    }
    select();
}

void PolicyFieldEdited::operator()(const std::string& typed) const {
    // No policy is shown, so there is no pointer to write to.
    if (state->selection.count == 0) return;
    const std::size_t index = state->selection.index;
    const std::string pointer = policy_pointer(index, key);
    const std::string& config = panels.edits->config_path;
    // Name and title, and every field while no configuration is open, are queued exactly as typed.
    if (key != "file" || config.empty()) {
        panels.queue_edit(pointer, typed);
        return;
    }
    // A file is named without blanks around it, as the Add Policy dialog
    // names it.
    const std::string text = trim(typed);
    const std::string next = resolve_policy_path(config, text);
    const std::string folder = config_folder(config);
    const auto unchanged = policies_unchanged(panels);
    // The last callback queues the trimmed path and points the editor at the new file. When
    // unsaved text would be left behind, this waits on a question, and the check callback must
    // still hold when the question is answered.
    change_path_or_ask(
        *panels.app, panels.show_confirm, {{state->editor, next}},
        panels.paths.policies + "/Meta Form/File Field",
        kept_field_text(*panels.edits, false, pointer), typed,
        [unchanged, edits = panels.edits, state = state, config, index] {
            // The check that tells the user comes first: a redraw behind the
            // question, the one thing that moves the shown policy, is said.
            return unchanged() && edits->config_path == config && state->selection.index == index;
        },
        [app = panels.app, queue = panels.queue_edit, state = state, pointer, text, next, folder] {
            queue(pointer, text);
            show_file(*app, *state->editor, next, folder);
        });
}

void RemovePolicy::operator()() const {
    const std::string& config = panels.edits->config_path;
    const std::size_t index = state->selection.index;
    // Without a configuration or a policy there is nothing to remove.
    if (config.empty() || state->selection.count == 0) return;
    // The label comes from the Name field as shown, so the question uses an edited name even if it
    // is not yet saved.
    std::string label = trim(panels.app->value(panels.paths.policies + "/Meta Form/Name Field"));
    if (label.empty()) label = "this policy";
    const std::string message = "Remove policy '" + label + "' from this site?" +
                                (has_footer_link(config, index)
                                     ? " Its footer link goes too; the Markdown file stays on disk."
                                     : " The Markdown file stays on disk.");
    panels.show_confirm(
        "Remove Policy", removal_question(*panels.app, state->editor, message), "Remove",
        RemovePolicyConfirmed{panels.for_pending_action(), state, index, panels.edits->drawn});
}

void RemovePolicyConfirmed::operator()(DiscardAnswer answer) const {
    // If a redraw changed the policies list after the question, the captured index may name
    // another policy, so the answer is ignored.
    if (!panels.flush_edits.config_list_unchanged("/policies", drawn)) return;
    // Nothing removed: the text the question named stays too, and the user
    // hears why, not silence.
    const bool removed = panels.removed(
        "Couldn't Remove Policy", "policy",
        [this](const auto& config, auto* error) { return remove_policy(config, index, error); });
    if (!removed) return;
    drop_unsaved_text(*panels.app, std::move(answer));
    // Stepping back one shows the policy before the removed one. Removing the first keeps index 0,
    // which is now the new first.
    if (state->selection.index > 0) --state->selection.index;
    if (panels.shell->reload) panels.shell->reload();
}

void wire_set_editor(const SitePanelsContext& panels, const std::string& combo_path,
                     const std::shared_ptr<PoliciesState>& state, const std::string& noun) {
    panels.app->on_select(combo_path, SwitchSetItem{panels, state, combo_path, noun});
}

PoliciesWiring wire_policies(const SitePanelsContext& panels, std::shared_ptr<FileEditor> editor) {
    Ostrel::OApp& app = *panels.app;
    const std::string& panel = panels.paths.policies;
    if (!editor) {
        editor = make_file_editor(panel + "/File Status Bar", panel + "/File Editor",
                                  "Policy file not found", "Policies editor");
        wire_file_editor(app, editor, panels.show_confirm, panels.show_message);
        panels.shell->file_editors.push_back(editor);
    }
    PoliciesWiring wiring{std::make_shared<PoliciesState>(), std::make_shared<AddSetState>()};
    wiring.state->editor = editor;
    // The state holds the editor, so the hook holds the state weakly.
    editor->on_release = ItemEditorLayout{
        &app, editor,
        std::shared_ptr<const std::size_t>(wiring.state, &wiring.state->selection.count),
        panel + "/File Status Bar", panel + "/File Editor"};

    // Each meta form field writes its own key of the selected policy through PolicyFieldEdited.
    static const std::pair<const char*, const char*> fields[] = {
        {"/Meta Form/Name Field", "name"},
        {"/Meta Form/Title Field", "title"},
        {"/Meta Form/File Field", "file"},
    };
    for (const auto& [field, key] : fields)
        app.on_change(panel + field, PolicyFieldEdited{panels, wiring.state, key});
    // The site form calls this hook with the configuration document on each redraw to fill the
    // panel.
    panels.hooks->render_policies = RenderPolicies{&app, panels.edits, wiring.state, panel};
    wire_set_editor(panels, panel + "/Selector Row/Item Combo", wiring.state, "policies");
    app.on_click(panel + "/Selector Row/Add Button", OpenAddPolicyDialog{panels, wiring.dialog});
    wire_add_policy_dialog(panels, wiring.state, wiring.dialog);
    app.on_click(panel + "/Selector Row/Remove Button", RemovePolicy{panels, wiring.state});
    return wiring;
}

}  // namespace Scribenta
