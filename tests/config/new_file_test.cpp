#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "config/new_file.h"
#include "temp_dir.h"

using namespace Scribenta;
namespace fs = std::filesystem;

// A new file is made with its folders; whatever stands at the name is left
// alone without a reason; a file that can't be made says why.
TEST(NewFile, CreatesOnlyWhereNothingStandsAndSaysWhyItCouldNot) {
    TempDir dir;
    dir.write("kept.md", "kept");
    dir.write("blocked", "a file where a folder is needed");
    fs::create_symlink(dir / "nowhere", dir / "dangling.md");
    struct Case {
        std::string name;
        bool created;
        std::string error;
        std::string text;  // the file's text afterwards
    } cases[] = {
        {"docs/new/page.md", true, "", "# new\n"},
        {"kept.md", false, "", "kept"},
        {"blocked/page.md", false,
         "Could not write " + (dir / "blocked/page.md").string() +
             ": cannot create its folder (Not a directory)",
         ""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(create_new_file(dir / c.name, "# new\n", &error), c.created) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        if (!c.text.empty()) {
            EXPECT_EQ(TempDir::read(dir / c.name), c.text) << c.name;
        }
    }
    std::string error;
    EXPECT_FALSE(create_new_file(dir / "dangling.md", "x", &error));
    EXPECT_EQ(error, "");
    EXPECT_FALSE(fs::exists(dir / "nowhere")) << "a link is never written through";
}
