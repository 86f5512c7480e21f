// A new source root brings its own build manifest: once the root is
// changed, the README and License names, the topics and every manifest edit
// are those of the new root's manifest, and what this window wrote there is
// never taken for another program's change. Edits queued for the old
// manifest go to the old manifest.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/fake_services.h"
#include "tests/app_window/window_fixture.h"

namespace window_test {
namespace {

namespace fs = std::filesystem;

const std::string kPanels = kProjectPanels;
const std::string kSourceRoot = kPanels + "/Source Panel/Local Form/Source Path Field";
const std::string kReadme = kPanels + "/Readme Panel";
const std::string kLicense = kPanels + "/License Panel";
const std::string kTopics = kPanels + "/Topics Panel";
const std::string kLabel = kTopics + "/Meta Form/Label Field";
const std::string kTopicEditor = kTopics + "/File Editor";
const std::string kCancel = kConfirm + "/Body/Actions/Cancel Button";

using Labels = std::vector<std::string>;

class SourceRoot : public Window {
protected:
    // The project of open_project_with_files (root "src", topic "Intro"),
    // and beside "src" the folder "docs" with a manifest of its own.
    void open_two_roots(const std::string& docs_readme = "GUIDE.md") {
        dir.write("p/docs/GUIDE.md", "guide");
        dir.write("p/docs/setup.md", "setup");
        dir.write("p/docs/.scribenta", R"({"build": {"readme": ")" + docs_readme + R"(",
            "topics": [{"label": "Setup", "source": "setup.md"},
                       {"label": "Usage", "source": "usage.md"}]}})");
        open_project_with_files();
        src_manifest = TempDir::read(dir / "p/src/.scribenta");
    }
    nlohmann::json manifest(const char* root) {
        return nlohmann::json::parse(TempDir::read(dir / "p" / root / ".scribenta"));
    }
    // The topics listed, by label.
    Labels topics() const {
        Labels labels;
        for (const auto& option : app.options.at(kTopics + "/Selector Row/Item Combo")) {
            labels.push_back(option.label);
        }
        return labels;
    }

    FakeServices services{app};
    std::string src_manifest;  // as written before the test
};

const Labels kDocsTopics = {"Setup", "Usage"};

// What the form draws from the manifest follows the root at once.
TEST_F(SourceRoot, TheFormShowsTheNewRootsManifest) {
    open_two_roots();
    ASSERT_EQ(topics(), Labels{"Intro"});
    type(kSourceRoot, "docs");
    EXPECT_TRUE(hidden(kConfirm));
    EXPECT_EQ(topics(), kDocsTopics);
    EXPECT_EQ(app.value(kLabel), "Setup");
    EXPECT_EQ(app.value(kTopics + "/Meta Form/Source Field"), "setup.md");
    EXPECT_EQ(app.value(kTopicEditor), "setup");
    EXPECT_EQ(app.value(kReadme + "/Path Form/Readme Path Field"), "GUIDE.md");
    EXPECT_EQ(app.value(kReadme + "/Readme Editor"), "guide");
    EXPECT_EQ(app.value(kLicense + "/Path Form/License Path Field"), "");
    EXPECT_EQ(text(kLicense + "/Create Row/Create Button/Label"), "Create LICENSE");

    type(kSourceRoot, "src");  // and back
    EXPECT_EQ(topics(), Labels{"Intro"});
    EXPECT_EQ(app.value(kReadme + "/Readme Editor"), "readme");
    EXPECT_EQ(app.value(kLicense + "/License Editor"), "license");
    EXPECT_EQ(app.value(kTopicEditor), "intro");
    services.advance(500);
    EXPECT_EQ(TempDir::read(dir / "p/src/.scribenta"), src_manifest);
}

// A Label edit after the root change lands in the new manifest; one typed
// before it, in the old one. A write the old manifest refuses is said before
// anything else, the root stays until typed again, and the refused edit
// never reaches the new manifest.
struct SwitchCase {
    const char* name;
    const char* before;     // typed into the old root's Label first; nullptr for none
    bool written_between;   // the quiet period passes between the root and the Label edit
    const char* old_text;   // another program's text of the old manifest; nullptr to keep it
    const char* old_label;  // the old manifest's label afterwards
    const char* message;    // the message the root change meets; "" for none
};

void PrintTo(const SwitchCase& c, std::ostream* out) {
    *out << c.name;
}

class SourceRootSwitch : public SourceRoot, public testing::WithParamInterface<SwitchCase> {};

