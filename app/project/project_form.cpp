/*
 * Draws the project form for one member of an open configuration and shows the Project tab.
 * RenderProjectForm reads the member's file and points the edit queue at it. It then fills the
 * text fields, logo, facts, repository, cards and versions, followed by the source root with its
 * manifest, the promote controls and the family layout. ShowProjectTab writes pending edits before
 * switching tabs and drawing.
 */
#include "app/project/project_form.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/fields.h"
#include "app/project/family_tabs.h"
#include "app/project/project_cards.h"
#include "app/project/project_facts_view.h"
#include "app/project/project_json.h"
#include "app/project/project_logo.h"
#include "app/project/repository_form.h"
#include "app/project/source_manifest.h"
#include "app/shell_status.h"
#include "app/text_file.h"
#include "app/text_view.h"
#include "config/bounded_json.h"
#include "config/build_manifest.h"
#include "config/config_paths.h"
#include "config/json_file.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

namespace fs = std::filesystem;

namespace {

// The document as the form reads it: anything but a JSON object is empty.
nlohmann::ordered_json parse_project(const std::string& text) {
    auto doc = parse_config_text(text);
    // A file that fails to parse, or holds an array or a scalar, draws as an empty form.
    if (!doc.is_object()) return nlohmann::ordered_json::object();
    return doc;
}

std::string source_root_text(const nlohmann::ordered_json& doc) {
    const auto* build = object_member(doc, "build");
    // A document without a "build" object gives an empty source root.
    return build ? json_text(*build, "source_path") : std::string();
}

bool site_holds(const fs::path& project_dir) {
    std::error_code ec;
    // The error_code overload does not throw, so an unreadable site root counts as holding no site
    // configuration and Promote stays hidden.
    return fs::exists(find_site_root(project_dir) / kSiteConfigName, ec);
}

}  // namespace

void RenderProjectForm::operator()(const OpenConfig& config, std::size_t member_index) const {
    ProjectState* state = objects.state.get();
    ProjectPanelHooks* hooks = objects.hooks.get();
    // With no members nothing is drawn and member_index keeps its old value.
    if (config.members.empty()) return;
    // An index past the end is clamped to the last member: index 5 with three members draws member
    // 2.
    const std::size_t index = std::min(member_index, config.members.size() - 1);
    state->member_index = index;
    // Copied: a caller may pass the shown configuration, which handlers
    // called below could replace.
    const MemberEntry member = config.members[index];
    const bool umbrella = member.flag;
    // Promote is offered only for a configuration with a single member.
    const bool promotable = config.members.size() == 1;

    std::string text;
    // An unreadable file draws as empty text, and the queue is reset against that empty text.
    if (!read_text_file(member.config_path, text)) text.clear();
    const nlohmann::ordered_json doc = parse_project(text);

    // The queue is pointed at this file before any change handler can fire.
    reset_edit_state(*edits, member.config_path, text);
    // The status reads Clean because the queue was just reset to the file's text.
    set_shell_status(*app, *shell, "Clean", "");
    show_config_text(*app, *shell, text);

    set_field_text(*app, paths.slug_field, json_text(doc, "slug"));
    set_field_text(*app, paths.name_field, json_text(doc, "name"));
    set_field_text(*app, paths.tagline_field, json_text(doc, "tagline"));

    const fs::path project_dir = fs::path(member.config_path).parent_path();
    render_project_logo(*app, paths, doc, project_dir);
    render_facts(*app, paths, *state, *objects.fact_labels, queue_edit, doc,
                 derived_release_text(doc, project_dir), umbrella);
    render_repository(*app, paths, doc);
    render_dependency_cards(*app, paths, *objects.dep_rows, doc, project_dir);
    render_download_cards(*app, *objects.download_rows, doc, project_dir);
    // The versions listing starts only once its hook has been wired.
    if (hooks->refresh_versions) hooks->refresh_versions();

    // The source root is stored before README and LICENSE resolve against it.
    state->source_path = source_root_text(doc);
    set_field_text(*app, paths.source_path_field, state->source_path);
    // The manifest is read with the path the queue now holds and the source root stored just
    // above.
    ShowSourceManifest{app, paths, edits,
                       objects}(read_manifest(edits->config_path, state->source_path));

    // Shown only when a single-member configuration finds the site configuration file in its site
    // root.
    const bool show_promote = promotable && site_holds(project_dir);
    app->set_visible(paths.family_label, show_promote);
    app->set_visible(paths.promote_button, show_promote);

    show_family_layout(*app, *shell, paths, *state, umbrella);
    mark_member_tab(*app, paths, *state, index);
}

void ShowProjectTab::operator()(const OpenConfig& config, std::size_t member_index) const {
    // Pending edits go to the previous file before the rendering resets the queue to the member's
    // file.
    flush_edits();
    select_tab(*app, *shell, "Project Tab");
    set_view_mode(*app, *shell, "editor");
    render_project_form(config, member_index);
}

}  // namespace Scribenta
