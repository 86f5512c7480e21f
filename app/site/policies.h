#pragma once

// The Policies panel: one policy page of the site at a time, picked in the
// item combo, with its entry's name, title and file in the meta form and its
// Markdown file in a file editor.

#include <cstddef>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/set_items.h"
#include "app/site/site_panels.h"

namespace Ostrel {
class OApp;
}

namespace Scribenta {

inline constexpr const char* kAddPolicyDialog = "App/Add Policy Dialog";

// Which policy the panel shows. A different configuration resets the index.
struct SetSelection {
    std::size_t index = 0;
    std::size_t count = 0;
    std::string owner_path;
};

// The derivation flags of the Add Policy dialog.
struct AddSetState {
    bool slug_edited = false;
    bool file_edited = false;
};

// Everything the policy handlers share.
struct PoliciesState {
    SetSelection selection;
    std::shared_ptr<FileEditor> editor;
};

// "/policies/" + index + "/" + key
std::string policy_pointer(std::size_t index, const std::string& key);

// The absolute, lexically normal path of a policy file named relative to the
// site folder (leading "/" ignored); "" for an empty name or when no
// configuration is open. The file need not exist.
std::string resolve_policy_path(const std::string& config_path, const std::string& file);

// render_policies: the combo, the meta form and the file editor for the
// selected policy. Unsaved text stays in the editor with its file
// (show_file): when a policy names that file the form shows that policy,
// and when none does (the policy was renamed, removed elsewhere, or was the
// last) the editor stays on screen with it, its status naming the file.
struct RenderPolicies {
    Ostrel::OApp* app = nullptr;
    std::shared_ptr<const EditState> edits;
    std::shared_ptr<PoliciesState> state;
    std::string panel;
    void operator()(const nlohmann::ordered_json& doc) const;
};

// on_switch_set_item: shows another policy, after "Discard changes?" when
// the editor holds unsaved text.
struct SwitchSetItem {
    SitePanelsContext panels;
    std::shared_ptr<PoliciesState> state;
    std::string combo_path;
    std::string noun;  // the items, as the question names them
    void operator()(const std::string& value) const;
};

// on_policy_field_edited, bound to "name", "title" or "file". A file path is
// queued and shown without blanks around it; one that would point the
// editor at another file while it holds unsaved text asks first
// (change_path_or_ask).
struct PolicyFieldEdited {
    SitePanelsContext panels;
    std::shared_ptr<PoliciesState> state;
    std::string key;
    void operator()(const std::string& text) const;
};

// on_remove_policy and its confirmation. When the editor holds unsaved text
// for the policy's file, the question says so and Remove drops it; text
// typed for any other file stays. A removal that can't be written (the
// configuration is not valid JSON, the file can't be written) changes
// nothing, the text included, and says why under "Couldn't Remove Policy".
struct RemovePolicy {
    SitePanelsContext panels;
    std::shared_ptr<PoliciesState> state;
    void operator()() const;
};
struct RemovePolicyConfirmed {
    SitePanelsContext panels;
    std::shared_ptr<PoliciesState> state;
    std::size_t index = 0;
    std::uint64_t drawn = 0;  // the form's drawing the policy was chosen in
    void operator()(DiscardAnswer answer) const;
};

// wire_set_editor: registers on_switch_set_item on the item combo.
void wire_set_editor(const SitePanelsContext& panels, const std::string& combo_path,
                     const std::shared_ptr<PoliciesState>& state, const std::string& noun);

// What wire_policies made.
struct PoliciesWiring {
    std::shared_ptr<PoliciesState> state;
    std::shared_ptr<AddSetState> dialog;
};

// Registers the panel's and the Add Policy dialog's handlers (the dialog
// hidden) and the site form's render_policies hook. `editor` is the window's
// policy file editor; when null one is made, wired and added to the site
// shell's file editors here.
PoliciesWiring wire_policies(const SitePanelsContext& panels, std::shared_ptr<FileEditor> editor);

}  // namespace Scribenta
