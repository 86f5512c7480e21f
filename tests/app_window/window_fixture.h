/*
 * Test fixture that builds the app window into an Ostrel::OApp and then reads and drives it. The
 * fixture replaces the file picker: it logs each request in `requests` and answers with `picked`,
 * so a test must set `picked` before the step that opens the picker. Helpers write site and
 * project files into a TempDir and pass a path through SCRIBENTA_DEV_OPEN before calling
 * build_app. Queries read the app's hidden set, node states, texts and rows, and clicks, typing
 * and row actions go through the app's dispatch and row handlers.
 */
#pragma once

// The window declaration on a bare state store: no widgets, a file picker
// that answers with whatever the test put in `picked`.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "ext/ostrel/engine/oapp.h"
#include "ext/ostrel/runtime/desktop_app.h"
#include "tests/config/temp_dir.h"

namespace window_test {

// Root window path; the other window paths are built from it, so kSite expands to "App/Scribenta
// Window/Config Pane/Site Configurator", while the dialogs sit under "App" directly.
inline const std::string W = "App/Scribenta Window";
inline const std::string kLeftTabs = W + "/Titlebar/Left Tabs";
inline const std::string kAppTab = W + "/Titlebar/Right Tabs/App Tab";
inline const std::string kConfigPane = W + "/Config Pane";
inline const std::string kSite = kConfigPane + "/Site Configurator";
inline const std::string kProject = kConfigPane + "/Project Configurator";
inline const std::string kMessage = "App/Message Dialog";
inline const std::string kConfirm = "App/Confirm Dialog";
inline const std::string kNewWebsite = "App/New Website Dialog";
inline const std::string kConfirmButton = kConfirm + "/Body/Actions/Confirm Button";
inline const std::string kProjectPanels = kProject + "/Editor Panel/Panels";
inline const std::string kSitePanels = kSite + "/Editor Panel/Panels";
inline const std::string kPolicies = kSitePanels + "/Policies Panel";

class Window : public testing::Test {
protected:
    void SetUp() override {
        // Clears any value left by the surrounding environment or an earlier test, so a plain
        // build() starts with the variable unset.
        unsetenv("SCRIBENTA_DEV_OPEN");
        // Answers synchronously inside the call with the current `picked`, which is an empty
        // string unless the test set it.
        app.pick_service = [this](const Ostrel::PickRequest& request, Ostrel::PathCallback done) {
            requests.push_back(request);
            done(picked);
        };
    }
    // Clears it again so a value set by build(open_list) does not carry over to the next test.
    void TearDown() override { unsetenv("SCRIBENTA_DEV_OPEN"); }

    void build(const std::string& open_list) {
        // The final 1 overwrites any existing value, and the variable is set before build_app
        // runs.
        setenv("SCRIBENTA_DEV_OPEN", open_list.c_str(), 1);
        Ostrel::build_app(app);
    }
    void build() { Ostrel::build_app(app); }

    // Writes the site marker file and returns its full path as a string, ready to pass to
    // build(open_list).
    std::string site(const std::string& folder, const std::string& title = "Docs") {
        return dir
            .write(folder + "/.scribenta-site",
                   "{\"format\": 1, \"title\": \"" + title + "\", \"projects\": []}\n")
            .string();
    }
    // The slug is always "p"; only the display name varies.
    std::string project(const std::string& folder, const std::string& name) {
        return dir
            .write(folder + "/.scribenta-project",
                   "{\"slug\": \"p\", \"name\": \"" + name + "\"}\n")
            .string();
    }

