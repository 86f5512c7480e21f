// A policy or topic whose removal can't be written: another program left
// the file as invalid JSON, or neither the file nor its folder may be
// written. The question said the editor's unsaved text goes with the
// entry; after Remove the entry, the text and the files are as they were,
// and the message says why.

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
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

class RemoveFailures : public Window, public testing::WithParamInterface<RemoveFailureCase> {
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
                hidden(kMessage)
                    ? ""
                    : text(kMessage + "/Titlebar/Title") + " | " + text(kMessage + "/Body/Message"),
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

    if (c.read_only) {
        const auto read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
        const auto exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        fs::permissions(file, read);
        fs::permissions(file.parent_path(), read | exec);
    } else {
        dir.write(fs::relative(file, dir.path()).string(), "{\"format\": 1,\n");
    }
    // Run as a user the modes bind, as root would write anyway.
    fs::permissions(dir.path(), fs::perms::all);
    const fs::path seen = dir / "seen";
    run_unprivileged([&] {
        std::ofstream out(seen);
        for (const std::string& line : remove_and_look(panel, file, markdown)) out << line << "\n";
        return true;
    });
    fs::permissions(file.parent_path(), fs::perms::owner_all);

    Texts looked;
    std::istringstream lines(TempDir::read(seen));
    for (std::string line; std::getline(lines, line);) looked.push_back(line);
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

}  // namespace
}  // namespace window_test
