// Changes the user asks for that can't be written: another program left
// the file as invalid JSON, or neither the file nor its folder may be
// written. After the user's action (and answer) the entries and the files
// are as they were, and the message says why. For a policy or topic the
// removal question also said the editor's unsaved text goes with the
// entry; that text stays too.

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "config/unprivileged.h"
#include "tests/app_window/window_fixture.h"

namespace window_test {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

const std::string kTopics = kProjectPanels + "/Topics Panel";

struct RemoveFailureCase {
    const char* name;
    bool site;       // the site's policy Privacy, else the project's topic Intro
    bool read_only;  // false: the file is not valid JSON
    std::string message;
};

void PrintTo(const RemoveFailureCase& c, std::ostream* out) {
    *out << c.name;
}

// Leaves a file as another program or the system would, then looks at what
// the user sees as a user whose file modes bind.
class Spoiled : public Window {
protected:
    // `file` becomes invalid JSON or, with `read_only`, neither it nor its
    // folder may be written; `look` then runs unprivileged, as root would
    // write anyway, and its lines come back.
    Texts look_spoiled(const fs::path& file, bool read_only, const std::function<Texts()>& look) {
        if (read_only) {
            const auto read =
                fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
            const auto exec =
                fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
            fs::permissions(file, read);
            fs::permissions(file.parent_path(), read | exec);
        } else {
            dir.write(fs::relative(file, dir.path()).string(), "{\"format\": 1,\n");
        }
        fs::permissions(dir.path(), fs::perms::all);
        const fs::path seen = dir / "seen";
        run_unprivileged([&] {
            std::ofstream out(seen);
            for (const std::string& line : look()) out << line << "\n";
            return true;
        });
        fs::permissions(file.parent_path(), fs::perms::owner_all);

        Texts looked;
        std::istringstream lines(TempDir::read(seen));
        for (std::string line; std::getline(lines, line);) looked.push_back(line);
        return looked;
    }
    // The message on screen as title | text, or "".
    std::string message() const {
        if (hidden(kMessage)) return "";
        return text(kMessage + "/Titlebar/Title") + " | " + text(kMessage + "/Body/Message");
    }
};

class RemoveFailures : public Spoiled, public testing::WithParamInterface<RemoveFailureCase> {
protected:
    // What the user sees once Remove was answered: the question asked, the
    // message, whether the file is as it was, the editor's text and status,
    // its Markdown file and the entry the form shows.
    Texts remove_and_look(const std::string& panel, const fs::path& file,
                          const fs::path& markdown) {
        const std::string before = TempDir::read(file);
        click(panel + "/Selector Row/Remove Button");
        const std::string asked = text(kConfirm + "/Body/Message");
        click(kConfirmButton);
        return {asked,
                message(),
                TempDir::read(file) == before ? "file kept" : "file changed",
                app.value(panel + "/File Editor"),
                text(panel + "/File Status Bar/Status Message"),
                TempDir::read(markdown),
                app.value(panel +
                          (GetParam().site ? "/Meta Form/Name Field" : "/Meta Form/Label Field"))};
    }
};

TEST_P(RemoveFailures, ChangeNothingAndSayWhy) {
    const RemoveFailureCase& c = GetParam();
    open_with_files(c.site);
    const std::string panel = c.site ? kPolicies : kTopics;
    const fs::path file = dir / (c.site ? "s/.scribenta-site" : "p/src/.scribenta");
    const fs::path markdown = dir / (c.site ? "s/policies/privacy.md" : "p/src/intro.md");
    type(panel + "/File Editor", "typed");

    const Texts looked =
        look_spoiled(file, c.read_only, [&] { return remove_and_look(panel, file, markdown); });
    const std::string question =
        c.site ? "Remove policy 'Privacy' from this site? The Markdown file stays on disk. The "
                 "Policies editor has unsaved changes to its file, which will be discarded."
               : "Remove topic 'Intro' from this project? The Markdown file stays on disk. The "
                 "Topics editor has unsaved changes to its file, which will be discarded.";
    EXPECT_EQ(looked, (Texts{question, c.message, "file kept", "typed", "Unsaved changes",
                             c.site ? "privacy" : "intro", c.site ? "Privacy" : "Intro"}));
}

INSTANTIATE_TEST_SUITE_P(
    Window, RemoveFailures,
    testing::Values(
        RemoveFailureCase{
            "PolicyOfInvalidJson", true, false,
            "Couldn't Remove Policy | Couldn't remove the policy from "
            ".scribenta-site: "
            "Parse error: [json.exception.parse_error.101] parse error at line 2, column 1: "
            "syntax error while parsing object key - unexpected end of input; "
            "expected string literal."},
        RemoveFailureCase{"PolicyOfAReadOnlyFile", true, true,
                          "Couldn't Remove Policy | Couldn't remove the policy from "
                          ".scribenta-site: the file is not writable (Permission denied)."},
        RemoveFailureCase{
            "TopicOfInvalidJson", false, false,
            "Couldn't Remove Topic | Couldn't remove the topic from .scribenta: "
            "Parse error: [json.exception.parse_error.101] parse error at line 2, column 1: "
            "syntax error while parsing object key - unexpected end of input; "
            "expected string literal."},
        RemoveFailureCase{"TopicOfAReadOnlyFile", false, true,
                          "Couldn't Remove Topic | Couldn't remove the topic from .scribenta: the "
                          "file is not writable (Permission denied)."}),
    [](const testing::TestParamInfo<RemoveFailureCase>& info) {
        return std::string(info.param.name);
    });

// The other removals, the other changes of a list (a move, an Add, a
// folder registered), the Include check box of the Versions table and the
// settings a click writes at once: each once for a file of invalid JSON and
// once for a read-only one.
struct WriteFailureCase {
    const char* name;
    bool site;         // the site below, else the project below
    std::string list;  // the rows that stay as they were ("" for none)
    std::string row;   // the row acted on by `action`; "" to click `clicks` in turn
    std::string action;
    std::vector<std::string> clicks;
    std::string question;  // "" when none is asked
    std::string message;   // without the reason, which the spoiling decides
};

void PrintTo(const WriteFailureCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string kSiteLists = R"({"format": 1, "title": "S",
    "projects": [{"config": "projects/a/.scribenta-project"}],
    "socials": [{"label": "Mastodon", "url": "https://m.example"}],
    "branding": {"favicon_from_logo": true},
    "home": {"sections": [{"type": "custom", "id": "news", "label": "News",
                           "body": "/content-fragments/news_home.html"},
                          {"type": "projects"}]}})";
