// The README and LICENSE panels and the source path, driven through the
// registered handlers on a project with a source folder.

#include <fstream>

#include "config/unprivileged.h"
#include "panels_fixture.h"

namespace Scribenta {
namespace {

namespace fs = std::filesystem;

// Adds a project opener and create-row helpers to the panels fixture.
class ReadmeLicense : public PanelsFixture {
protected:
    // A project "p" whose source root is `source_path` ("" for none), with
    // the manifest `manifest` there when it is not empty.
    fs::path open_project(const std::string& source_path, const std::string& manifest = "") {
        // The manifest goes into p itself when there is no source path, otherwise into
        // p/<source_path>.
        const std::string root = source_path.empty() ? "p" : "p/" + source_path;
        if (!manifest.empty()) dir.write(root + "/.scribenta", manifest);
        // The configuration always carries a source_path key, empty when there is no root.
        const fs::path file =
            dir.write("p/.scribenta-project",
                      R"({"name": "P", "build": {"source_path": ")" + source_path + R"("}})");
        show_file(file);
        return file;
    }
    // A create row's caption is its button's label, such as "Create README.md".
    std::string caption(const std::string& row) const { return text(row + "/Create Button/Label"); }
    void create(const std::string& row) { click(row + "/Create Button"); }
};

TEST_F(ReadmeLicense, NoCreateRowWithoutASourceRoot) {
    open_project("");
    // Neither an empty field nor a relative name shows the create row or loads the editor while no
    // root is set.
    for (const char* typed : {"", "README.md", "docs/README.md"}) {
        type(paths.readme_path_field, typed);
        EXPECT_FALSE(visible(paths.readme_create_row)) << typed;
        EXPECT_FALSE(wiring.readme_editor->loaded);
    }
    // Clicking create with no root writes no file at either candidate place.
    create(paths.readme_create_row);
    EXPECT_FALSE(fs::exists(dir / "p/docs/README.md"));
    EXPECT_FALSE(fs::exists(dir / "p/README.md"));
}

TEST_F(ReadmeLicense, CreateWithAnEmptyFieldUsesTheDefaultNameAndQueuesIt) {
    // The manifest names no README or LICENSE, so both create rows show the default names.
    open_project("src", R"({"build": {}})");
    for (const auto& [row, name] :
         {std::pair{paths.readme_create_row, "README.md"}, {paths.license_create_row, "LICENSE"}}) {
        EXPECT_TRUE(visible(row));
        EXPECT_EQ(caption(row), std::string("Create ") + name);
    }
    create(paths.readme_create_row);
    create(paths.license_create_row);
    EXPECT_EQ(app.value(paths.readme_path_field), "README.md");
    EXPECT_EQ(app.value(paths.license_path_field), "LICENSE");
    // Both default names are queued for the source manifest, keyed by their JSON pointer.
    EXPECT_EQ(edits->pending_source,
              (std::map<std::string, std::string>{{"/build/license", "LICENSE"},
                                                  {"/build/readme", "README.md"}}));
    for (const char* name : {"p/src/README.md", "p/src/LICENSE"}) {
        EXPECT_TRUE(fs::is_regular_file(dir / name)) << name;
        EXPECT_EQ(TempDir::read(dir / name), "") << name;
    }
    EXPECT_TRUE(wiring.readme_editor->loaded);
    EXPECT_EQ(wiring.readme_editor->path, (dir / "p/src/README.md").string());
    EXPECT_FALSE(visible(paths.readme_create_row));
    EXPECT_FALSE(visible(paths.license_create_row));
    // Advancing the fake clock past the quiet time writes the queued source edits; the written
    // manifest gains "format": 1.
    services.advance(kEditQuietMs);
    EXPECT_EQ(compact(dir / "p/src/.scribenta"),
              R"({"format":1,"build":{"license":"LICENSE","readme":"README.md"}})");
}

TEST_F(ReadmeLicense, CreateMakesMissingFoldersAndQueuesATypedNameOnlyOnce) {
    open_project("src");
    type(paths.readme_path_field, "docs/guide/README.md");
    EXPECT_EQ(caption(paths.readme_create_row), "Create docs/guide/README.md");
    EXPECT_EQ(wiring.readme_editor->path, (dir / "p/src/docs/guide/README.md").string());
    EXPECT_EQ(text(wiring.readme_editor->status_key), "README not found");
    // Typing the name already queued it, so create must not raise the edit generation again.
    const int generation = edits->generation;
    create(paths.readme_create_row);
    EXPECT_EQ(edits->generation, generation);  // nothing queued again
    EXPECT_EQ(edits->pending_source,
              (std::map<std::string, std::string>{{"/build/readme", "docs/guide/README.md"}}));
    EXPECT_EQ(TempDir::read(dir / "p/src/docs/guide/README.md"), "");
    EXPECT_TRUE(wiring.readme_editor->loaded);
    EXPECT_EQ(text(wiring.readme_editor->status_key), "");
}

// A path field queues and shows the path the create row names and creates:
// the one without blanks around it.
TEST_F(ReadmeLicense, PathsAreTakenWithoutBlanksAroundThem) {
    open_project("src");
    struct Case {
        const char* typed;
        const char* queued;
        const char* caption;
        std::string file;  // the editor's
    };
    // Blanks only count as an empty name: nothing queued, no editor file, and the caption falls
    // back to LICENSE.
    const Case cases[] = {
        {"  ", "", "Create LICENSE", ""},
        {"COPYING ", "COPYING", "Create COPYING", (dir / "p/src/COPYING").string()},
        {" docs/LICENSE\t", "docs/LICENSE", "Create docs/LICENSE",
         (dir / "p/src/docs/LICENSE").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(paths.license_path_field, c.typed);
        EXPECT_EQ(caption(paths.license_create_row), c.caption);
        EXPECT_EQ(wiring.license_editor->path, c.file);
        EXPECT_EQ(edits->pending_source.at("/build/license"), c.queued);
    }
    create(paths.license_create_row);
    EXPECT_EQ(TempDir::read(dir / "p/src/docs/LICENSE"), "");
    EXPECT_TRUE(wiring.license_editor->loaded);
    EXPECT_EQ(wiring.license_editor->path, (dir / "p/src/docs/LICENSE").string());
}

TEST_F(ReadmeLicense, AnExistingFileIsNeverTruncated) {
    open_project("src");
    // The file appears after the editor looked for it.
    dir.write("p/src/README.md", "# Keep me\n");
    EXPECT_TRUE(visible(paths.readme_create_row));
    create(paths.readme_create_row);
    EXPECT_EQ(TempDir::read(dir / "p/src/README.md"), "# Keep me\n");
    EXPECT_EQ(app.value(wiring.readme_editor->text_key), "# Keep me\n");
    EXPECT_FALSE(visible(paths.readme_create_row));

    // Something that cannot be read as a file is left alone and only reloaded.
    fs::create_directories(dir / "p/src/LICENSE");
    create(paths.license_create_row);
    EXPECT_TRUE(fs::is_directory(dir / "p/src/LICENSE"));
    EXPECT_FALSE(wiring.license_editor->loaded);
    EXPECT_TRUE(visible(paths.license_create_row));
}

// A create that fails keeps the row and the editor without a file, and says
// why: a file stands where the folder belongs, or the source folder may not
// be written (looked at as a user whose file modes bind).
TEST_F(ReadmeLicense, AFailedCreateSaysWhyAndKeepsTheRow) {
    open_project("src");
    // A file named docs blocks the folder that docs/README.md needs.
    dir.write("p/src/docs", "a file where a folder is needed");
    type(paths.readme_path_field, "docs/README.md");
    create(paths.readme_create_row);
    EXPECT_FALSE(wiring.readme_editor->loaded);
    EXPECT_TRUE(visible(paths.readme_create_row));
    EXPECT_EQ(message(),
              "Couldn't Create docs/README.md | Couldn't create README.md: cannot "
              "create its folder (Not a directory).");
    EXPECT_EQ(TempDir::read(dir / "p/src/docs"), "a file where a folder is needed");

    type(paths.readme_path_field, "README.md");
    // The temporary root is opened to all so the callback can write `seen` there; p/src keeps its
    // own modes.
    fs::permissions(dir.path(), fs::perms::all);
    const fs::path seen = dir / "seen";
    // The outcome is written to `seen` and compared after run_unprivileged returns, not asserted
    // inside the callback.
    run_unprivileged([&] {
        create(paths.readme_create_row);
        std::ofstream(seen) << message() << "\n"
                            << (wiring.readme_editor->loaded ? "loaded" : "not loaded") << "\n"
                            << (visible(paths.readme_create_row) ? "row" : "no row");
        return true;
    });
    EXPECT_EQ(TempDir::read(seen),
              "Couldn't Create README.md | Couldn't create README.md: "
              "cannot create a temporary file (Permission denied).\nnot loaded\nrow");
    EXPECT_FALSE(fs::exists(dir / "p/src/README.md"));
}

TEST_F(ReadmeLicense, AnAbsoluteLicensePathIgnoresTheSourceRoot) {
    const fs::path license = dir.write("shared/LICENSE", "MIT\n");
    open_project("src");
    // An absolute path is used as it stands, so the editor loads shared/LICENSE and no create row
    // is needed.
    type(paths.license_path_field, license.string());
    EXPECT_EQ(wiring.license_editor->path, license.string());
    EXPECT_EQ(app.value(wiring.license_editor->text_key), "MIT\n");
    EXPECT_FALSE(visible(paths.license_create_row));
}

// Another folder has another manifest: the path fields and the editors
// show what it names, and neither manifest is written.
TEST_F(ReadmeLicense, ANewSourceRootShowsTheFilesItsManifestNames) {
    dir.write("p/src/README.md", "old readme");
    dir.write("p/next/NOTES.md", "new readme");
    dir.write("p/next/COPYING", "new licence");
    dir.write("p/next/guides/a.md", "new topic");
    const std::string next_manifest =
        R"({"build": {"readme": "NOTES.md", "license": "COPYING",
            "topics": [{"slug": "a", "source": "guides/a.md"}]}})";
    dir.write("p/next/.scribenta", next_manifest);
    const fs::path config = open_project("src", R"({"build": {"readme": "README.md"}})");
    EXPECT_EQ(app.value(wiring.readme_editor->text_key), "old readme");
    EXPECT_TRUE(visible(paths.license_create_row));

