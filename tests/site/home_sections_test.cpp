/*
 * Tests the home-page sections list: how entries of "home.sections" in the site file become rows,
 * how row actions move and remove them, how the add-section dialog offers presets and creates
 * custom sections with content fragments, and how the edit dialog guards unsaved text. Each test
 * loads a site with show_site or show_sample, drives the UI by node paths under the add dialog A
 * and the edit dialog E, and then checks the rewritten JSON through sections() and the files on
 * disk.
 */
#include "app/site/home_sections.h"

#include "site_lists_fixture.h"

namespace Scribenta {
namespace {

namespace fs = std::filesystem;
using Fields = std::map<std::string, std::string>;

// Node path prefixes of the add and edit dialogs; the tests append "/Body/..." suffixes to reach
// their widgets.
const std::string A = kAddSectionDialog;
const std::string E = kEditSectionDialog;

class HomeSections : public SiteListsTest {
protected:
    std::string add_button() const {
        return paths.website + "/Home Layout/Layout Header/Add Button";
    }
    std::string sections() {
        // Re-parses the site file with ordered_json so key order survives, and dumps it compactly,
        // so the tests can compare against exact JSON text.
        return nlohmann::ordered_json::parse(site_json())["home"]["sections"].dump();
    }
    // Runs the whole add flow for a custom section; with the default empty subtext the written
    // entry carries no "subtext" key, as the duplicate-label case shows.
    void add_custom(const std::string& label, const std::string& subtext = "") {
        click(add_button());
        type(A + "/Body/Label Editor", label);
        type(A + "/Body/Subtext Editor", subtext);
        click(A + "/Body/Actions/Create Button");
    }
    std::string editor_text() const { return app.value(E + "/Body/Editor Group/File Editor"); }
};

TEST_F(HomeSections, RowsForTheFourKinds) {
    dir.write("site/images/star.svg", "<svg/>");
    show_site(R"({"home": {"sections": [{"type": "projects"}, 5, {"type": "custom"},
        {"type": "unknown"}, {"type": "description"}, {"type": "socials"},
        {"type": "custom", "label": "News", "subtext": "Fresh", "icon": "/images/star.svg",
         "body": "/content-fragments/news_home.html"}]}})");
    // Row ids carry the index into the JSON array, not the row position, so entry 1 (the number 5)
    // and entry 3 (an unknown type) leave gaps.
    EXPECT_EQ(row_ids("homeSections"),
              (std::vector<std::string>{"home-0", "home-2", "home-4", "home-5", "home-6"}));
    // A custom entry without a label shows "Custom section" with empty subtext, and an icon is
    // resolved to its path inside the site folder.
    const std::vector<Fields> expected = {
        {{"title", "Projects"}, {"subtext", "Display the project cards"}, {"is_projects", "1"}},
        {{"title", "Custom section"}, {"subtext", ""}, {"custom", "1"}},
        {{"title", "Website Description"},
         {"subtext", "Display the configured description text"},
         {"is_description", "1"}},
        {{"title", "Socials"}, {"subtext", "Display the social cards"}, {"is_socials", "1"}},
        {{"title", "News"},
         {"subtext", "Fresh"},
         {"custom", "1"},
         {"icon", path_in_site("images/star.svg")}},
    };
    for (std::size_t n = 0; n < expected.size(); ++n)
        EXPECT_EQ(rows("homeSections")[n].fields, expected[n]) << n;
    // Targets are keyed by row id and keep the custom section's label as name and its fragment
    // path as body.
    const SectionTarget& news = site.list_panels.targets->home_sections.at("home-6");
    EXPECT_EQ(news.name, "News");
    EXPECT_EQ(news.body, "/content-fragments/news_home.html");

    // A "home" that is not an object shows no sections.
    show_site(R"({"home": [1]})");
    EXPECT_TRUE(rows("homeSections").empty());
}