const std::string kProjectLists = R"({"slug": "p", "name": "P",
    "facts": [{"label": "License", "value": "MIT"}],
    "requires": [{"name": "Qt", "url": "https://qt.io"}],
    "downloads": [{"platform_label": "Linux", "url": "https://d.example/p.tgz"}],
    "versions": [{"label": "1.4", "release_date": "2024-05-01"}],
    "versions_excluded": ["1.3"]})";
const std::string kNotJson =
    "Parse error: [json.exception.parse_error.101] parse error at line 2, column 1: syntax error "
    "while parsing object key - unexpected end of input; expected string literal.";
const std::string kNotWritable = "the file is not writable (Permission denied).";
const std::string kVersionRows = kProjectPanels + "/Versions Panel/Versions Table/Versions List/";
const std::string kFromLogo =
    kSitePanels + "/Website Panel/Favicon Picker/Controls Row/From Logo Checkbox";

class WriteFailures : public Spoiled,
                      public testing::WithParamInterface<std::tuple<WriteFailureCase, bool>> {
protected:
    // The rows of `list` as one line.
    std::string rows_of(const std::string& list) const {
        std::string out;
        const auto it = app.rows.find(list);
        if (it == app.rows.end()) return out;
        for (const auto& row : it->second) {
            out += row.id;
            for (const auto& [key, value] : row.fields) out += " " + key + "=" + value;
            out += ";";
        }
        return out;
    }
    // What the user sees once the question (if any) was answered: the
    // question, the message, and whether the file, the rows on screen and
    // the generated folder of version 1.4 are as they were.
    Texts act_and_look(const WriteFailureCase& c, const fs::path& file, const fs::path& output) {
        const std::string before = TempDir::read(file);
        const std::string rows = rows_of(c.list);
        if (c.row.empty()) {
            for (const std::string& path : c.clicks) click(path);
        } else {
            tab_action(c.list, c.row, c.action);
        }
        const std::string asked = hidden(kConfirm) ? "" : text(kConfirm + "/Body/Message");
        if (!hidden(kConfirm)) click(kConfirmButton);
        return {asked, message(), TempDir::read(file) == before ? "file kept" : "file changed",
                rows_of(c.list) == rows ? "rows kept" : "rows changed",
                fs::exists(output) ? "output kept" : "output gone"};
    }
};

