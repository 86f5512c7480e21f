// Save in a file editor or the JSON view writes the whole file. When that
// file changed since the saving editor read or wrote it, whoever changed
// it (another program, a checkout, another editor of this window), Save
// asks first: Cancel leaves the file and the typed text alone, Replace
// writes. The editor's own earlier Save never counts as a change, a file
// that is gone is written without a question, and an editor with no
// unsaved text shows what another editor of the window saved to its file.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/fake_services.h"
#include "tests/app_window/window_fixture.h"

namespace window_test {
namespace {

namespace fs = std::filesystem;

const std::string kPanels = kProject + "/Editor Panel/Panels";
const std::string kSection = "App/Edit Section Dialog/Body/Editor Group";

// The question Save asks before replacing a change to `file`: title, text
// and the button that replaces.
std::vector<std::string> replace_question(const fs::path& file) {
    return {"Replace Changes Made Elsewhere?",
            fs::canonical(file).string() +
                " was changed since this editor last read or saved it. Saving replaces those "
                "changes.",
            "Replace"};
}

struct SaveCase {
    const char* name;
    bool site;           // the site is shown, else the project
    std::string opener;  // clicked first to show the editor; "" for none
    std::string editor;  // where the text is typed
    std::string save;    // its Save button
    const char* file;    // the file it writes
    const char* mine;    // typed
    const char* theirs;  // another program's change
};

void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

const SaveCase kCases[] = {
    {"Readme", false, "", kPanels + "/Readme Panel/Readme Editor",
     kPanels + "/Readme Panel/Readme Status Bar/Save Button", "p/src/README.md", "# Mine\n",
     "# Theirs\n"},
    {"License", false, "", kPanels + "/License Panel/License Editor",
     kPanels + "/License Panel/License Status Bar/Save Button", "p/src/LICENSE", "Mine", "Theirs"},
    {"Topic", false, "", kPanels + "/Topics Panel/File Editor",
     kPanels + "/Topics Panel/File Status Bar/Save Button", "p/src/intro.md", "mine", "theirs"},
    {"ProjectJson", false, kProject + "/View Bar/Text View Tab",
     kProject + "/Text Panel/Text Editor", kProject + "/Text Panel/Status Bar/Save Button",
     "p/.scribenta-project", R"({"slug": "p", "name": "Mine"})",
     R"({"slug": "p", "name": "Theirs"})"},
    {"Policy", true, "", kSitePanels + "/Policies Panel/File Editor",
     kSitePanels + "/Policies Panel/File Status Bar/Save Button", "s/policies/privacy.md", "mine",
     "theirs"},
    {"SectionContent", true, "homeSections/home-0/edit", kSection + "/File Editor",
     kSection + "/File Status Bar/Save Button", "s/content-fragments/news_home.html", "<p>mine</p>",
     "<p>theirs</p>"},
    {"SiteJson", true, kSite + "/View Bar/Text View Tab", kSite + "/Text Panel/Text Editor",
     kSite + "/Text Panel/Status Bar/Save Button", "s/.scribenta-site",
     R"({"title": "Mine", "projects": []})", R"({"title": "Theirs", "projects": []})"},
};

class SaveElsewhere : public Window, public testing::WithParamInterface<SaveCase> {
protected:
    // The case's configuration shown, with its editor on screen.
    void open() {
        const SaveCase& c = GetParam();
        open_with_files(c.site);
        if (c.opener == "homeSections/home-0/edit") {
            tab_action("homeSections", "home-0", "edit");
        } else if (!c.opener.empty()) {
            click(c.opener);
        }
    }
    fs::path file() const { return dir / GetParam().file; }
    void save() { click(GetParam().save); }

