// The editor ended from inside its event loop within the quiet period of an
// edit, as a lost display ends it: the edit is written before the process
// ends, also after earlier writes; a build tool still running is ended with
// it, the workers of its group too; and an edit that can't be written is
// told on standard error, as no window is left to show it. The program is
// the editor's window, ended by exit(3), qFatal, leaving its loop or a quit
// signal as soon as the typed edit is queued.

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/editor_child.h"

namespace {

using editor_child::fs::path;
using EndsInLoopProgram = editor_child::EditorChild;

// The site once " Quick" and then "!" are written.
const std::string kEditedAgain =
    "{\n  \"format\": 1,\n  \"title\": \"Docs Quick!\",\n  \"projects\": []\n}\n";
// What the program leaves in the site's file for "spoil".
const std::string kSpoiled = R"({"title": )";

// How a descendant of this process ended once its parent, the program, has
// ended: "reaped by the program" when that had waited for it; else, as an
// orphan this process reaps, "signal N", "exit N", or "running" when it did
// not end within a minute (it is killed then).
std::string orphan_ending(pid_t orphan) {
    int status = 0;
    pid_t waited = 0;
    const bool ended = editor_child::wait_for([&] {
        waited = ::waitpid(orphan, &status, WNOHANG);
        return waited != 0;
    });
    if (waited < 0) return errno == ECHILD ? "reaped by the program" : std::strerror(errno);
    if (!ended) {
        ::kill(orphan, SIGKILL);
        ::waitpid(orphan, &status, 0);
        return "running";
    }
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "exit " + std::to_string(WEXITSTATUS(status));
}

TEST_F(EndsInLoopProgram, WritesTheQueuedEditEndsTheBuildToolAndTellsWhatWasNotSaved) {
    // Orphans of the program (its build tool) become this process's children.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const path tool_pid = dir / "tool.pid";
    const path worker_pid = dir / "worker.pid";
    struct Case {
        std::string before_end;  // see the program
        std::string end_by;
        std::string ended;        // the program
        std::string written;      // the site's file afterwards
        std::string tool_ended;   // the build tool; empty when none ran
        std::string told_reason;  // on standard error; empty for nothing
    };
    const std::vector<Case> cases = {
        {"", "exit", "exit 3", editor_child::kEdited, "", ""},
        {"", "fatal", "signal 6", editor_child::kEdited, "", ""},
        // The build wrote " Quick" first: whatever the first write made
        // still works when the last one runs on the way out.
        {"build", "exit", "exit 3", kEditedAgain, "signal 15", ""},
        {"build", "fatal", "signal 6", kEditedAgain, "signal 15", ""},
        {"build", "quit", "exit 0", kEditedAgain, "reaped by the program", ""},
        {"build", "term", "signal 15", kEditedAgain, "reaped by the program", ""},
        {"build", "hup", "signal 1", kEditedAgain, "reaped by the program", ""},
        {"spoil", "exit", "exit 3", kSpoiled, "", "it is not valid JSON (line 1)"},
        {"spoil", "quit", "exit 0", kSpoiled, "", "it is not valid JSON (line 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before_end + " " + c.end_by);
        dir.write("site/.scribenta-site", editor_child::kSite);
        editor_child::fs::remove(shot);
        editor_child::fs::remove(tool_pid);
        editor_child::fs::remove(worker_pid);
        start(ENDS_IN_LOOP_EXE, {"END_BY=" + c.end_by, "BEFORE_END=" + c.before_end,
                                 "SCRIBENTA_FAKE_CLI_OUTPUT=I\tstarted\n",
                                 "SCRIBENTA_FAKE_CLI_GATE=" + (dir / "gate").string(),
                                 "SCRIBENTA_FAKE_CLI_PID=" + tool_pid.string(),
                                 "SCRIBENTA_FAKE_CLI_WORKER=" + worker_pid.string()});
        EXPECT_EQ(ending(), c.ended) << errors();
        EXPECT_EQ(TempDir::read(config), c.written);

        const std::string pid_text = TempDir::read(tool_pid);
        EXPECT_EQ(pid_text.empty(), c.tool_ended.empty());
        if (!pid_text.empty()) {
            EXPECT_EQ(orphan_ending(std::stoi(pid_text)), c.tool_ended);
            // The tool's worker ended with it: reaped by the tool, or else
            // an orphan of this process once the tool is gone.
            EXPECT_NE(orphan_ending(std::stoi(TempDir::read(worker_pid))), "running");
        }

        const std::string told = c.told_reason.empty()
                                     ? ""
                                     : "Scribenta: couldn't save " +
                                           editor_child::fs::canonical(config).string() + ": " +
                                           c.told_reason + "\n";
        // The one line from "Scribenta:" on, and nothing like it after.
        const std::string errors_text = errors();
        const auto at = errors_text.find("Scribenta:");
        const auto end = errors_text.find('\n', at);
        const std::string line =
            at == std::string::npos
                ? ""
                : errors_text.substr(at, end == std::string::npos ? end : end - at + 1);
        EXPECT_EQ(line, told) << errors_text;
        if (at != std::string::npos) {
            EXPECT_EQ(errors_text.find("Scribenta:", at + 1), std::string::npos) << errors_text;
        }
    }
}

// Ended at moments spread over its first two seconds, start-up, the first
// paint and the media warm-up's loading among them, every way ends as it
// should: no crash, nothing a sanitizer reports. The runs go on a few side
// by side, each in a folder of its own.
TEST(EndsInLoopProgramAtAnyMoment, EveryWayOfEndingEndsCleanly) {
    struct Way {
        std::string end_by;
        std::string ended;
    };
    const std::vector<Way> ways = {
        {"exit", "exit 3"},    {"fatal", "signal 6"}, {"quit", "exit 0"},
        {"term", "signal 15"}, {"hup", "signal 1"},
    };
    // Closer together early, where the warm-up loads the media back end.
    const std::vector<int> moments_ms = {0, 100, 250, 500, 1000, 2000};
    constexpr std::size_t kSideBySide = 4;

    struct Run {
        std::string name;
        std::string ended;
        TempDir dir;
        pid_t pid = -1;
    };
    std::vector<Run> runs(ways.size() * moments_ms.size());
    const auto finish = [](Run& run) {
        EXPECT_EQ(editor_child::ending_of(run.pid), run.ended) << run.name;
        const std::string errors = TempDir::read(run.dir / "stderr.txt");
        EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << run.name << "\n" << errors;
        EXPECT_EQ(errors.find("runtime error"), std::string::npos) << run.name << "\n" << errors;
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i >= kSideBySide) finish(runs[i - kSideBySide]);
        const Way& way = ways[i % ways.size()];
        const std::string at_ms = std::to_string(moments_ms[i / ways.size()]);
        Run& run = runs[i];
        run.name = way.end_by + " at " + at_ms + " ms";
        run.ended = way.ended;
        const path site = run.dir.write("site/.scribenta-site", editor_child::kSite);
        run.pid =
            editor_child::spawn(ENDS_IN_LOOP_EXE, site,
                                {"QT_QPA_PLATFORM=offscreen", "HOME=" + run.dir.path().string(),
                                 "XDG_CONFIG_HOME=" + (run.dir / "config").string(),
                                 "XDG_CACHE_HOME=" + (run.dir / "cache").string(),
                                 "END_BY=" + way.end_by, "END_AT_MS=" + at_ms},
                                run.dir / "stderr.txt");
        ASSERT_GE(run.pid, 0) << std::strerror(errno);
    }
    for (std::size_t i = runs.size() - kSideBySide; i < runs.size(); ++i) finish(runs[i]);
}

}  // namespace