    // A new root rereads the fields and editors from next's manifest; only source_path is queued,
    // for the configuration.
    type(paths.source_path_field, "next");
    EXPECT_EQ(wiring.state->source_path, "next");
    EXPECT_EQ(app.value(paths.readme_path_field), "NOTES.md");
    EXPECT_EQ(app.value(paths.license_path_field), "COPYING");
    EXPECT_EQ(app.value(wiring.readme_editor->text_key), "new readme");
    EXPECT_EQ(app.value(wiring.license_editor->text_key), "new licence");
    EXPECT_EQ(app.value(wiring.topics_editor->text_key), "new topic");
    EXPECT_FALSE(visible(paths.license_create_row));
    EXPECT_EQ(edits->pending, (std::map<std::string, std::string>{{"/build/source_path", "next"}}));
    EXPECT_TRUE(edits->pending_source.empty());
    services.advance(kEditQuietMs);
    // After the quiet time only the configuration is written; both manifests keep their contents.
    EXPECT_EQ(compact(config), R"({"format":1,"name":"P","build":{"source_path":"next"}})");
    EXPECT_EQ(TempDir::read(dir / "p/next/.scribenta"), next_manifest);
    EXPECT_EQ(compact(dir / "p/src/.scribenta"), R"({"build":{"readme":"README.md"}})");