TEST_F(HomeSections, MovesSwapNeighboursAndStopAtTheEnds) {
    show_site(
        R"({"home": {"sections": [{"type": "projects"}, {"type": "socials"}, {"type": "custom", "id": "x"}]}})");
    // Moving the first row up or the last row down does nothing and triggers no reload, which is
    // why the count below is still zero.
    row_action("homeSections", "home-0", "up");
    row_action("homeSections", "home-2", "down");
    EXPECT_EQ(reloads, 0);
    row_action("homeSections", "home-0", "down");
    // Each effective move swaps two neighbours and keeps their other keys (here "id"), costing
    // exactly one reload; two moves give the count of 2 below.
    EXPECT_EQ(sections(), R"([{"type":"socials"},{"type":"projects"},{"type":"custom","id":"x"}])");
    row_action("homeSections", "home-2", "up");
    EXPECT_EQ(sections(), R"([{"type":"socials"},{"type":"custom","id":"x"},{"type":"projects"}])");
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(rows("homeSections")[1].fields.at("custom"), "1");
}

TEST_F(HomeSections, RemoveAsksThenErasesAndKeepsTheFragment) {
    show_sample();
    // The message depends on the kind: a preset can be re-added, while a custom section has a
    // fragment that is kept.
    const struct {
        const char* row;
        const char* message;
    } cases[] = {
        {"home-1", "Remove 'Projects' from the home page? You can add it back later."},
        {"home-3", "Remove 'Highlights' from the home page? Its content fragment stays on disk."},
    };
    for (const auto& c : cases) {
        row_action("homeSections", c.row, "remove");
        EXPECT_EQ(confirmation(),
                  (std::vector<std::string>{"Remove Home Section", c.message, "Remove"}));
        // Cancelling must leave the list untouched so the next case and the confirmed removal
        // start from the sample's four sections.
        cancel();
    }
    row_action("homeSections", "home-3", "remove");
    confirm();
    EXPECT_EQ(sections(), R"([{"type":"description"},{"type":"projects"},{"type":"socials"}])");
    // Removal erases only the JSON entry; the fragment file is left in place.
    EXPECT_TRUE(fs::exists(site_dir / "content-fragments/highlights_home.html"));
    // The rest of the file is written back in its order, two-space indented.
    EXPECT_TRUE(
        file(".scribenta-site").starts_with("{\n  \"format\": 1,\n  \"title\": \"Acme Docs\""));

    show_site(R"({"home": {"sections": [{"type": "custom"}]}})");
    // A custom section without a label is named 'this section' in the prompt.
    row_action("homeSections", "home-0", "remove");
    EXPECT_EQ(confirmation()[1],
              "Remove 'this section' from the home page? Its content fragment stays on disk.");
}

TEST_F(HomeSections, PresetsAreOfferedOnce) {
    // Each flag says whether that widget should be visible; a preset is offered only when no
    // section of its type exists, and the label hides once no preset is left.
    const struct {
        const char* sections;
        bool description, projects, socials, label;
    } cases[] = {
        {R"([{"type": "description"}, {"type": "projects"}, {"type": "socials"}])", false, false,
         false, false},
        {R"([{"type": "projects"}])", true, false, true, true},
        {"[]", true, true, true, true},
    };
    for (const auto& c : cases) {
        show_site(std::string(R"({"home": {"sections": )") + c.sections + "}}");
        click(add_button());
        EXPECT_TRUE(visible(A)) << c.sections;
        EXPECT_EQ(visible(A + "/Body/Description Preset"), c.description) << c.sections;
        EXPECT_EQ(visible(A + "/Body/Projects Preset"), c.projects) << c.sections;
        EXPECT_EQ(visible(A + "/Body/Socials Preset"), c.socials) << c.sections;
        EXPECT_EQ(visible(A + "/Body/Presets Label"), c.label) << c.sections;
        // The icon hint is reset each time the dialog opens.
        EXPECT_EQ(text(A + "/Body/Icon Row/Icon Hint"), "No icon selected.");
    }
    // A preset is added as soon as it is clicked, and the dialog closes without the Create button.
    click(A + "/Body/Socials Preset");
    EXPECT_FALSE(visible(A));
    EXPECT_EQ(sections(), R"([{"type":"socials"}])");
    // "home" of another type becomes an object holding the list.
    show_site(R"({"title": "T", "home": 3})");
    click(A + "/Body/Description Preset");
    EXPECT_EQ(site_json(), R"({"title":"T","home":{"sections":[{"type":"description"}]}})");
}