    // A project "p" whose source root "src" holds a README, a LICENSE and
    // one topic ("intro.md"), holding "readme", "license" and "intro", shown.
    // The topic's source may name another file, such as the README.
    void open_project_with_files(const std::string& topic_source = "intro.md") {
        dir.write("p/src/README.md", "readme");
        dir.write("p/src/LICENSE", "license");
        dir.write("p/src/intro.md", "intro");
        dir.write("p/src/.scribenta",
                  R"({"build": {"readme": "README.md", "license": "LICENSE",
                      "topics": [{"label": "Intro", "source": ")" +
                      topic_source + R"("}]}})");
        // Opens the project by passing the path of its marker file, written last so the source
        // files already exist.
        build(dir.write("p/.scribenta-project", R"({"slug": "p", "name": "P",
                            "build": {"source_path": "src"}})")
                  .string());
    }
    // A site "s" with the policy "privacy" and the custom home section
    // "news", their files holding "privacy" and "<p>news</p>", shown.
    void open_site_with_files() {
        dir.write("s/policies/privacy.md", "privacy");
        dir.write("s/content-fragments/news_home.html", "<p>news</p>");
        build(dir.write("s/.scribenta-site", R"({"format": 1, "title": "S", "projects": [],
                  "home": {"sections": [{"type": "custom", "id": "news", "label": "News",
                           "body": "/content-fragments/news_home.html"}]},
                  "policies": [{"slug": "privacy", "name": "Privacy",
                                "file": "policies/privacy.md"}]})")
                  .string());
    }
    // Either of the two above.
    void open_with_files(bool site) {
        if (site) {
            open_site_with_files();
        } else {
            open_project_with_files();
        }
    }
    // The confirmation on screen: title, message and confirm label.
    std::vector<std::string> confirmation() const {
        // An empty result means no confirmation is shown, which tests can compare against {}.
        if (hidden(kConfirm)) return {};
        return {text(kConfirm + "/Titlebar/Title"), text(kConfirm + "/Body/Message"),
                text(kConfirm + "/Body/Actions/Confirm Button/Label")};
    }

    // Any path not in the hidden set counts as shown, including paths the app never created.
    bool hidden(const std::string& path) const { return app.hidden.count(path) > 0; }
    // False both when the node has no state entry and when it lacks the word.
    bool has(const std::string& path, const std::string& word) const {
        const auto it = app.node_states.find(path);
        return it != app.node_states.end() && it->second.count(word) > 0;
    }
    std::string text(const std::string& path) const {
        const auto it = app.texts.find(path);
        // Unknown paths give an empty string, so they cannot be told apart from an empty text.
        return it == app.texts.end() ? std::string() : it->second;
    }
    std::vector<std::string> tab_ids() const {
        std::vector<std::string> ids;
        // An empty vector when the "leftTabs" list has no rows entry at all.
        const auto it = app.rows.find("leftTabs");
        if (it != app.rows.end()) {
            for (const auto& row : it->second) ids.push_back(row.id);
        }
        return ids;
    }
    std::string tab_field(const std::string& id, const std::string& field) const {
        // at() throws std::out_of_range if "leftTabs" is missing; the first row with the id wins,
        // and a missing field yields an empty string.
        for (const auto& row : app.rows.at("leftTabs")) {
            if (row.id != id) continue;
            const auto it = row.fields.find(field);
            return it == row.fields.end() ? std::string() : it->second;
        }
        return "<no tab>";
    }
    void click(const std::string& path) { app.dispatch_event(path, "click"); }
    void type(const std::string& path, const std::string& value) {
        // Typing is sent as one event whose name carries the whole value, e.g. "input:abc".
        app.dispatch_event(path, "input:" + value);
    }
    void tab_action(const std::string& list, const std::string& row, const std::string& action) {
        // at() throws if no row handler is registered for the list.
        app.row_action_handlers.at(list)(list, row, action);
    }
    // Types into the shown configurator's JSON text view, as a user would.
    void edit_text_view(const std::string& shell, const std::string& value) {
        type(shell + "/Text Panel/Text Editor", value);
    }

    TempDir dir;
    Ostrel::OApp app;
    // The picker's answer, read at pick time rather than at SetUp.
    std::string picked;
    // Every pick request, in the order the app made them.
    std::vector<Ostrel::PickRequest> requests;
};

}  // namespace window_test