    type(paths.source_path_field, "");  // no root: the create rows go
    EXPECT_FALSE(visible(paths.readme_create_row));
}

// A root naming the same folder otherwise keeps the fields as they stand.
TEST_F(ReadmeLicense, ASourceRootNamingTheSameFolderKeepsTheFieldsAsTheyStand) {
    dir.write("p/src/README.md", "readme");
    dir.write("p/src/OTHER.md", "other");
    open_project("src", R"({"build": {"readme": "README.md"}})");
    type(paths.readme_path_field, "OTHER.md");
    // "./src/" names the same folder as "src", so the typed README field and its queued edit stay.
    type(paths.source_path_field, "./src/");
    EXPECT_EQ(app.value(paths.readme_path_field), "OTHER.md");
    EXPECT_EQ(app.value(wiring.readme_editor->text_key), "other");
    EXPECT_EQ(edits->pending_source,
              (std::map<std::string, std::string>{{"/build/readme", "OTHER.md"}}));
}

TEST_F(ReadmeLicense, NothingIsQueuedOrLoadedWhileNoConfigurationIsOpen) {
    open_project("src");
    // With the edit state cleared there is no open configuration: typed fields queue nothing and
    // the editor gets no path.
    clear_edit_state(*edits);
    type(paths.readme_path_field, "README.md");
    type(paths.source_path_field, "elsewhere");
    EXPECT_TRUE(edits->pending_source.empty());
    EXPECT_TRUE(edits->pending.empty());
    EXPECT_EQ(wiring.readme_editor->path, "");
    // The wiring state still records the typed source path.
    EXPECT_EQ(wiring.state->source_path, "elsewhere");  // kept all the same
    create(paths.readme_create_row);
    EXPECT_FALSE(fs::exists(dir / "p/elsewhere"));
    EXPECT_FALSE(fs::exists(dir / "p/src/README.md"));
}

// Every redraw, of the same project or another one, keeps what was typed in
// the three file editors: only Save or an answered question lets it go.
TEST_F(ReadmeLicense, RedrawsKeepUnsavedFileText) {
    dir.write("p/src/README.md", "readme");
    dir.write("p/src/LICENSE", "license");
    dir.write("p/src/intro.md", "intro");
    const fs::path config =
        open_project("src", R"({"build": {"readme": "README.md", "license": "LICENSE",
                   "topics": [{"label": "Intro", "source": "intro.md"}]}})");
    const std::vector<std::pair<std::shared_ptr<FileEditor>, std::string>> editors = {
        {wiring.readme_editor, "readme"},
        {wiring.license_editor, "license"},
        {wiring.topics_editor, "intro"}};
    const auto type_into_all = [&] {
        for (const auto& [editor, saved] : editors) type(editor->text_key, saved + " typed");
    };
    const auto expect_all = [&](const std::string& tail, const std::string& status) {
        for (const auto& [editor, saved] : editors) {
            EXPECT_EQ(app.value(editor->text_key), saved + tail) << saved;
            EXPECT_EQ(text(editor->status_key), status) << saved;
        }
    };
    // First everything matches the saved files with no status.
    expect_all("", "");
    type_into_all();
    // Reloading the same project keeps the typed text and marks each editor unsaved.
    shell->reload();
    expect_all(" typed", "Unsaved changes");
    // Clearing the edit state and showing the file again also keeps the typed text.
    clear_edit_state(*edits);
    show_file(config);
    expect_all(" typed", "Unsaved changes");
}

}  // namespace
}  // namespace Scribenta
