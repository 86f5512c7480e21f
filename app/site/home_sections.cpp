/*
 * Shows and edits the home-page section list of the shown site. render_home_sections turns the
 * document's home.sections into rows and records a SectionTarget for each row id. The row action
 * handler reads those targets to move, remove or edit sections, sends each change through the
 * panels context and reloads after it succeeds. The Add Section dialog offers the presets the site
 * lacks, plus a custom section. A custom section gets a unique id and a new content fragment file,
 * then opens in the content editor dialog, whose close button asks before dropping unsaved text.
 */
#include "app/site/home_sections.h"

#include <algorithm>
#include <vector>

#include "app/fields.h"
#include "app/save_failure.h"
#include "app/site/socials.h"
#include "config/config_paths.h"
#include "config/home_sections.h"
#include "config/json_file.h"
#include "config/list_remove.h"
#include "config/slugs.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

const std::string kAdd = kAddSectionDialog;
const std::string kAddBody = kAdd + "/Body";
const std::string kEdit = kEditSectionDialog;
// The JSON pointer of the list; before a move or removal it is checked against the drawn state.
const std::string kSectionsList = "/home/sections";

// A built-in section type: its row title and subtext come from this table, not from the document.
struct Preset {
    const char* type;
    const char* title;
    const char* subtext;
    const char* marker;
    const char* button;  // below the Add Section dialog's body
};

// marker names a row field set to "1", so each preset row carries a flag of its own kind.
constexpr Preset kPresets[] = {
    {"description", "Website Description", "Display the configured description text",
     "is_description", "/Description Preset"},
    {"projects", "Projects", "Display the project cards", "is_projects", "/Projects Preset"},
    {"socials", "Socials", "Display the social cards", "is_socials", "/Socials Preset"},
};

// Linear search; returns nullptr for "custom" and for any unknown type.
const Preset* find_preset(const std::string& type) {
    for (const Preset& preset : kPresets)
        if (type == preset.type) return &preset;
    return nullptr;
}

// Appends `section` to the shown site's list; says why when it can't.
bool add_section(const SitePanelsContext& panels, const ordered_json& section) {
    // panels.changed runs the configuration edit and shows any failure under the given title; its
    // result becomes add_section's result.
    return panels.changed("Couldn't Add Section", "add the section to",
                          [&](const auto& config, auto* error) {
                              return add_home_section_to_config(config, section, error);
                          });
}

}  // namespace

// The targets are cleared first so entries from an earlier document never linger; a missing or
// non-object home, or a sections member that is not an array, leaves the list empty.
void render_home_sections(Ostrel::OApp& app, CardTargets& targets, const ordered_json& doc,
                          const fs::path& site_dir) {
    targets.home_sections.clear();
    std::vector<Ostrel::ListEntry> rows;
    const auto home = doc.is_object() ? doc.find("home") : doc.end();
    if (doc.is_object() && home != doc.end() && home->is_object()) {
        const auto sections = home->find("sections");
        if (sections != home->end() && sections->is_array()) {
            for (std::size_t n = 0; n < sections->size(); ++n) {
                const ordered_json& element = (*sections)[n];
                if (!element.is_object()) continue;  // still uses up its index
                const std::string type = json_text(element, "type");
                // The id carries the array index even after skipped elements, so the third element
                // gives "home-2" and the id maps straight back to its position in the file.
                const std::string id = "home-" + std::to_string(n);
                Ostrel::ListEntry row{id, {}};
                SectionTarget target{type, "", ""};
                // Preset rows show fixed titles. Custom rows show their label, or "Custom section"
                // when it is empty, and only custom rows get an icon and a body path.
                if (const Preset* preset = find_preset(type)) {
                    row.fields = {{"title", preset->title},
                                  {"subtext", preset->subtext},
                                  {preset->marker, "1"}};
                    target.name = preset->title;
                } else if (type == "custom") {
                    const std::string label = json_text(element, "label");
                    row.fields = {{"title", label.empty() ? "Custom section" : label},
                                  {"subtext", json_text(element, "subtext")},
                                  {"custom", "1"}};
                    const std::string icon =
                        resolve_existing_path(site_dir, json_text(element, "icon"));
                    // The icon field is set only when the resolved path is non-empty.
                    if (!icon.empty()) row.fields["icon"] = icon;
                    target.name = label.empty() ? "this section" : label;
                    target.body = json_text(element, "body");
                } else {
                    // Unknown types get neither a row nor a target.
                    continue;
                }
                rows.push_back(std::move(row));
                targets.home_sections[id] = std::move(target);
            }
        }
    }
    app.set_rows("homeSections", std::move(rows));
}

