/*
 * Reads the README and LICENSE names from a build manifest's "build" object and resolves them
 * below the source root. ShowSourceManifest redraws both panels and the topics from one manifest.
 * It records that manifest in EditState first, then fills each path field, loads its editor and
 * refreshes its create row through the panel hooks. Hooks that are still empty are skipped.
 */
#include "app/project/source_manifest.h"

#include <functional>

#include "app/fields.h"
#include "app/file_editor.h"
#include "app/project/project_json.h"
#include "config/json_file.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

namespace {

std::string build_text(const nlohmann::json& manifest, const char* key) {
    // A missing or non-object "build" reads from this empty object, so every name comes out empty.
    static const nlohmann::json no_build = nlohmann::json::object();
    const auto* build = object_member(manifest, "build");
    return json_text(build ? *build : no_build, key);
}

}  // namespace

std::string manifest_named_file(const std::string& config_path, const std::string& root,
                                const nlohmann::json& manifest, const char* key) {
    const std::string named = build_text(manifest, key);
    // An empty name is never resolved, so a manifest without "readme" gives "" rather than a path
    // below the root.
    return named.empty() ? std::string()
                         : resolve_config_path(config_folder(config_path), root, named);
}

void ShowSourceManifest::operator()(const nlohmann::json& manifest) const {
    const std::string& config = edits->config_path;
    const std::string folder = config_folder(config);
    edits->shown_source = manifest;  // the topics shown are addressed by position in it
    const ProjectPanelHooks& hooks = *objects.hooks;
    struct Panel {
        const std::string& field;
        FileEditor& editor;
        const char* key;
        const std::function<void()>& refresh_create_row;
    };
    for (const Panel& panel : {Panel{paths.readme_path_field, *objects.readme_editor, "readme",
                                     hooks.refresh_readme_create_row},
                               Panel{paths.license_path_field, *objects.license_editor, "license",
                                     hooks.refresh_license_create_row}}) {
        set_field_text(*app, panel.field, build_text(manifest, panel.key));
        show_file(*app, panel.editor,
                  manifest_named_file(config, objects.state->source_path, manifest, panel.key),
                  folder);
        // A hook not yet filled is an empty std::function and is skipped, as populate_topics is
        // below.
        if (panel.refresh_create_row) panel.refresh_create_row();
    }
    if (hooks.populate_topics) hooks.populate_topics(manifest, folder);
}

}  // namespace Scribenta
