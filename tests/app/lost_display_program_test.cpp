// The editor started on an X display that is gone, or goes away while it
// connects: it ends with one line on standard error and status 1, not by
// Qt's abort or a crash. The real program runs, on the X11 platform; the
// display is a stand-in on its abstract socket alone, so no file is made.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/editor_child.h"
#include "runtime/stand_in_display.h"

namespace {

namespace fs = std::filesystem;
using stand_in_display::DisplaySocket;

struct Run {
    std::string how;
    std::string errors;
    std::string site;  // the site file afterwards
};

Run run_on(const std::string& display) {
    const TempDir dir;
    const fs::path config = dir.write("site/.scribenta-site", editor_child::kSite);
    const fs::path errors_file = dir / "stderr.txt";
    const pid_t pid = editor_child::spawn(
        SCRIBENTA_EXE, config,
        {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display, "HOME=" + dir.path().string(),
         "XDG_CONFIG_HOME=" + (dir / "config").string(),
         "XDG_CACHE_HOME=" + (dir / "cache").string()},
        errors_file);
    if (pid < 0) return {"no child", "", ""};
    Run run;
    run.how = editor_child::ending_of(pid);
    run.errors = TempDir::read(errors_file);
    run.site = TempDir::read(config);
    return run;
}

// The run ended with status 1 and, as the last thing written, the one line
// that says the display was lost, which blames nothing else.
void expect_lost(const Run& run, const std::string& display) {
    EXPECT_EQ(run.how, "exit 1");
    const std::string line = "Scribenta: lost the display " + display + " while starting.\n";
    const auto at = run.errors.find("Scribenta:");
    ASSERT_NE(at, std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.substr(at), line) << run.errors;
    EXPECT_EQ(run.errors.find("Reinstalling"), std::string::npos) << run.errors;
    EXPECT_EQ(run.site, editor_child::kSite);
}

TEST(LostDisplayProgram, EndsWithOneLineAndStatusOne) {
    std::unique_ptr<DisplaySocket> refusing;
    const std::string number =
        std::to_string(stand_in_display::reserve_free_display(7000, refusing));
    for (const std::string& display : {":" + number, ":" + number + ".0", "unix:" + number}) {
        SCOPED_TRACE(display);
        expect_lost(run_on(display), display);
    }
}

// The server closes the program's connection while its socket still accepts
// new ones: it hangs up on the program, then on whatever tries it next, and
// only then stops listening.
TEST(LostDisplayProgram, EndsWithOneLineWhenTheDisplayHangsUpWhileItsSocketStillListens) {
    std::unique_ptr<DisplaySocket> socket;
    const std::string display =
        ":" + std::to_string(stand_in_display::reserve_free_display(7000, socket));
    ASSERT_TRUE(socket->listen()) << std::strerror(errno);
    const stand_in_display::EndingServer server(*socket, 2);
    expect_lost(run_on(display), display);
}

}  // namespace
