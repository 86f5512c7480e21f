/*
 * Opens site and project configuration files as left tabs, switches between them and closes them.
 * open_config_file and open_site_project build an OpenConfig and hand it to open_config, which
 * either selects the tab already shown or goes through confirm_leave_unsaved to switch_to_config;
 * that reuses a stored entry with the same path or appends a new one with a fresh id.
 * show_open_config writes queued edits, copies the entry into the shared `shown` record and shows
 * the site or project shell. Deferred callbacks hold a weak pointer, so nothing runs once this
 * object is gone, and they look tabs up again by id.
 */
#include "app/open_configs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/file_editor.h"
#include "app/shell_status.h"
#include "app/text_view.h"
#include "config/config_paths.h"
#include "config/format_check.h"
#include "config/projects.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {
namespace fs = std::filesystem;

namespace {

// Member rows of the family tabs are named with this prefix followed by a decimal index, e.g.
// "member-3".
constexpr const char* kMemberPrefix = "member-";

// The decimal index of "member-<i>", or false for any other row id.
bool member_index(const std::string& row, std::size_t& index) {
    const std::string prefix = kMemberPrefix;
    // The `<=` rejects the bare prefix, so at least one character must follow: "member-" gives
    // false.
    if (row.size() <= prefix.size() || row.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string digits = row.substr(prefix.size());
    // At most nine digits keep the value below 10^9, which fits unsigned long, and with every
    // character a digit stoul can throw neither out_of_range nor invalid_argument. "member-12"
    // gives 12, "member-0012" also 12, "member-1a" false.
    if (digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    index = static_cast<std::size_t>(std::stoul(digits));
    return true;
}

}  // namespace

// A tab id "config-3" becomes the window tab key ".../Left Tabs/config-3".
std::string OpenConfigs::tab_key(const std::string& id) const {
    return std::string(kLeftTabs) + "/" + id;
}

// The returned pointer points into `open`, so any push_back or erase on `open` invalidates it;
// callers use it at once.
OpenConfig* OpenConfigs::find_open(const std::string& id) {
    for (OpenConfig& config : open) {
        if (config.id == id) return &config;
    }
    return nullptr;
}

void OpenConfigs::open_config_file(const std::string& path) {
    // Every later step, and the path comparisons in open_config and switch_to_config, use this
    // identity rather than the path as given.
    const std::string identity = config_identity(path);
    const ConfigKind kind = classify_config_file(identity);
    if (kind != ConfigKind::Site && kind != ConfigKind::Project) {
        show_message("Unsupported Config", "This file isn't a site or project configuration.");
        return;
    }
    std::string error;
    // On failure the message is the file name, the error and a period, e.g. "site.json " + error +
    // ".".
    if (!check_file_format(identity, &error)) {
        show_message("Unsupported Config",
                     fs::path(identity).filename().string() + " " + error + ".");
        return;
    }
    OpenConfig config;
    config.path = identity;
    config.kind = kind == ConfigKind::Site ? kSiteConfig : kProjectConfig;
    config.name = config_display_name(identity, config.kind == kProjectConfig);
    if (config.kind == kProjectConfig) {
        // A project file opened by itself becomes a family of one member built from its own entry:
        // label from family_label, else the entry name, and logo resolved against the file's
        // folder.
        const ProjectEntry entry = read_project_entry(fs::path(), identity);
        MemberEntry member;
        member.config_path = identity;
        member.label = entry.family_label.empty() ? entry.name : entry.family_label;
        member.logo = resolve_site_path(fs::path(identity).parent_path(), entry.logo);
        member.tagline = entry.tagline;
        config.members.push_back(std::move(member));
        config.logo = flagged_or_first_value(config.members);
    } else {
        config.logo = site_logo_path(identity);
    }
    open_config(std::move(config));
}

void OpenConfigs::open_site_project(const std::string& config_path, const std::string& name,
                                    std::vector<MemberEntry> members) {
    // No members: nothing opens and nothing is said.
    if (members.empty()) return;
    OpenConfig config;
    config.path = config_identity(config_path);
    config.name = name.empty() ? "Project" : name;
    config.kind = kProjectConfig;
    config.members = std::move(members);
    config.logo = flagged_or_first_value(config.members);
    open_config(std::move(config));
}

void OpenConfigs::open_config(OpenConfig config) {
    // Only the shown configuration is compared here; one open in another tab goes through the
    // question and is matched in switch_to_config. The id check keeps the empty record of "nothing
    // shown" from matching.
    if (config.path == shown->path && !shown->id.empty()) {
        window_tabs->select(tab_key(shown->id));
        return;
    }
    std::weak_ptr<OpenConfigs> self = weak_from_this();
    confirm_leave_unsaved([self, config = std::move(config)] {
        if (auto configs = self.lock()) configs->switch_to_config(config);
    });
}

void OpenConfigs::switch_to_config(OpenConfig config) {
    // A tab with the same path is reused with its stored id, members and logo; the newly built
    // config is dropped.
    for (const OpenConfig& entry : open) {
        if (entry.path != config.path) continue;
        const OpenConfig stored = entry;  // the stored entry, not the newly read data
        show_open_config(stored);
        window_tabs->select(tab_key(stored.id));
        return;
    }
    // Ids come from a counter that only grows: with tab_counter 3 this tab is "config-3" and the
    // next "config-4".
    config.id = "config-" + std::to_string(tab_counter++);
    // Appended before refresh_left_tabs, so the new row is the last left tab.
    open.push_back(config);
    refresh_left_tabs();
    show_open_config(config);
    const std::string key = tab_key(config.id);
    window_tabs->add(key, kConfigPane, "Active");
    window_tabs->select(key);
}

void OpenConfigs::show_open_config(const OpenConfig& config) {
    // Queued edits are written while `shown` still describes the configuration being left.
    flush_edits();
    *shown = config;
    // Every kind but kSiteConfig uses the project shell, which is also stored as the current
    // shell.
    const bool project = config.kind != kSiteConfig;
    current->shell = project ? project_shell : site_shell;
    app->set_visible(site_shell->base, !project);
    app->set_visible(project_shell->base, project);
    if (project) {
        // Each hook is optional and called only when set; the project form opens on member 0.
        if (hooks.render_family_tabs) hooks.render_family_tabs(config);
        select_tab(*app, *project_shell, "Project Tab");
        set_view_mode(*app, *project_shell, "editor");
        if (hooks.render_project_form) hooks.render_project_form(config, 0);
    } else {
        select_tab(*app, *site_shell, "Website Tab");
        set_view_mode(*app, *site_shell, "editor");
        if (hooks.populate_site_form) hooks.populate_site_form(config);
    }
}

bool OpenConfigs::text_view_is_modified() const {
    // No live shell counts as unmodified.
    const auto shell = current->shell.lock();
    return shell && text_view_modified(*app, *edits, *shell);
}

UnsavedQuestion OpenConfigs::Unsaved::question(const std::string& after) const {
    UnsavedQuestion words{.editors = editors, .after = after};
    if (text_view) words.others = {"Text view"};
    return words;
}

OpenConfigs::Unsaved OpenConfigs::unsaved() const {
    Unsaved found;
    // While no configuration is shown nothing counts as unsaved, so leaving asks nothing.
    if (shown->kind == kNoConfig) return found;
    found.text_view = text_view_is_modified();
    if (const auto shell = current->shell.lock()) found.editors = unsaved_editors(*app, *shell);
    return found;
}

bool OpenConfigs::written_before_leaving() {
    // A second attempt with the edit generation unchanged since the refusal goes on, so a lasting
    // write failure can't keep the user.
    if (told_at.has_value() && *told_at == edits->generation) return true;
    if (flush_edits.flush_saved_all()) return true;
    // Remembering the generation lets the next attempt pass unless something is typed meanwhile.
    told_at = edits->generation;
    return false;
}

void OpenConfigs::confirm_leave_unsaved(std::function<void()> then) {
    // When queued edits can't be written, `then` is dropped.
    if (!written_before_leaving()) return;
    const Unsaved found = unsaved();
    // With nothing unsaved, `then` runs synchronously here.
    if (!found.any()) {
        then();
        return;
    }
    show_confirm("Discard changes?",
                 found.question(" unsaved changes. Leaving this configuration will discard them."),
                 "Discard", [app = app, then = std::move(then)](DiscardAnswer answer) {
                     // Discard drops the text the answer names, then continues.
                     drop_unsaved_text(*app, std::move(answer));
                     then();
                 });
}

bool OpenConfigs::confirm_close_window(std::function<void()> close) {
    // Unlike confirm_leave_unsaved, queued form edits aren't written first.
    const Unsaved found = unsaved();
    if (!found.any()) return true;
    show_confirm("Discard changes?",
                 found.question(" unsaved changes. Closing the window will discard them."),
                 "Discard", [close = std::move(close)](DiscardAnswer) { close(); });
    return false;
}

void OpenConfigs::refresh_left_tabs() {
    std::vector<Ostrel::ListEntry> rows;
    for (const OpenConfig& config : open) {
        Ostrel::ListEntry row{config.id, {{"title", config.name}}};
        // A family with two members gets "project-family", one member "project", a site "site".
        row.fields["icon"] = config.kind == kSiteConfig  ? "site"
                             : config.members.size() > 1 ? "project-family"
                                                         : "project";
        // The logo field is set only when there is a logo.
        if (!config.logo.empty()) row.fields["logo"] = config.logo;
        rows.push_back(std::move(row));
    }
    app->set_rows("leftTabs", std::move(rows));
}

void OpenConfigs::sync_config_tab() {
    if (shown->id.empty()) return;
    // For projects the logo follows the members, which may have changed, before both are copied to
    // the stored entry.
    if (shown->kind != kSiteConfig) shown->logo = flagged_or_first_value(shown->members);
    if (OpenConfig* entry = find_open(shown->id)) {
        entry->logo = shown->logo;
        entry->members = shown->members;
    }
    refresh_left_tabs();
}

// Closing the configuration on screen asks first when it holds unsaved text,
// like every other way of leaving it; closing any other tab asks nothing.
void OpenConfigs::close_config_tab(const std::string& id) {
    // An empty id or any tab other than the shown one closes without a question.
    if (id.empty() || id != shown->id) {
        close_now(id);
        return;
    }
    std::weak_ptr<OpenConfigs> self = weak_from_this();
    confirm_leave_unsaved([self, id] {
        if (auto configs = self.lock()) configs->close_now(id);
    });
}

void OpenConfigs::close_now(const std::string& id) {
    if (find_open(id) == nullptr) return;  // closed meanwhile
    // Closing the shown configuration writes its queued edits, clears the edit state, marks the
    // shell "Clean" and resets `shown` to none.
    if (id == shown->id) {
        flush_edits();
        clear_edit_state(*edits);
        if (const auto shell = current->shell.lock()) set_shell_status(*app, *shell, "Clean", "");
        *shown = OpenConfig();
    }
    // remove reports whether the tab was selected; only then does the App tab take the selection.
    const bool was_selected = window_tabs->remove(tab_key(id));
    open.erase(std::remove_if(open.begin(), open.end(),
                              [&](const OpenConfig& config) { return config.id == id; }),
               open.end());
    refresh_left_tabs();
    if (was_selected) window_tabs->select(kAppTab);
}

void OpenConfigs::on_config_tab_action(const std::string&, const std::string& row,
                                       const std::string& action) {
    if (action == "close") {
        close_config_tab(row);
        return;
    }
    if (action != "activate") return;
    // The shown configuration is only selected, without a question.
    if (row == shown->id) {
        window_tabs->select(tab_key(row));
        return;
    }
    // Unknown rows are ignored before anything is asked.
    if (find_open(row) == nullptr) return;
    // The entry is looked up again when the user has confirmed: a tab closed
    // in the meantime is not shown.
    std::weak_ptr<OpenConfigs> self = weak_from_this();
    confirm_leave_unsaved([self, row] {
        auto configs = self.lock();
        if (!configs) return;
        const OpenConfig* entry = configs->find_open(row);
        if (entry == nullptr) return;
        const OpenConfig copy = *entry;
        configs->show_open_config(copy);
        configs->window_tabs->select(configs->tab_key(row));
    });
}

void OpenConfigs::on_member_tab_action(const std::string&, const std::string& row,
                                       const std::string& action) {
    std::size_t index = 0;
    // Only "activate" on a row named "member-<i>" goes on; all other actions and ids are ignored.
    if (action != "activate" || !member_index(row, index)) return;
    // Indices past the shown members, or the member already current, change nothing.
    if (index >= shown->members.size()) return;
    if (hooks.current_member && index == hooks.current_member()) return;
    std::weak_ptr<OpenConfigs> self = weak_from_this();
    // The configuration as it is now is captured, so show_project_tab gets the state from the
    // click, not from after the answer.
    const OpenConfig config = *shown;
    confirm_leave_unsaved([self, config, index] {
        auto configs = self.lock();
        if (configs && configs->hooks.show_project_tab) {
            configs->hooks.show_project_tab(config, index);
        }
    });
}

void wire_open_configs(Ostrel::OApp& app, const std::shared_ptr<OpenConfigs>& configs) {
    // Each handler holds `configs` strongly, keeping it alive as long as the app keeps the
    // handler.
    app.on_row_action("leftTabs", [configs](const std::string& list, const std::string& row,
                                            const std::string& action) {
        configs->on_config_tab_action(list, row, action);
    });
    app.on_row_action("familyTabs", [configs](const std::string& list, const std::string& row,
                                              const std::string& action) {
        configs->on_member_tab_action(list, row, action);
    });
}

}  // namespace Scribenta
