/*
 * Builds the project configurator's wiring. It registers three file editors with the shell and
 * adds change handlers that queue each form field under its JSON pointer. It also sets up the Add
 * Repository and logo buttons, the form renderer, the shell's reload and the Project tab handler.
 * The returned ProjectWiring carries these together with the shared objects it inherits from
 * ProjectObjects, which the renderer, reload and logo browser share.
 */
#include "app/project/project_wiring.h"

#include "app/project/family_tabs.h"
#include "app/project/project_logo.h"
#include "app/project/repository_form.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

namespace {

// Each editor is appended to shell.file_editors in call order, giving README, LICENSE, topics.
std::shared_ptr<FileEditor> add_file_editor(Ostrel::OApp& app, Shell& shell, const ShowConfirm& ask,
                                            const ShowMessage& tell, const std::string& status_bar,
                                            const std::string& text_key,
                                            const std::string& not_found, const std::string& name) {
    auto editor = make_file_editor(status_bar, text_key, not_found, name);
    wire_file_editor(app, editor, ask, tell);
    shell.file_editors.push_back(editor);
    return editor;
}

}  // namespace

void ProjectWiring::render_family_tabs(const OpenConfig& config) const {
    // Qualified to reach the free function rather than this member; the app comes from the
    // renderer.
    Scribenta::render_family_tabs(*render_project_form.app, paths, config);
}

void wire_project_fields(Ostrel::OApp& app, const ProjectPaths& paths,
                         const QueueEdit& queue_edit) {
    // Each field's text is queued unchanged under its pointer: typing in the name field queues
    // "/name" with that text.
    const std::pair<const std::string*, const char*> fields[] = {
        {&paths.slug_field, "/slug"},       {&paths.name_field, "/name"},
        {&paths.tagline_field, "/tagline"}, {&paths.platform_field, "/repo/platform"},
        {&paths.path_field, "/repo/path"},  {&paths.url_field, "/repo/url"},
    };
    for (const auto& [field, pointer] : fields) {
        // Each handler keeps its own std::string copy of its pointer.
        app.on_change(*field, [queue_edit, pointer = std::string(pointer)](
                                  const std::string& text) { queue_edit(pointer, text); });
    }
}

ProjectWiring wire_project_configurator(const ProjectWiringContext& context) {
    Ostrel::OApp& app = *context.app;
    Shell& shell = *context.shell;
    ProjectWiring w;
    w.paths = project_paths(shell);

    w.readme_editor =
        add_file_editor(app, shell, context.show_confirm, context.show_message,
                        w.paths.readme + "/Readme Status Bar", w.paths.readme + "/Readme Editor",
                        "README not found", "README editor");
    // The create rows start hidden.
    app.set_visible(w.paths.readme_create_row, false);
    w.license_editor = add_file_editor(app, shell, context.show_confirm, context.show_message,
                                       w.paths.license + "/License Status Bar",
                                       w.paths.license + "/License Editor",
                                       "License file not found", "License editor");
    app.set_visible(w.paths.license_create_row, false);
    w.topics_editor = add_file_editor(
        app, shell, context.show_confirm, context.show_message, w.paths.topics + "/File Status Bar",
        w.paths.topics + "/File Editor", "Topic source not found", "Topics editor");

    // The build button starts disabled; the build wiring sets it again whenever a site build ends.
    set_project_build_disabled(app, *w.state, w.paths.build_button, true);

    wire_project_fields(app, w.paths, context.queue_edit);
    app.on_click(w.paths.add_repository_button,
                 AddRepository{context.edits, context.flush_edits, ReloadShell{context.shell},
                               context.show_message});

    // The renderer is given w's ProjectObjects part, so it works on the same state, rows and hooks
    // as the wiring.
    w.render_project_form = RenderProjectForm{&app,
                                              w.paths,
                                              context.shell,
                                              context.edits,
                                              context.queue_edit,
                                              static_cast<const ProjectObjects&>(w)};
    // The reload redraws the member shown last. It holds the shell it is
    // stored in only weakly, so the two do not keep each other alive.
    RenderProjectForm reload = w.render_project_form;
    // The stored copy drops its strong shell pointer. Each call locks the weak one, and once the
    // shell is gone the reload does nothing.
    reload.shell = nullptr;
    shell.reload = [reload, weak_shell = std::weak_ptr<Shell>(context.shell), shown = context.shown,
                    state = w.state] {
        RenderProjectForm render = reload;
        render.shell = weak_shell.lock();
        // Redraws from whatever configuration is shown now, at the member index of the last
        // drawing.
        if (render.shell) render(*shown, state->member_index);
    };
    w.show_project_tab =
        ShowProjectTab{&app, context.shell, context.flush_edits, w.render_project_form};

    // The logo browser shares shown and w.state with the form, so a pick updates the logo of the
    // member drawn last.
    app.on_click(w.paths.logo_browse,
                 ProjectLogoBrowse{&app, w.paths, context.edits, context.queue_edit, w.state,
                                   context.shown, context.sync_config_tab, context.show_message});
    return w;
}

}  // namespace Scribenta
