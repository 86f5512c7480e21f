/*
 * Fills the Projects panel's card list and orphan list from a site configuration, and handles
 * their row actions. render_project_lists reads the config each "projects" element references and
 * groups the entries by family, one card each. It records each row's target in CardTargets, then
 * lists project folders whose config the site does not reference. ProjectCardAction opens or
 * removes a card's projects through the targets of the last render, and OrphanRowAction adds an
 * orphan folder to the site. wire_project_cards registers both handlers and installs the
 * render_site_form hook, which also draws the social cards.
 */
#include "app/site/project_cards.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "app/site/socials.h"
#include "config/config_paths.h"
#include "config/json_file.h"
#include "config/list_append.h"
#include "config/list_remove.h"
#include "config/projects.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// The entries of one card: a family with its members, or one project.
struct CardGroup {
    // The card's face: the last entry without a parent slug, or the group's first entry when every
    // entry has one.
    ProjectEntry primary;
    std::vector<ProjectEntry> members;
};

// A member is flagged, and labelled "Overview", only when it is the family's own entry (no parent
// slug) in a card of several. Otherwise its family label labels it, or its name when that is
// empty. The logo is resolved against the site folder.
MemberEntry member_entry(const ProjectEntry& entry, bool several, const fs::path& site_dir) {
    MemberEntry member;
    member.config_path = entry.config_path;
    member.flag = entry.parent_slug.empty() && several;
    member.label = member.flag                   ? "Overview"
                   : !entry.family_label.empty() ? entry.family_label
                                                 : entry.name;
    member.logo = resolve_existing_path(site_dir, entry.logo);
    member.tagline = entry.tagline;
    return member;
}

// Groups the "projects" elements by family (the parent slug, else the slug),
// in the order each group first appears; the entry without a parent slug
// that comes last is the card's face.
std::vector<CardGroup> card_groups(const ordered_json& doc, const fs::path& site_dir,
                                   std::vector<std::string>& registered) {
    std::vector<CardGroup> groups;
    std::map<std::string, std::size_t> by_key;
    const auto projects = doc.find("projects");
    if (projects == doc.end() || !projects->is_array()) return groups;
    for (const ordered_json& element : *projects) {
        const std::string reference = element.is_object() ? json_text(element, "config") : "";
        const ProjectEntry entry = read_project_entry(site_dir, reference);
        // Every entry with a config path is recorded, so render_orphan_rows can skip folders the
        // site already lists.
        if (!entry.config_path.empty()) registered.push_back(entry.config_path);
        // A member joins its parent's group, and a parent keys its own. Slug "docs" and slug "api"
        // with parent "docs" share one card, placed where "docs" first appeared. Entries with
        // neither a slug nor a parent all share the key "".
        const std::string key = entry.parent_slug.empty() ? entry.slug : entry.parent_slug;
        auto [it, added] = by_key.try_emplace(key, groups.size());
        if (added) groups.push_back({entry, {}});
        CardGroup& group = groups[it->second];
        if (entry.parent_slug.empty()) group.primary = entry;
        group.members.push_back(entry);
    }
    return groups;
}

std::vector<Ostrel::ListEntry> project_card_rows(CardTargets& targets,
                                                 const std::vector<CardGroup>& groups,
                                                 const fs::path& site_dir) {
    std::vector<Ostrel::ListEntry> rows;
    for (const CardGroup& group : groups) {
        // Ids are positional ("proj-0", "proj-1", ...), so they name rows of this drawing only,
        // and the targets map is keyed by the same id.
        const std::string id = "proj-" + std::to_string(rows.size());
        Ostrel::ListEntry row{id, {{"title", group.primary.name}}};
        if (!group.primary.tagline.empty()) row.fields["tagline"] = group.primary.tagline;
        const std::string logo = resolve_existing_path(site_dir, group.primary.logo);
        if (!logo.empty()) row.fields["logo"] = logo;
        rows.push_back(std::move(row));

        // The target keeps the face's config and name for opening, and each member's path for
        // removal.
        ProjectCardTarget target{group.primary.config_path, group.primary.name, {}};
        const bool several = group.members.size() > 1;
        for (const ProjectEntry& entry : group.members) {
            // A malformed element names no file: nothing to open or remove.
            if (!entry.config_path.empty())
                target.members.push_back(member_entry(entry, several, site_dir));
        }
        targets.project_cards[id] = std::move(target);
    }
    return rows;
}

void render_orphan_rows(Ostrel::OApp& app, CardTargets& targets, const std::string& panel,
                        const fs::path& site_dir, const std::vector<std::string>& registered) {
    std::vector<Ostrel::ListEntry> rows;
    // project_folder_configs returns the paths sorted, so orphan ids follow path order.
    for (const fs::path& candidate : project_folder_configs(site_dir)) {
        // Compared as lexically normal text with the registered paths; only an exact text match
        // counts as registered.
        const std::string normal = candidate.lexically_normal().string();
        if (std::find(registered.begin(), registered.end(), normal) != registered.end()) continue;
        const std::string dir = candidate.parent_path().filename().string();
        // The reference is written relative to the site, "./projects/" plus the folder and the
        // config name, and it is what add_project_to_site_config receives.
        const std::string config = "./projects/" + dir + "/" + kProjectConfigName;
        const std::string id = "orphan-" + std::to_string(rows.size());
        rows.push_back({id, {{"dir", dir}, {"config", config}}});
        targets.orphan_rows[id] = config;
    }
    // The label and the list are shown only when some folder is unregistered.
    const bool any = !rows.empty();
    app.set_rows("orphanRows", std::move(rows));
    app.set_visible(panel + "/Orphans Label", any);
    app.set_visible(panel + "/Orphan Rows", any);
}

}  // namespace

