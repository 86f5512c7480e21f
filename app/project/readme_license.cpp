#include "app/project/readme_license.h"

#include "app/fields.h"
#include "app/path_change.h"
#include "app/save_failure.h"
#include "config/build_manifest.h"
#include "config/new_file.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

namespace {

// The file the panel's path field names below `root`.
std::string field_file(const Ostrel::OApp& app, const EditState& edits, const std::string& root,
                       const ProjectFilePanel& panel) {
    return named_source_file(edits.config_path, root, trim(app.value(panel.path_field)));
}

// The change of on_source_path_changed, made at once or after "Discard".
// It may wait in the confirmation dialog, so it holds no panel context
// (which holds the dialog).
struct MoveSourceRoot {
    Ostrel::OApp* app = nullptr;
    std::shared_ptr<EditState> edits;
    QueueEdit queue_edit;
    ProjectFilePanel readme;
    ProjectFilePanel license;
    std::shared_ptr<ProjectState> state;
    ReloadTopicFile topic_file;
    ShowSourceManifest show_manifest;
    std::string text;    // the new root
    bool moves = false;  // to another folder, with another manifest

    // The old manifest's queued edits were written before anything was
    // asked, and the question is modal: none is queued for it now.
    void operator()() const {
        queue_edit("/build/source_path", text);
        state->source_path = text;
        const std::string config = edits->config_path;
        if (moves) {
            ++edits->drawn;  // the topics shown are another list now
            show_manifest(read_manifest(config, text));
            return;
        }
        for (const ProjectFilePanel* panel : {&readme, &license}) {
            show_file(*app, *panel->editor, field_file(*app, *edits, text, *panel),
                      config_folder(config));
            RefreshCreateRow{app, *panel, state}();
        }
        topic_file();
    }
};

}  // namespace

ProjectFilePanel readme_panel(const ProjectWiring& wiring) {
    return {"/build/readme", "README.md", wiring.paths.readme_path_field,
            wiring.paths.readme_create_row, wiring.readme_editor};
}

ProjectFilePanel license_panel(const ProjectWiring& wiring) {
    return {"/build/license", "LICENSE", wiring.paths.license_path_field,
            wiring.paths.license_create_row, wiring.license_editor};
}

void RefreshCreateRow::operator()() const {
    if (panel.editor->loaded || state->source_path.empty()) {
        app->set_visible(panel.create_row, false);
        return;
    }
    app->set_visible(panel.create_row, true);
    std::string name = trim(app->value(panel.path_field));
    if (name.empty()) name = panel.default_name;
    app->texts[panel.create_label()] = "Create " + name;
}

void ProjectFilePathChanged::operator()(const std::string& typed) const {
    if (!ctx.config_open()) return;  // nothing to queue into
    // The path queued and shown is the one the create row names and
    // creates: without blanks around it.
    const std::string text = trim(typed);
    const std::string config = ctx.edits->config_path;
    const std::string next = named_source_file(config, state->source_path, text);
    change_path_or_ask(
        *ctx.app, ctx.show_confirm, {{panel.editor, next}}, panel.path_field,
        kept_field_text(*ctx.edits, true, panel.pointer), typed,
        [edits = ctx.edits, config] { return edits->config_path == config; },
        [app = ctx.app, queue = ctx.queue_source_edit, panel = panel, state = state, text, next,
         folder = config_folder(config)] {
            queue(panel.pointer, text);
            show_file(*app, *panel.editor, next, folder);
            RefreshCreateRow{app, panel, state}();
        });
}

void CreateProjectFile::operator()() const {
    if (!ctx.config_open() || panel.editor->loaded || state->source_path.empty()) return;
    std::string name = trim(ctx.app->value(panel.path_field));
    if (name.empty()) {
        // Typed names were queued by the change handler.
        name = panel.default_name;
        ctx.queue_source_edit(panel.pointer, name);
        set_field_text(*ctx.app, panel.path_field, name);
    }
    const std::string& config = ctx.edits->config_path;
    const std::string path = named_source_file(config, state->source_path, name);
    std::string error;
    const bool failed = !create_new_file(path, "", &error) && !error.empty();
    // Shown either way: after a failure the editor stays without a file and
    // the row goes on offering it.
    show_file(*ctx.app, *panel.editor, path, config_folder(config));
    RefreshCreateRow{ctx.app, panel, state}();
    if (failed) ctx.show_message("Couldn't Create " + name, change_failure("create", path, error));
}