TEST_P(SourceRootSwitch, ALabelEditGoesToTheManifestShown) {
    const SwitchCase& c = GetParam();
    open_two_roots();
    if (c.old_text) {
        dir.write("p/src/.scribenta", c.old_text);
        src_manifest = c.old_text;
    }
    if (c.before) type(kLabel, c.before);
    type(kSourceRoot, "docs");
    EXPECT_EQ(text(kMessage + "/Body/Message"), hidden(kMessage) ? "" : c.message);
    EXPECT_EQ(hidden(kMessage), std::string(c.message).empty());
    if (!hidden(kMessage)) {
        EXPECT_TRUE(hidden(kConfirm));
        EXPECT_EQ(app.value(kSourceRoot), "src");
        EXPECT_EQ(topics(), Labels{"Intro"});
        click(kMessage + "/Body/OK Button");
        type(kSourceRoot, "docs");
    }
    EXPECT_EQ(topics(), kDocsTopics);
    if (c.written_between) services.advance(500);
    type(kLabel, "Setup guide");
    services.advance(500);
    EXPECT_TRUE(hidden(kMessage)) << text(kMessage + "/Body/Message");
    const auto docs = manifest("docs");
    EXPECT_EQ(docs["build"]["topics"][0]["label"], "Setup guide");
    EXPECT_EQ(docs["build"]["topics"][1]["label"], "Usage");
    if (c.old_label) {
        EXPECT_EQ(manifest("src")["build"]["topics"][0]["label"], c.old_label);
    } else {
        EXPECT_EQ(TempDir::read(dir / "p/src/.scribenta"), src_manifest);
    }
    EXPECT_EQ(
        nlohmann::json::parse(TempDir::read(dir / "p/.scribenta-project"))["build"]["source_path"],
        "docs");
    EXPECT_EQ(topics(), kDocsTopics);
}

INSTANTIATE_TEST_SUITE_P(
    Window, SourceRootSwitch,
    testing::Values(SwitchCase{"RootWrittenFirst", nullptr, true, nullptr, nullptr, ""},
                    SwitchCase{"InOneQuietPeriod", nullptr, false, nullptr, nullptr, ""},
                    SwitchCase{"OldLabelTypedFirst", "Intro edited", false, nullptr, "Intro edited",
                               ""},
                    SwitchCase{"OldManifestRefuses", "Intro edited", true, "{\"build\": [", nullptr,
                               "Couldn't save .scribenta: it is not valid JSON (line 1)."}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

// Entries are chosen by position in the list shown, which is the new
// manifest's.
TEST_F(SourceRoot, RemoveAndSwitchActOnTheNewManifest) {
    open_two_roots();
    type(kSourceRoot, "docs");
    app.dispatch_event(kTopics + "/Selector Row/Item Combo", "select:1");
    EXPECT_EQ(app.value(kLabel), "Usage");
    click(kTopics + "/Selector Row/Remove Button");
    EXPECT_EQ(confirmation().at(1),
              "Remove topic 'Usage' from this project? The Markdown file stays on disk.");
    click(kConfirmButton);
    EXPECT_TRUE(hidden(kMessage)) << text(kMessage + "/Body/Message");
    EXPECT_EQ(topics(), Labels{"Setup"});
    EXPECT_EQ(manifest("docs")["build"]["topics"].size(), 1u);
    EXPECT_EQ(TempDir::read(dir / "p/src/.scribenta"), src_manifest);
}

// Unsaved text stays with its file across the change: a manifest naming
// the same file keeps it without a question; one naming another file asks
// first, and Discard shows the new root's files.
TEST_F(SourceRoot, UnsavedTextStaysWithItsFile) {
    open_two_roots("../src/README.md");
    const std::string readme = kReadme + "/Readme Editor";
    type(readme, "readme typed");
    type(kSourceRoot, "docs");
    EXPECT_TRUE(hidden(kConfirm));
    EXPECT_EQ(topics(), kDocsTopics);
    EXPECT_EQ(app.value(kReadme + "/Path Form/Readme Path Field"), "../src/README.md");
    EXPECT_EQ(app.value(readme), "readme typed");
    EXPECT_EQ(text(kReadme + "/Readme Status Bar/Status Message"), "Unsaved changes");
    click(kReadme + "/Readme Status Bar/Save Button");
    EXPECT_EQ(TempDir::read(dir / "p/src/README.md"), "readme typed");

    type(kTopicEditor, "setup typed");
    type(kSourceRoot, "src");
    EXPECT_EQ(confirmation().at(1),
              "The Topics editor has unsaved changes. Changing the path will discard them.");
    click(kCancel);
    EXPECT_EQ(app.value(kSourceRoot), "docs");
    EXPECT_EQ(topics(), kDocsTopics);
    EXPECT_EQ(app.value(kTopicEditor), "setup typed");

    type(kSourceRoot, "src");
    click(kConfirmButton);
    EXPECT_EQ(app.value(kSourceRoot), "src");
    EXPECT_EQ(topics(), Labels{"Intro"});
    EXPECT_EQ(app.value(kTopicEditor), "intro");
    EXPECT_EQ(TempDir::read(dir / "p/docs/setup.md"), "setup");
}

}  // namespace
}  // namespace window_test
