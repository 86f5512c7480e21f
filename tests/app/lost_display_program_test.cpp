// The editor started on an X display nobody serves, as when the X server
// died just before: it ends with one line on standard error and status 1,
// not by Qt's abort. The real program runs, on the X11 platform.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/editor_child.h"

namespace {

namespace fs = std::filesystem;

// A local X display number no server uses: no lock file, no socket file.
std::string unserved_display_number() {
    int number = 7000 + static_cast<int>(::getpid() % 2000);
    while (fs::exists("/tmp/.X" + std::to_string(number) + "-lock") ||
           fs::exists("/tmp/.X11-unix/X" + std::to_string(number)))
        ++number;
    return std::to_string(number);
}

TEST(LostDisplayProgram, EndsWithOneLineAndStatusOne) {
    const std::string number = unserved_display_number();
    for (const std::string& display : {":" + number, ":" + number + ".0", "unix:" + number}) {
        SCOPED_TRACE(display);
        const TempDir dir;
        const fs::path config = dir.write("site/.scribenta-site", editor_child::kSite);
        const fs::path errors_file = dir / "stderr.txt";
        const pid_t pid = editor_child::spawn(
            SCRIBENTA_EXE, config,
            {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display, "HOME=" + dir.path().string(),
             "XDG_CONFIG_HOME=" + (dir / "config").string(),
             "XDG_CACHE_HOME=" + (dir / "cache").string()},
            errors_file);
        ASSERT_GE(pid, 0);
        EXPECT_EQ(editor_child::ending_of(pid), "exit 1");
        const std::string errors = TempDir::read(errors_file);
        const std::string line = "Scribenta: lost the display " + display + " while starting: ";
        const auto at = errors.find(line);
        ASSERT_NE(at, std::string::npos) << errors;
        // The line is the last thing written, and there is no second one.
        EXPECT_EQ(errors.find('\n', at), errors.size() - 1) << errors;
        EXPECT_EQ(errors.find("Scribenta:"), at) << errors;
        EXPECT_EQ(TempDir::read(config), editor_child::kSite);
    }
}

}  // namespace