void SourcePathChanged::operator()(const std::string& typed) const {
    // The root queued, and the folder every file below it is looked for
    // in: without blanks around it.
    const std::string text = trim(typed);
    if (!ctx.config_open()) {
        state->source_path = text;  // kept for the next configuration's files
        return;
    }
    Ostrel::OApp& app = *ctx.app;
    EditState& edits = *ctx.edits;
    const std::string config = edits.config_path;
    // Another folder has another manifest, which names the files instead
    // of the fields as they stand.
    const bool moves = manifest_path(config, text) != manifest_path(config, state->source_path);
    if (moves && !edits.pending_source.empty()) {
        // Edits typed for the old root's manifest are written there before
        // anything is asked. When they can't be (another program changed
        // its lists, or the write failed), the message says so and the
        // root stays as it was, to be typed again; what couldn't be written
        // never goes to the new manifest.
        const std::uint64_t drawn = edits.drawn;
        if (!ctx.flush_edits.flush_saved_all()) {
            edits.pending_source.clear();
            if (edits.drawn == drawn) {
                set_field_text(app, field, kept_field_text(edits, false, "/build/source_path"));
            }
            return;
        }
    }
    std::vector<RepointedEditor> editors;
    if (moves) {
        const nlohmann::json manifest = read_manifest(config, text);
        editors = {{readme.editor, manifest_named_file(config, text, manifest, "readme")},
                   {license.editor, manifest_named_file(config, text, manifest, "license")},
                   {topic_file.editor, topic_file.next_path(manifest, text)}};
    } else {
        editors = {{readme.editor, field_file(app, edits, text, readme)},
                   {license.editor, field_file(app, edits, text, license)},
                   {topic_file.editor, topic_file.next_path(text)}};
    }
    change_path_or_ask(
        *ctx.app, ctx.show_confirm, editors, field,
        kept_field_text(edits, false, "/build/source_path"), typed,
        [edits = ctx.edits, config] { return edits->config_path == config; },
        MoveSourceRoot{ctx.app, ctx.edits, ctx.queue_edit, readme, license, state, topic_file,
                       show_manifest, text, moves});
}

void wire_readme_license(const ProjectPanelContext& ctx, const ProjectWiring& wiring,
                         ReloadTopicFile topic_file) {
    Ostrel::OApp& app = *ctx.app;
    const ProjectFilePanel readme = readme_panel(wiring);
    const ProjectFilePanel license = license_panel(wiring);
    for (const ProjectFilePanel& panel : {readme, license}) {
        app.on_change(panel.path_field, ProjectFilePathChanged{ctx, panel, wiring.state});
        app.on_click(panel.create_row + "/Create Button",
                     CreateProjectFile{ctx, panel, wiring.state});
    }
    const ShowSourceManifest show_manifest{&app, wiring.paths, ctx.edits,
                                           static_cast<const ProjectObjects&>(wiring)};
    app.on_change(wiring.paths.source_path_field,
                  SourcePathChanged{ctx, readme, license, wiring.state, std::move(topic_file),
                                    show_manifest, wiring.paths.source_path_field});
    wiring.hooks->refresh_readme_create_row = RefreshCreateRow{&app, readme, wiring.state};
    wiring.hooks->refresh_license_create_row = RefreshCreateRow{&app, license, wiring.state};
    // Once kept text gives way to the named file, the row follows what the
    // editor shows now. The editor holds this hook, so the hook holds the
    // editor and the state weakly.
    for (const ProjectFilePanel& panel : {readme, license}) {
        ProjectFilePanel nodes = panel;
        nodes.editor = nullptr;
        panel.editor->on_release = [store = &app, nodes,
                                    editor = std::weak_ptr<FileEditor>(panel.editor),
                                    state = std::weak_ptr<const ProjectState>(wiring.state)] {
            ProjectFilePanel shown = nodes;
            shown.editor = editor.lock();
            const auto held = state.lock();
            if (shown.editor && held) RefreshCreateRow{store, shown, held}();
        };
    }
}

}  // namespace Scribenta