TEST_P(WriteFailures, ChangeNothingAndSayWhy) {
    const auto& [c, read_only] = GetParam();
    // The build tool lists 1.4 as included and 1.3 as excluded.
    app.process_service = [](const std::vector<std::string>& argv, Ostrel::LineCallback on_line,
                             Ostrel::ExitCallback on_exit) {
        if (argv.size() > 1 && argv[1] == "versions") {
            on_line("R\t1.4\t1.4.0\t2024-05-01\tcomplete\t1");
            on_line("R\t1.3\t1.3.0\t2024-01-01\texcluded\t0");
        }
        on_exit(0);
    };
    const std::string folder = c.site ? "s" : "p";
    const fs::path output = dir.write(folder + "/versions/1.4/index.html", "<html>");
    fs::path file;
    if (c.site) {
        dir.write("s/projects/a/.scribenta-project", R"({"slug": "a", "name": "A"})");
        dir.write("s/projects/b/.scribenta-project", R"({"slug": "b", "name": "B"})");
        file = dir.write("s/.scribenta-site", kSiteLists);
    } else {
        file = dir.write("p/.scribenta-project", kProjectLists);
    }
    build(file.string());
    app.check_boxes.insert(kFromLogo);  // as the rendering makes it
    ASSERT_TRUE(c.list.empty() || !rows_of(c.list).empty());

    const Texts looked =
        look_spoiled(file, read_only, [&] { return act_and_look(c, file, output); });
    EXPECT_EQ(looked, (Texts{c.question, c.message + (read_only ? kNotWritable : kNotJson),
                             "file kept", "rows kept", "output kept"}));
}

INSTANTIATE_TEST_SUITE_P(
    Window, WriteFailures,
    testing::Combine(
        testing::Values(
            WriteFailureCase{
                "RemoveFact",
                false,
                "factRows",
                "fact-0",
                "remove",
                {},
                "Remove fact 'License'?",
                "Couldn't Remove Fact | Couldn't remove the fact from .scribenta-project: "},
            WriteFailureCase{"RemoveDependency",
                             false,
                             "depCards",
                             "dep-0",
                             "remove",
                             {},
                             "Remove dependency 'Qt'?",
                             "Couldn't Remove Dependency | Couldn't remove the dependency from "
                             ".scribenta-project: "},
            WriteFailureCase{
                "RemoveDownload",
                false,
                "downloadCards",
                "download-0",
                "remove",
                {},
                "Remove the Linux download? The file itself (if any) stays where it is.",
                "Couldn't Remove Download | Couldn't remove the download from "
                ".scribenta-project: "},
            WriteFailureCase{"RemoveSocialLink",
                             true,
                             "socialCards",
                             "social-0",
                             "remove",
                             {},
                             "Remove 'Mastodon' from this site?",
                             "Couldn't Remove Social Link | Couldn't remove the social link from "
                             ".scribenta-site: "},
            WriteFailureCase{
                "RemoveHomeSection",
                true,
                "homeSections",
                "home-0",
                "remove",
                {},
                "Remove 'News' from the home page? Its content fragment stays on disk.",
                "Couldn't Remove Home Section | Couldn't remove the home section from "
                ".scribenta-site: "},
            WriteFailureCase{"RemoveProject",
                             true,
                             "projectCards",
                             "proj-0",
                             "remove",
                             {},
                             "Remove 'A' from this site? Its project entry leaves the site's "
                             "registry; the files stay on disk.",
                             "Couldn't Remove Project | Couldn't remove the project from "
                             ".scribenta-site: "},
            WriteFailureCase{"ExcludeVersion",
                             false,
                             "versionRows",
                             "",
                             "",
                             {kVersionRows + "version-0/Include Cell/Include Checkbox"},
                             "Exclude 1.4 and delete its generated output? Re-check Include to "
                             "declare it again.",
                             "Couldn't Exclude Version | Couldn't exclude the version from "
                             ".scribenta-project: "},
            WriteFailureCase{"IncludeVersion",
                             false,
                             "versionRows",
                             "",
                             "",
                             {kVersionRows + "version-1/Include Cell/Include Checkbox"},
                             "",
                             "Couldn't Include Version | Couldn't include the version in "
                             ".scribenta-project: "},
            WriteFailureCase{"MoveHomeSectionDown",
                             true,
                             "homeSections",
                             "home-0",
                             "down",
                             {},
                             "",
                             "Couldn't Move Home Section | Couldn't move the home section in "
                             ".scribenta-site: "},
            WriteFailureCase{"MoveHomeSectionUp",
                             true,
                             "homeSections",
                             "home-1",
                             "up",
                             {},
                             "",
                             "Couldn't Move Home Section | Couldn't move the home section in "
                             ".scribenta-site: "},
            WriteFailureCase{
                "AddPresetSection",
                true,
                "homeSections",
                "",
                "",
                {kSitePanels + "/Website Panel/Home Layout/Layout Header/Add Button",
                 "App/Add Section Dialog/Body/Description Preset"},
                "",
                "Couldn't Add Section | Couldn't add the section to .scribenta-site: "},
            WriteFailureCase{
                "RegisterProjectFolder",
                true,
                "orphanRows",
                "orphan-0",
                "activate",
                {},
                "",
                "Couldn't Add to Site | Couldn't add the project to .scribenta-site: "},
            WriteFailureCase{"AddRepository",
                             false,
                             "",
                             "",
                             "",
                             {kProjectPanels + "/Source Panel/Add Repository Button"},
                             "",
                             "Couldn't Add Repository | Couldn't add the repository to "
                             ".scribenta-project: "},
            WriteFailureCase{"FaviconNoLongerFromLogo",
                             true,
                             "",
                             "",
                             "",
                             {kFromLogo},
                             "",
                             "Couldn't Change Favicon Source | Couldn't change the favicon "
                             "source in .scribenta-site: "}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<WriteFailureCase, bool>>& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "OfAReadOnlyFile" : "OfInvalidJson");
    });

