/*
 * Tests of the configurator's wiring on the bare fixture: the state before anything is shown, the
 * paths and file editors it registers, the unsaved-text guard of those editors, and the order in
 * which the later panels' hooks run while a configuration renders. Each test builds its files in
 * the fixture's temporary folder, renders one with show_file, and checks the store, the wiring's
 * state and the shell.
 */
#include "project_fixture.h"

namespace Scribenta {
namespace {

class ProjectWiringTest : public ProjectFixture {};

TEST_F(ProjectWiringTest, StartState) {
    EXPECT_TRUE(has_word(paths.build_button, "Disabled"));
    // The disabled build is kept both as a word on the button node and as a flag in the wiring
    // state.
    EXPECT_TRUE(wiring.state->build_disabled);
    EXPECT_EQ(paths.build_button, kProject + "/Editor Panel/Panels/Build Panel/Build Button");
    EXPECT_FALSE(visible(paths.readme_create_row));
    EXPECT_FALSE(visible(paths.license_create_row));
    for (const auto* editor :
         {&wiring.readme_editor, &wiring.license_editor, &wiring.topics_editor}) {
        EXPECT_TRUE(has_word((*editor)->save_key, "Disabled")) << (*editor)->save_key;
        EXPECT_TRUE(app.is_checked((*editor)->wrap_key));
    }
    EXPECT_EQ(wiring.readme_editor->text_key,
              kProject + "/Editor Panel/Panels/Readme Panel/Readme Editor");
    EXPECT_EQ(wiring.license_editor->status_key,
              kProject + "/Editor Panel/Panels/License Panel/License Status Bar/Status Message");
    EXPECT_EQ(wiring.topics_editor->save_key,
              kProject + "/Editor Panel/Panels/Topics Panel/File Status Bar/Save Button");
    EXPECT_EQ(wiring.topics_editor->not_found_message, "Topic source not found");

    // The shell registers the three file editors in this order.
    EXPECT_EQ(editor_names(shell->file_editors),
              (std::vector<std::string>{"README editor", "License editor", "Topics editor"}));
    ASSERT_TRUE(shell->reload);
    // With nothing shown, reload must not open a configuration, so edits keep no config path.
    shell->reload();  // nothing shown yet: renders nothing
    EXPECT_TRUE(edits->config_path.empty());
}

TEST_F(ProjectWiringTest, GuardsReportUnsavedFileEditorText) {
    // The manifest beside the configuration names LICENSE, so the license editor loads "MIT\n" and
    // typing into it makes it unsaved.
    dir.write("p/.scribenta", R"({"build": {"license": "LICENSE"}})");
    dir.write("p/LICENSE", "MIT\n");
    show_file(dir.write("p/.scribenta-project", "{}"));
    EXPECT_TRUE(unsaved_editors(app, *shell).empty());
    type(wiring.license_editor->text_key, "MIT!\n");
    EXPECT_EQ(editor_names(unsaved_editors(app, *shell)),
              std::vector<std::string>{"License editor"});
}

TEST_F(ProjectWiringTest, HooksOfLaterPanelsRunInOrderWhileRendering) {
    std::vector<std::string> calls;
    // The hooks are replaced before show_file, so rendering calls these recorders.
    wiring.hooks->refresh_versions = [&] { calls.push_back("versions " + edits->config_path); };
    wiring.hooks->refresh_readme_create_row = [&] { calls.push_back("readme"); };
    wiring.hooks->refresh_license_create_row = [&] { calls.push_back("license"); };
    wiring.hooks->populate_topics = [&](const nlohmann::json& manifest, const std::string& folder) {
        calls.push_back("topics " + manifest.dump() + " " + folder);
    };
    dir.write("p/.scribenta", R"({"build": {"topics": []}})");
    const auto config = dir.write("p/.scribenta-project", "{}");
    show_file(config);
    // Versions runs first and already sees edits->config_path set to the shown file; topics last,
    // with the manifest read from p/.scribenta and its folder p.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "versions " + config.string(), "readme", "license",
                         R"(topics {"build":{"topics":[]}} )" + (dir / "p").string()}));
}

}  // namespace
}  // namespace Scribenta