void OpenSectionContent::operator()(const std::string& body, const std::string& name) const {
    if (panels.edits->config_path.empty() || body.empty()) return;
    // The body is a path relative to the site, so leading slashes are stripped before it is
    // appended to the site folder: "/home/intro.html" becomes "<site>/home/intro.html", which is
    // normalised before it is shown.
    const std::string rest = body.substr(std::min(body.find_first_not_of('/'), body.size()));
    const fs::path file = fs::path(panels.edits->config_path).parent_path() / rest;
    Ostrel::OApp& app = *panels.app;
    show_file(app, *editor, file.lexically_normal().string(),
              config_folder(panels.edits->config_path));
    // An empty name gives the generic title; otherwise the dialog title becomes "Edit: " followed
    // by the name.
    app.texts[kEdit + "/Titlebar/Title"] = name.empty() ? "Edit Section Content" : "Edit: " + name;
    app.set_visible(kEdit, true);
}

void HomeSectionAction::operator()(const std::string&, const std::string& row,
                                   const std::string& action) const {
    std::size_t index = 0;
    // Rows whose id does not parse as "home-" plus an index, or that have no recorded target, are
    // ignored; index is the file position taken from the id.
    if (panels.edits->config_path.empty() || !row_index(row, "home-", index)) return;
    const auto it = panels.targets->home_sections.find(row);
    if (it == panels.targets->home_sections.end()) return;
    const SectionTarget& target = it->second;
    if (action == "up" || action == "down") {
        // A move is refused when config_list_unchanged reports that the list differs from the one
        // drawn, because the index comes from the drawn rows.
        if (!panels.flush_edits.config_list_unchanged(kSectionsList, panels.edits->drawn)) return;
        const int delta = action == "up" ? -1 : 1;
        const bool moved = panels.changed("Couldn't Move Home Section", "move the home section in",
                                          [&](const auto& config, auto* error) {
                                              return move_home_section(config, index, delta, error);
                                          });
        // reload() returns a callable, which is invoked at once.
        if (moved) panels.reload()();
    } else if (action == "remove") {
        // The question's tail says whether a fragment file stays on disk (custom sections) or the
        // preset can simply be added again.
        const std::string tail = target.type == "custom"
                                     ? " from the home page? Its content fragment stays on disk."
                                     : " from the home page? You can add it back later.";
        // The confirmed action keeps the index and the drawn state from this moment, so the check
        // can be repeated when the answer arrives.
        panels.show_confirm(
            "Remove Home Section", "Remove '" + target.name + "'" + tail, "Remove",
            RemoveHomeSectionConfirmed{panels.for_pending_action(), index, panels.edits->drawn});
    } else if (action == "edit") {
        open_content(target.body, target.name);
    }
}

void RemoveHomeSectionConfirmed::operator()() const {
    // The check is repeated against the list as drawn when the question was asked, since the file
    // may have changed while the question was open.
    if (!panels.flush_edits.config_list_unchanged(kSectionsList, drawn)) return;
    const bool removed = panels.removed("Couldn't Remove Home Section", "home section",
                                        [this](const auto& config, auto* error) {
                                            return remove_home_section(config, index, error);
                                        });
    if (removed) panels.reload()();
}

// Preset buttons show only for types the site lacks, so this dialog never offers a preset already
// in the list, and the label above them hides when none is left. The fields and the shared icon
// are reset each time the dialog opens.
void OpenAddSectionDialog::operator()() const {
    if (!panels.site_shown()) return;
    Ostrel::OApp& app = *panels.app;
    const std::vector<std::string> types = home_section_types(panels.edits->config_path);
    bool any = false;
    for (const Preset& preset : kPresets) {
        const bool offered = std::find(types.begin(), types.end(), preset.type) == types.end();
        app.set_visible(kAddBody + preset.button, offered);
        any = any || offered;
    }
    app.set_visible(kAddBody + "/Presets Label", any);
    set_field_text(app, kAddBody + "/Label Editor", "");
    set_field_text(app, kAddBody + "/Subtext Editor", "");
    icon->clear();
    app.texts[kAddBody + "/Icon Row/Icon Hint"] = "No icon selected.";
    app.set_visible(kAdd, true);
}

void AddPresetSection::operator()() const {
    if (panels.edits->config_path.empty()) return;
    // Queued edits are flushed before appending; the dialog closes and the panel reloads only on
    // success.
    panels.flush_edits();
    if (!add_section(panels, ordered_json{{"type", kind}})) return;
    panels.app->set_visible(kAdd, false);
    panels.reload()();
}