// A chosen image that can't be copied into the site's images folder (the
// folder can't be made): nothing is copied, and the message says why under
// the title of the button that chose it.
TEST_F(Spoiled, ChosenImagesThatCannotBeCopiedSayWhy) {
    const std::string copy_failed =
        "Couldn't copy logo.png into images: cannot create the folder (Permission denied).";
    struct Case {
        bool site;
        std::string browse;
        std::string title;
    } cases[] = {
        {true, kSitePanels + "/Website Panel/Logo Picker/Controls Row/Browse Button",
         "Couldn't Choose Logo"},
        {true, kSitePanels + "/Website Panel/Favicon Picker/Controls Row/Browse Button",
         "Couldn't Choose Source Image"},
        {true, "App/Add Social Dialog/Body/Icon Row/Browse Button", "Couldn't Choose Icon"},
        {false, kProjectPanels + "/Project Panel/Logo Picker/Controls Row/Browse Button",
         "Couldn't Choose Logo"},
    };
    picked = dir.write("elsewhere/logo.png", "png").string();
    const fs::path site = dir.write("s/.scribenta-site", kSiteLists);
    const fs::path project = dir.write("p/.scribenta-project", kProjectLists);
    build(site.string() + "\n" + project.string());
    for (const auto& c : cases) {
        const fs::path file = c.site ? site : project;
        tab_action("leftTabs", c.site ? "config-1" : "config-2", "activate");
        const Texts looked = look_spoiled(file, true, [&] {
            click(c.browse);
            return Texts{message()};
        });
        EXPECT_EQ(looked, Texts{c.title + " | " + copy_failed}) << c.browse;
        EXPECT_FALSE(fs::exists(file.parent_path() / "images")) << c.browse;
    }
}

// An entry added whose Markdown file can't be made (a file stands where its
// folder would be): the entry is added all the same, its editor says the
// file is not found, and the message says why.
struct EntryFileCase {
    const char* name;
    bool site;
    std::string panel;
    const char* dialog;
    const char* name_field;  // below the dialog's body
    const char* file_field;  //
    const char* blocker;     // the file standing where the folder would be, below the test folder
    const char* typed;       // the file typed into the dialog
    const char* not_found;   // the editor's status then
};

void PrintTo(const EntryFileCase& c, std::ostream* out) {
    *out << c.name;
}

class EntryFiles : public Window, public testing::WithParamInterface<EntryFileCase> {};

TEST_P(EntryFiles, AFileThatCannotBeMadeIsSaid) {
    const EntryFileCase& c = GetParam();
    open_with_files(c.site);
    dir.write(c.blocker, "not a folder");
    click(c.panel + "/Selector Row/Add Button");
    type(std::string(c.dialog) + "/Body/" + c.name_field, "Extra");
    type(std::string(c.dialog) + "/Body/" + c.file_field, c.typed);
    click(std::string(c.dialog) + "/Body/Actions/Create Button");
    EXPECT_TRUE(hidden(c.dialog));
    EXPECT_EQ(text(kMessage + "/Titlebar/Title"), "Couldn't Create extra.md");
    EXPECT_EQ(text(kMessage + "/Body/Message"),
              "Couldn't create extra.md: cannot create its folder (Not a directory).");
    EXPECT_EQ(app.value(c.panel + "/Meta Form/" + (c.site ? "Name Field" : "Label Field")),
              "Extra");
    EXPECT_EQ(text(c.panel + "/File Status Bar/Status Message"), c.not_found);
    EXPECT_EQ(TempDir::read(dir / c.blocker), "not a folder");
}

INSTANTIATE_TEST_SUITE_P(
    Window, EntryFiles,
    testing::Values(EntryFileCase{"Policy", true, kPolicies, "App/Add Policy Dialog", "Name Editor",
                                  "File Row/File Editor", "s/notes", "notes/extra.md",
                                  "Policy file not found"},
                    EntryFileCase{"Topic", false, kTopics, "App/Add Topic Dialog", "Label Editor",
                                  "Source Row/Source Editor", "p/src/guides", "guides/extra.md",
                                  "Topic source not found"}),
    [](const testing::TestParamInfo<EntryFileCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace window_test