TEST_F(HomeSections, CustomSectionGetsItsOwnFragmentAndOpensForEditing) {
    show_sample();
    dir.write("picked/star.png", "png");
    click(add_button());
    services.pick_answer = (dir / "picked/star.png").string();
    // The picked icon is copied into the site's images folder and stored as a site-absolute path,
    // as the JSON checked below shows.
    click(A + "/Body/Icon Row/Browse Button");
    EXPECT_EQ(services.picks.at(0).title, "Select a section icon (copied into your site)");
    // Label and subtext are trimmed; the id is the slug of the label, "Getting Started!" giving
    // "getting-started", and the fragment is named "<id>_home.html".
    type(A + "/Body/Label Editor", " Getting Started! ");
    type(A + "/Body/Subtext Editor", " First steps ");
    click(A + "/Body/Actions/Create Button");
    EXPECT_FALSE(visible(A));
    const auto added = nlohmann::ordered_json::parse(sections()).back();
    EXPECT_EQ(added.dump(), R"({"type":"custom","id":"getting-started","label":"Getting Started!",)"
                            R"("icon":"/images/star.png","subtext":"First steps",)"
                            R"("body":"/content-fragments/getting-started_home.html"})");
    const std::string placeholder =
        "<section>\n  <div class=\"section_content slim\">\n    <p>New custom section \u2014 "
        "edit content-fragments/getting-started_home.html.</p>\n  </div>\n</section>\n";
    // A new fragment gets this placeholder, and the edit dialog opens on it straight away.
    EXPECT_EQ(file("content-fragments/getting-started_home.html"), placeholder);
    EXPECT_TRUE(visible(E));
    EXPECT_EQ(text(E + "/Titlebar/Title"), "Edit: Getting Started!");
    EXPECT_EQ(editor_text(), placeholder);
    // Four sample sections plus the new one.
    EXPECT_EQ(rows("homeSections").size(), 5u);

    // Same label again: "-2" and a fragment of its own, without icon or subtext.
    add_custom("Getting Started!");
    EXPECT_EQ(nlohmann::ordered_json::parse(sections()).back().dump(),
              R"({"type":"custom","id":"getting-started-2","label":"Getting Started!",)"
              R"("body":"/content-fragments/getting-started-2_home.html"})");
    EXPECT_TRUE(fs::exists(site_dir / "content-fragments/getting-started-2_home.html"));
    // A label slugify drops entirely.
    add_custom("!!!");
    add_custom("???");
    const auto all = nlohmann::ordered_json::parse(sections());
    EXPECT_EQ(all[all.size() - 2]["id"], "section");
    EXPECT_EQ(all.back()["id"], "section-2");
    // An empty label adds nothing.
    const std::string before = sections();
    add_custom(" \t ");
    EXPECT_EQ(sections(), before);
    // The dialog stays open on a blank label, keeping what was typed.
    EXPECT_TRUE(visible(A));
}

