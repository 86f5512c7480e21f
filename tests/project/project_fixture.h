/*
 * Test fixture that builds the project configurator on a bare Ostrel::OApp store with fake
 * services. The constructor leaves it in the window's start state: project tab selected, editor
 * view, save button disabled, and the wiring returned by wire_project_configurator. The shared
 * shell, edits, shown and flush/queue objects are handed to that wiring, so tests can read and
 * replace them afterwards. Tests render a configuration with show or show_file, drive it with type
 * and click, which dispatch events on node paths, and read the store back through has_word,
 * visible and rows.
 */
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/dialogs.h"
#include "app/fake_services.h"
#include "app/project/project_wiring.h"
#include "app/text_view.h"
#include "config/file_json.h"
#include "config/temp_dir.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

// The configurator's base node path; make_shell builds under it, and tests compare wired paths
// with strings built from it.
inline const std::string kProject = "App/Scribenta Window/Config Pane/Project Configurator";

// The project configurator wired on a bare store with fake services, the
// way the window declares it, plus a copy of the sample site to open.
class ProjectFixture : public ::testing::Test {
protected:
    ProjectFixture() {
        shell->tabs = project_shell_tabs();
        select_tab(app, *shell, "Project Tab");
        set_view_mode(app, *shell, "editor");
        // Gives the save button its Disabled word before anything has been edited.
        app.toggle_state(shell->save_button, "Disabled");
        // The sync callback only counts calls in tab_syncs, so a test can tell how often the
        // wiring asked for a tab sync.
        ProjectWiringContext context{&app,
                                     shell,
                                     edits,
                                     flush_edits,
                                     queue_edit,
                                     shown,
                                     [this] { ++tab_syncs; },
                                     show_confirm,
                                     show_message};
        // Assigning replaces the wiring's contents in place, so the paths reference bound to
        // wiring.paths stays valid.
        wiring = wire_project_configurator(context);
    }

    // The sample site, copied so tests may change it.
    std::filesystem::path copy_sample() {
        // SCRIBENTA_SOURCE_DIR comes from the build; the copy lives under the temporary folder and
        // is removed with it.
        const auto sample = std::filesystem::path(SCRIBENTA_SOURCE_DIR) / "examples" / "acme-docs";
        std::filesystem::copy(sample, dir / "acme-docs", std::filesystem::copy_options::recursive);
        return dir / "acme-docs";
    }

    static MemberEntry member(const std::filesystem::path& config, const std::string& label,
                              bool flag = false, const std::string& tagline = "",
                              const std::string& logo = "") {
        // The aggregate takes logo before tagline, the reverse of the parameter order.
        return {config.string(), label, flag, logo, tagline};
    }

    // What showing a project does: the family bar, the project tab in the
    // editor view, then the form of the first member.
    void show(std::vector<MemberEntry> members) {
        // Flushes edits still queued for the previous configuration before shown is replaced with
        // the new one.
        flush_edits();
        *shown = OpenConfig{"config-1",     members.front().config_path, "P",
                            kProjectConfig, std::move(members),          ""};
        wiring.render_family_tabs(*shown);
        select_tab(app, *shell, "Project Tab");
        set_view_mode(app, *shell, "editor");
        wiring.render_project_form(*shown, 0);
    }
    void show_file(const std::filesystem::path& config) { show({member(config, "P")}); }

    // A path with no entry in node_states counts as having no words.
    bool has_word(const std::string& path, const std::string& word) const {
        const auto it = app.node_states.find(path);
        return it != app.node_states.end() && it->second.count(word) > 0;
    }
    // Visibility means absence from the hidden set, so a path never hidden counts as visible even
    // if no node has it.
    bool visible(const std::string& path) const { return app.hidden.count(path) == 0; }
    void type(const std::string& path, const std::string& text) {
        app.dispatch_event(path, "input:" + text);
    }
    void click(const std::string& path) { app.dispatch_event(path, "click"); }
    // A row list as (row id, fields) pairs, comparable with a table.
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> rows(
        const std::string& list) {
        std::vector<std::pair<std::string, std::map<std::string, std::string>>> out;
        // operator[] inserts an empty list for an unknown name, so an unknown list yields no rows.
        for (const auto& row : app.rows[list]) out.emplace_back(row.id, row.fields);
        return out;
    }

    // Members initialise in declaration order: the dialogs and services bind to app, and the edit
    // and queue objects need shell, edits and current before the constructor uses them.
    Ostrel::OApp app;
    FakeServices services{app};
    ShowConfirm show_confirm = wire_confirm_dialog(app);
    ShowMessage show_message = wire_message_dialog(app);
    TempDir dir;
    std::shared_ptr<Shell> shell = make_shell(kProject);
    std::shared_ptr<EditState> edits = std::make_shared<EditState>();
    std::shared_ptr<CurrentShell> current = std::make_shared<CurrentShell>(CurrentShell{shell});
    FlushEdits flush_edits{&app, edits, current};
    QueueEdit queue_edit{&app, edits, flush_edits, false};
    std::shared_ptr<OpenConfig> shown = std::make_shared<OpenConfig>();
    int tab_syncs = 0;
    ProjectWiring wiring;
    const ProjectPaths& paths = wiring.paths;
};

using Rows = std::vector<std::pair<std::string, std::map<std::string, std::string>>>;

}  // namespace Scribenta