std::vector<fs::path> project_folder_configs(const fs::path& site_dir) {
    std::vector<fs::path> configs;
    std::error_code ec;
    // A missing or unreadable projects folder sets ec and yields no configs. An error while
    // stepping ends the loop with whatever was found.
    fs::directory_iterator it(site_dir / "projects", ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code entry_ec;
        if (!it->is_directory(entry_ec)) continue;  // links to folders count
        const fs::path config = it->path() / kProjectConfigName;
        // symlink_status counts a dangling link to a config as present.
        if (fs::exists(fs::symlink_status(config, entry_ec))) configs.push_back(config);
    }
    std::sort(configs.begin(), configs.end());
    return configs;
}

void render_project_lists(Ostrel::OApp& app, CardTargets& targets,
                          const std::string& projects_panel, const ordered_json& doc,
                          const fs::path& site_dir) {
    // All three target maps are cleared before any rows are set, so an id from an earlier drawing
    // finds nothing. The hook's render_social_cards call refills the social map.
    targets.project_cards.clear();
    targets.social_cards.clear();
    targets.orphan_rows.clear();
    std::vector<std::string> registered;
    const std::vector<CardGroup> groups = card_groups(doc, site_dir, registered);
    app.set_rows("projectCards", project_card_rows(targets, groups, site_dir));
    render_orphan_rows(app, targets, projects_panel, site_dir, registered);
}

std::string remove_project_message(const std::string& name, std::size_t count) {
    // A count of 1 gives "Its project entry leaves"; a count of 3 gives "Its 3 project entries
    // leave".
    const std::string tail = count == 1 ? std::string("Its project entry leaves")
                                        : "Its " + std::to_string(count) + " project entries leave";
    return "Remove '" + name + "' from this site? " + tail +
           " the site's registry; the files stay on disk.";
}

void ProjectCardAction::operator()(const std::string&, const std::string& row,
                                   const std::string& action) const {
    const auto it = panels.targets->project_cards.find(row);
    // A row id missing from the last drawing's targets is ignored.
    if (it == panels.targets->project_cards.end()) return;
    const ProjectCardTarget& target = it->second;
    if (action == "activate") {
        if (target.config_path.empty() || !panels.open_site_project) return;
        panels.open_site_project(target.config_path, target.name, target.members);
    } else if (action == "remove") {
        // Removal needs an open configuration and at least one member with a config path.
        if (panels.edits->config_path.empty() || target.members.empty()) return;
        std::vector<std::string> paths;
        // Every member's path goes, so removing a family card drops all of the family's entries
        // together.
        for (const MemberEntry& member : target.members) paths.push_back(member.config_path);
        panels.show_confirm("Remove Project",
                            remove_project_message(target.name, target.members.size()), "Remove",
                            RemoveProjectConfirmed{panels.for_pending_action(), std::move(paths)});
    }
}

void RemoveProjectConfirmed::operator()() const {
    // Pending form edits are written before the removal reads and rewrites the configuration.
    panels.flush_edits();
    const bool removed = panels.removed(
        "Couldn't Remove Project", "project", [this](const auto& config, auto* error) {
            return remove_site_projects(config, config_paths, error);
        });
    // The form is reloaded only after a successful removal.
    if (removed) panels.reload()();
}

void OrphanRowAction::operator()(const std::string&, const std::string& row,
                                 const std::string& action) const {
    // Only activation adds a folder, and only while a configuration is open.
    if (action != "activate" || panels.edits->config_path.empty()) return;
    const auto it = panels.targets->orphan_rows.find(row);
    if (it == panels.targets->orphan_rows.end()) return;
    // A copy: the flush may redraw the form, which refills the rows' targets.
    const std::string reference = it->second;
    panels.flush_edits();
    const bool added = panels.changed(
        "Couldn't Add to Site", "add the project to", [&](const auto& config, auto* error) {
            return add_project_to_site_config(config, reference, error);
        });
    if (added) panels.reload()();
}

void wire_project_cards(const SitePanelsContext& panels) {
    Ostrel::OApp& app = *panels.app;
    app.on_row_action("projectCards", ProjectCardAction{panels});
    app.on_row_action("orphanRows", OrphanRowAction{panels});
    panels.hooks->render_site_form =
        [&app, targets = panels.targets, projects = panels.paths.projects,
         socials = panels.paths.socials](const ordered_json& doc, const std::string& site_dir) {
            render_project_lists(app, *targets, projects, doc, site_dir);
            render_social_cards(app, *targets, socials, doc, site_dir);
        };
}

}  // namespace Scribenta