    FakeServices services{app};
};

TEST_P(SaveElsewhere, AChangeElsewhereIsAskedAboutAndCancelKeepsBoth) {
    const SaveCase& c = GetParam();
    open();
    type(c.editor, c.mine);
    dir.write(c.file, c.theirs);

    save();
    EXPECT_EQ(confirmation(), replace_question(file()));
    click(kConfirm + "/Body/Actions/Cancel Button");
    EXPECT_EQ(TempDir::read(file()), c.theirs);
    EXPECT_EQ(app.value(c.editor), c.mine);

    save();
    click(kConfirm + "/Body/Actions/Confirm Button");
    EXPECT_TRUE(hidden(kConfirm));
    EXPECT_EQ(TempDir::read(file()), c.mine);
}

TEST_P(SaveElsewhere, OwnWritesAndGoneFilesAreWrittenWithoutAsking) {
    const SaveCase& c = GetParam();
    open();
    type(c.editor, c.mine);
    save();
    EXPECT_TRUE(hidden(kConfirm));
    EXPECT_EQ(TempDir::read(file()), c.mine);

    // A second Save over the first.
    const std::string again = std::string(c.theirs);
    type(c.editor, again);
    save();
    EXPECT_TRUE(hidden(kConfirm));
    EXPECT_EQ(TempDir::read(file()), again);

    fs::remove(file());
    type(c.editor, c.mine);
    save();
    EXPECT_TRUE(hidden(kConfirm));
    EXPECT_EQ(TempDir::read(file()), c.mine);
}

INSTANTIATE_TEST_SUITE_P(Window, SaveElsewhere, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SaveCase>& info) {
                             return std::string(info.param.name);
                         });

// One step of what the user and other programs do.
struct Step {
    enum Kind { Type, Click, Outside, Shows } kind;
    std::string where;  // node typed into, clicked or read; file below the folder written
    std::string text;   // typed, written, or shown; "" for a click
};

// Steps that end with a Save in `save`, asked about or not.
struct OwnChangeCase {
    const char* name;
    bool site;                 // the site is shown, else the project
    const char* topic_source;  // the project's topic's file
    std::vector<Step> steps;
    std::string save;     // the Save clicked last
    const char* file;     // the file it writes
    const char* before;   // the file's text when it is clicked
    bool asks;            // whether it asks before replacing
    const char* written;  // the file's text after Save, or Replace
};

void PrintTo(const OwnChangeCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string kReadme = kPanels + "/Readme Panel/Readme Editor";
const std::string kReadmeSave = kPanels + "/Readme Panel/Readme Status Bar/Save Button";
const std::string kTopic = kPanels + "/Topics Panel/File Editor";
const std::string kTopicSave = kPanels + "/Topics Panel/File Status Bar/Save Button";
const std::string kPolicy = kPolicies + "/File Editor";
const std::string kPolicySave = kPolicies + "/File Status Bar/Save Button";
const std::string kSiteText = kSite + "/Text Panel/Text Editor";
const std::string kSiteTextSave = kSite + "/Text Panel/Status Bar/Save Button";
const std::string kSiteTextTab = kSite + "/View Bar/Text View Tab";
const std::string kSiteEditorTab = kSite + "/View Bar/Editor View Tab";
const std::string kAddPolicy = "App/Add Policy Dialog/Body";

const OwnChangeCase kOwnChangeCases[] = {
    // Two editors of one file: the Topics editor shows the README.
    {"ReadmeSavedTopicFollows",
     false,
     "README.md",
     {{Step::Type, kReadme, "readme README-EDIT"},
      {Step::Click, kReadmeSave, ""},
      {Step::Shows, kTopic, "readme README-EDIT"},
      {Step::Type, kTopic, "readme README-EDIT TOPIC-EDIT"}},
     kTopicSave,
     "p/src/README.md",
     "readme README-EDIT",
     false,
     "readme README-EDIT TOPIC-EDIT"},
    {"TopicTypedFirstThenReadmeSaved",
     false,
     "README.md",
     {{Step::Type, kTopic, "readme TOPIC-EDIT"},
      {Step::Type, kReadme, "readme README-EDIT"},
      {Step::Click, kReadmeSave, ""},
      {Step::Shows, kTopic, "readme TOPIC-EDIT"}},
     kTopicSave,
     "p/src/README.md",
     "readme README-EDIT",
     true,
     "readme TOPIC-EDIT"},
    {"ReadmeTypedFirstThenTopicSaved",
     false,
     "README.md",
     {{Step::Type, kReadme, "readme README-EDIT"},
      {Step::Type, kTopic, "readme TOPIC-EDIT"},
      {Step::Click, kTopicSave, ""},
      {Step::Shows, kReadme, "readme README-EDIT"}},
     kReadmeSave,
     "p/src/README.md",
     "readme TOPIC-EDIT",
     true,
     "readme README-EDIT"},
    // A checkout puts back bytes this window once saved, after the editor
    // had read what another program made of them.
    {"PolicyCheckoutOfItsOwnSave",
     true,
     "intro.md",
     {{Step::Type, kPolicy, "saved"},
      {Step::Click, kPolicySave, ""},
      {Step::Outside, "s/policies/privacy.md", "saved\nappended\n"},
      {Step::Click, kSiteTextTab, ""},
      {Step::Click, kSiteEditorTab, ""},
      {Step::Shows, kPolicy, "saved\nappended\n"},
      {Step::Type, kPolicy, "saved\nappended\ntyped"},
      {Step::Outside, "s/policies/privacy.md", "saved"}},
     kPolicySave,
     "s/policies/privacy.md",
     "saved",
     true,
     "saved\nappended\ntyped"},
    // The same for the page an Add created: once the editor read another
    // program's text there, those first bytes are no longer the window's.
    {"PolicyCheckoutOfItsAddedPage",
     true,
     "intro.md",
     {{Step::Click, kPolicies + "/Selector Row/Add Button", ""},
      {Step::Type, kAddPolicy + "/Name Editor", "Terms"},
      {Step::Click, kAddPolicy + "/Actions/Create Button", ""},
      {Step::Shows, kPolicy, "# Terms\n"},
      {Step::Outside, "s/policies/terms.md", "theirs\n"},
      {Step::Click, kSiteTextTab, ""},
      {Step::Click, kSiteEditorTab, ""},
      {Step::Shows, kPolicy, "theirs\n"},
      {Step::Type, kPolicy, "theirs\nx"},
      {Step::Outside, "s/policies/terms.md", "# Terms\n"}},
     kPolicySave,
     "s/policies/terms.md",
     "# Terms\n",
     true,
     "theirs\nx"},
    {"SiteJsonCheckoutOfItsOwnSave",
     true,
     "intro.md",
     {{Step::Click, kSiteTextTab, ""},
      {Step::Type, kSiteText, R"({"title": "Saved", "projects": []})"},
      {Step::Click, kSiteTextSave, ""},
      {Step::Outside, "s/.scribenta-site", R"({"title": "Appended", "projects": []})"},
      {Step::Click, kSiteEditorTab, ""},
      {Step::Click, kSiteTextTab, ""},
      {Step::Shows, kSiteText, R"({"title": "Appended", "projects": []})"},
      {Step::Type, kSiteText, R"({"title": "Typed", "projects": []})"},
      {Step::Outside, "s/.scribenta-site", R"({"title": "Saved", "projects": []})"}},
     kSiteTextSave,
     "s/.scribenta-site",
     R"({"title": "Saved", "projects": []})",
     true,
     R"({"title": "Typed", "projects": []})"},
};

class OwnChanges : public Window, public testing::WithParamInterface<OwnChangeCase> {
protected:
    FakeServices services{app};
};

TEST_P(OwnChanges, AreAskedAboutUnlessTheEditorShowsThem) {
    const OwnChangeCase& c = GetParam();
    if (c.site) {
        open_site_with_files();
    } else {
        open_project_with_files(c.topic_source);
    }
    for (const Step& step : c.steps) {
        switch (step.kind) {
            case Step::Type:
                type(step.where, step.text);
                break;
            case Step::Click:
                click(step.where);
                ASSERT_TRUE(hidden(kConfirm)) << step.where;
                break;
            case Step::Outside:
                dir.write(step.where, step.text);
                break;
            case Step::Shows:
                EXPECT_EQ(app.value(step.where), step.text) << step.where;
                break;
        }
    }
    const fs::path file = dir / c.file;
    ASSERT_EQ(TempDir::read(file), c.before);

    click(c.save);
    if (c.asks) {
        EXPECT_EQ(confirmation(), replace_question(file));
        click(kConfirm + "/Body/Actions/Cancel Button");
        EXPECT_EQ(TempDir::read(file), c.before);
        click(c.save);
        click(kConfirmButton);
    }
    EXPECT_TRUE(hidden(kConfirm));
    EXPECT_EQ(TempDir::read(file), c.written);
}

INSTANTIATE_TEST_SUITE_P(Window, OwnChanges, testing::ValuesIn(kOwnChangeCases),
                         [](const testing::TestParamInfo<OwnChangeCase>& info) {
                             return std::string(info.param.name);
                         });

// The form's own writes of the configuration never count as a change made
// elsewhere: queued edits, then the JSON view's Save.
TEST_F(Window, FormEditsBeforeTheJsonViewSaveAskNothing) {
    FakeServices services{app};
    const fs::path config = dir.write("p/.scribenta-project", R"({"slug": "p", "name": "P"})");
    build(config.string());
    type(kProject + "/Editor Panel/Panels/Project Panel/Project Form/Name Field", "Renamed");
    services.advance(500);
    click(kProject + "/View Bar/Text View Tab");
    type(kProject + "/Text Panel/Text Editor", R"({"slug": "p", "name": "Typed"})");
    click(kProject + "/Text Panel/Status Bar/Save Button");
    EXPECT_TRUE(hidden(kConfirm));
    EXPECT_EQ(TempDir::read(config), R"({"slug": "p", "name": "Typed"})");
}

}  // namespace
}  // namespace window_test