// A blank label, after trimming, ends without a message. The steps run in order: flush edits,
// derive a unique id from the label's slug, create the fragment file, then append the section. If
// the append fails, the fragment stays on disk.
void AddSectionConfirm::operator()() const {
    const std::string config = panels.edits->config_path;
    if (config.empty()) return;
    Ostrel::OApp& app = *panels.app;
    const std::string label = trim(app.value(kAddBody + "/Label Editor"));
    if (label.empty()) return;
    const std::string subtext = trim(app.value(kAddBody + "/Subtext Editor"));
    panels.flush_edits();
    const std::string id = unique_home_section_id(config, slugify(label));
    const fs::path site = fs::path(config).parent_path();
    std::string error;
    // On failure create_home_fragment returns an empty body path and fills error, which is
    // reported against the fragment's intended path.
    const std::string body = create_home_fragment(site, id, &error);
    if (body.empty()) {
        panels.show_message("Couldn't Add Section",
                            change_failure("create", site / home_fragment_path(id), error));
        return;
    }
    ordered_json section = ordered_json::object();
    section["type"] = "custom";
    section["id"] = id;
    section["label"] = label;
    // The icon and the subtext are stored only when they are non-empty; type, id, label and body
    // are always present.
    if (!icon->empty()) section["icon"] = *icon;
    if (!subtext.empty()) section["subtext"] = subtext;
    section["body"] = body;
    if (!add_section(panels, section)) return;
    app.set_visible(kAdd, false);
    panels.reload()();
    // The new fragment opens for editing right after the reload, titled with the label.
    open_content(body, label);
}

void SectionContentClose::operator()() const {
    Ostrel::OApp* app = panels.app;
    // A clean editor closes the dialog at once. A dirty one asks first, and on Discard the dialog
    // hides and the answer's unsaved text is dropped.
    if (!editor_is_dirty(*app, *editor)) {
        app->set_visible(kEdit, false);
        return;
    }
    panels.show_confirm("Discard changes?",
                        UnsavedQuestion{.subject = "This section's content",
                                        .editors = {editor},
                                        .after = " unsaved changes. Discard them?"},
                        "Discard", [app](DiscardAnswer answer) {
                            app->set_visible(kEdit, false);
                            drop_unsaved_text(*app, std::move(answer));
                        });
}

HomeSectionsWiring wire_home_sections(const SitePanelsContext& panels,
                                      std::shared_ptr<FileEditor> content_editor) {
    Ostrel::OApp& app = *panels.app;
    // A content editor that is passed in is reused. Otherwise one is made, wired and added to the
    // shell's file editors, so leaving the shell asks about its unsaved text.
    if (!content_editor) {
        content_editor = make_file_editor(kEdit + "/Body/Editor Group/File Status Bar",
                                          kEdit + "/Body/Editor Group/File Editor",
                                          "Content file not found", "Section content editor");
        wire_file_editor(app, content_editor, panels.show_confirm, panels.show_message);
        panels.shell->file_editors.push_back(content_editor);
    }
    // wiring.icon is one shared string used by the open, browse and create handlers, so the icon
    // chosen with Browse is the one Create stores.
    HomeSectionsWiring wiring{content_editor, std::make_shared<std::string>()};
    const OpenSectionContent open_content{panels, content_editor};

    app.set_visible(kEdit, false);
    const SectionContentClose close{panels, content_editor};
    app.on_click(kEdit + "/Titlebar/Exit Button", close);
    app.on_click(kEdit + "/Body/Done Row/Done Button", close);

    app.on_row_action("homeSections", HomeSectionAction{panels, open_content});
    app.on_click(panels.paths.website + "/Home Layout/Layout Header/Add Button",
                 OpenAddSectionDialog{panels, wiring.icon});

    app.set_visible(kAdd, false);
    wire_dialog_dismiss(app, kAdd, {"/Titlebar/Exit Button", "/Body/Actions/Cancel Button"});
    // Each preset button adds its own type; the preset list drives both the button paths and the
    // types.
    for (const Preset& preset : kPresets)
        app.on_click(kAddBody + preset.button, AddPresetSection{panels, preset.type});
    app.on_click(kAddBody + "/Icon Row/Browse Button",
                 IconBrowse{panels, wiring.icon, kAddBody + "/Icon Row/Icon Hint",
                            "Select a section icon (copied into your site)"});
    app.on_click(kAddBody + "/Actions/Create Button",
                 AddSectionConfirm{panels, wiring.icon, open_content});

    // The hook captures the app by reference, so the app must outlive the hooks; the targets it
    // fills are the same object the row action handler reads through panels.targets.
    panels.hooks->render_home_sections = [&app, targets = panels.targets](
                                             const ordered_json& doc, const std::string& site_dir) {
        render_home_sections(app, *targets, doc, site_dir);
    };
    return wiring;
}

}  // namespace Scribenta