TEST_F(HomeSections, AnExistingFragmentIsReusedNeverOverwritten) {
    show_sample();
    // The removed Highlights section's fragment returns with the same label.
    row_action("homeSections", "home-3", "remove");
    confirm();
    const std::string old = file("content-fragments/highlights_home.html");
    // After the removal the id "highlights" is free again, so the same fragment name comes back
    // and its existing text is loaded rather than the placeholder.
    add_custom("Highlights");
    EXPECT_EQ(file("content-fragments/highlights_home.html"), old);
    EXPECT_EQ(editor_text(), old);
    // A link at the fragment's name, even a dangling one, is never written through.
    fs::create_symlink(dir / "outside.html", site_dir / "content-fragments/news_home.html");
    add_custom("News");
    // Nothing is created at the link's target, yet the section is still added with that body path
    // and the editor reports the file as missing.
    EXPECT_FALSE(fs::exists(dir / "outside.html"));
    EXPECT_EQ(nlohmann::ordered_json::parse(sections()).back()["body"],
              "/content-fragments/news_home.html");
    EXPECT_EQ(text(E + "/Body/Editor Group/File Status Bar/Status Message"),
              "Content file not found");
}

TEST_F(HomeSections, FailuresAreReported) {
    show_site(R"({"home": {"sections": []}})");
    // A plain file where the fragments folder belongs makes creating the fragment fail before the
    // JSON is touched.
    dir.write("site/content-fragments", "a file where the folder belongs");
    add_custom("X");
    EXPECT_EQ(message(),
              (std::vector<std::string>{
                  "Couldn't Add Section",
                  "Couldn't create x_home.html: cannot create its folder (Not a directory)."}));
    EXPECT_EQ(sections(), "[]");
    fs::remove(dir / "site/content-fragments");
    dir.write("site/.scribenta-site", "not json");
    // Create is clicked again without retyping, because the dialog kept the label.
    click(A + "/Body/Actions/Create Button");
    EXPECT_EQ(message(),
              (std::vector<std::string>{
                  "Couldn't Add Section",
                  "Couldn't add the section to .scribenta-site: Parse error: "
                  "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error "
                  "while parsing value - invalid literal; last read: 'no'."}));
    EXPECT_TRUE(visible(A)) << "the dialog stays, with what was typed";
    // The fragment is written before the site file is updated, so a failed JSON update leaves the
    // new fragment on disk.
    EXPECT_TRUE(fs::exists(dir / "site/content-fragments/x_home.html"));
}

TEST_F(HomeSections, EditDialogAsksBeforeDroppingUnsavedContent) {
    show_sample();
    // A preset row has no fragment, so "edit" opens nothing.
    row_action("homeSections", "home-0", "edit");  // a preset has no content
    EXPECT_FALSE(visible(E));
    row_action("homeSections", "home-3", "edit");
    EXPECT_TRUE(visible(E));
    EXPECT_EQ(text(E + "/Titlebar/Title"), "Edit: Highlights");
    const std::string saved = editor_text();
    // With no changes, Done closes at once without a prompt.
    click(E + "/Body/Done Row/Done Button");
    EXPECT_FALSE(visible(E));
    EXPECT_TRUE(confirmation().empty());

    row_action("homeSections", "home-3", "edit");
    type(E + "/Body/Editor Group/File Editor", "<p>draft</p>");
    // Typing registers the editor among the app's unsaved editors under this name.
    EXPECT_EQ(unsaved_names(), std::vector<std::string>{"Section content editor"});
    click(E + "/Titlebar/Exit Button");
    EXPECT_EQ(confirmation(),
              (std::vector<std::string>{"Discard changes?",
                                        "This section's content has unsaved changes. Discard them?",
                                        "Discard"}));
    cancel();
    EXPECT_TRUE(visible(E));
    // Done asks the same question as the title bar's Exit button once there are changes.
    click(E + "/Body/Done Row/Done Button");
    confirm();
    EXPECT_FALSE(visible(E));
    // The discarded text is gone at once: the editor holds the file again.
    EXPECT_EQ(editor_text(), saved);
    EXPECT_EQ(unsaved_names(), std::vector<std::string>{});
    EXPECT_EQ(file("content-fragments/highlights_home.html"), saved);
}

}  // namespace
}  // namespace Scribenta
