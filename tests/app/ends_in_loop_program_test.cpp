// The editor ended from inside its event loop within the quiet period of an
// edit, as a lost display ends it: the edit is written before the process
// ends, also after earlier writes; a build tool still running is ended with
// it, the workers of its group too; and an edit that can't be written is
// told on standard error, as no window is left to show it. The program is
// the editor's window, ended by exit(3), qFatal, leaving its loop or a quit
// signal as soon as the typed edit is queued.

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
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
        {"build", "exit", "exit 3", kEditedAgain, "signal 15 or 9", ""},
        {"build", "fatal", "signal 6", kEditedAgain, "signal 15 or 9", ""},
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
            // The group's end sends SIGTERM, and SIGKILL after a short grace
            // to what is left: on a busy machine the tool may meet either.
            const std::string tool = orphan_ending(std::stoi(pid_text));
            if (c.tool_ended == "signal 15 or 9") {
                EXPECT_TRUE(tool == "signal 15" || tool == "signal 9") << tool;
            } else {
                EXPECT_EQ(tool, c.tool_ended);
            }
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

// A sound server that takes connections and never answers: a listening
// socket nobody accepts on, whose backlog completes every connect().
class SilentSoundServer {
public:
    explicit SilentSoundServer(const path& socket_path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
        listening_ =
            fd_ >= 0 &&
            ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(fd_, 128) == 0;
    }
    ~SilentSoundServer() {
        if (fd_ >= 0) ::close(fd_);
    }
    SilentSoundServer(const SilentSoundServer&) = delete;
    SilentSoundServer& operator=(const SilentSoundServer&) = delete;
    bool listening() const { return listening_; }

private:
    int fd_ = -1;
    bool listening_ = false;
};

long long monotonic_ns() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Whether `ended` is what a process ended by the quit signals `end_by` names
// (such as "term+hup") shows: signals sent at once reach the process in an
// order the kernel chooses (two pending together go lowest number first),
// so the one it ends by is either.
bool ended_by_one_of(const std::string& ended, const std::string& end_by) {
    for (const auto& [name, number] :
         {std::pair<std::string, int>{"term", SIGTERM}, {"hup", SIGHUP}}) {
        if (end_by.find(name) != std::string::npos && ended == "signal " + std::to_string(number))
            return true;
    }
    return false;
}

// Whether the program ended as `wanted` says; "term or hup" takes either
// signal `end_by` names.
bool ended_as(const std::string& ended, const std::string& wanted, const std::string& end_by) {
    return wanted == "term or hup" ? ended_by_one_of(ended, end_by) : ended == wanted;
}

// From the moment the program stamped as its end to `until_ns` (of
// CLOCK_MONOTONIC), in milliseconds; -1 when it stamped none.
long long ms_since_stamp(const path& stamp, long long until_ns = monotonic_ns()) {
    const std::string text = TempDir::read(stamp);
    if (text.empty()) return -1;
    return (until_ns - std::stoll(text)) / 1000000;
}

// Helpers that never finish: the media warm-up held by a sound server that
// never answers, or by a plugin that takes 8 s to load with no sound server
// at all; and in both an update check whose name lookup never answers (the
// first check starts 3 s after the start).
struct Stall {
    std::string name;
    std::vector<std::string> env;
};

class StalledHelpers {
public:
    StalledHelpers() : sound_(dir_ / "pulse") {
        std::string asan = "verify_asan_link_order=0";
        if (const char* given = std::getenv("ASAN_OPTIONS")) asan = std::string(given) + ":" + asan;
        const std::vector<std::string> common = {"LD_PRELOAD=" STALLED_CALLS_SHIM,
                                                 "SHIM_SILENT_DNS=1", "ASAN_OPTIONS=" + asan};
        stalls_ = {{"silent sound server", common}, {"slow media plugin", common}};
        stalls_[0].env.push_back("PULSE_SERVER=unix:" + (dir_ / "pulse").string());
        stalls_[1].env.push_back("PULSE_SERVER=unix:" + (dir_ / "no-server").string());
        stalls_[1].env.push_back("SHIM_SLOW_PLUGIN_MS=8000");
    }
    bool ready() const { return sound_.listening(); }
    // Stores an update address in the settings under `config_home`, so an
    // update check looks its server's name up.
    static void store_update_address(const path& config_home) {
        editor_child::fs::create_directories(config_home / "larkspurworks");
        std::ofstream(config_home / "larkspurworks/Ostrel.conf")
            << "[store]\nupdate.manifest_url=http://updates.scribenta.invalid/latest.json\n";
    }
    const std::vector<Stall>& stalls() const { return stalls_; }

private:
    TempDir dir_;
    SilentSoundServer sound_;
    std::vector<Stall> stalls_;
};

// Well beyond the way out's own bound of about 2 s after the flush, and
// far below the waits it mends (for ever, or a name lookup's 10 s and more).
constexpr long long kEndsWithinMs = 10000;

// After a write that held the way out: see the check that uses it.
constexpr long long kEndsAfterTheWriteWithinMs = 30000;

// That the program ended as `wanted` says (see ended_as), within
// kEndsWithinMs of the end it stamped.
void expect_ended_in_time(const std::string& ended, const std::string& wanted,
                          const std::string& end_by, const path& stamp, const std::string& errors) {
    EXPECT_TRUE(ended_as(ended, wanted, end_by)) << ended << "\n" << errors;
    const long long late = ms_since_stamp(stamp);
    EXPECT_GE(late, 0);
    EXPECT_LT(late, kEndsWithinMs);
}

// One run of a program in a folder of its own, waited for as it runs, so
// its end is timed when it comes, not when the runs before it are done. A
// run may take a 5 s commit and a second signal 3.5 s later besides its
// start, which on a busy machine under the sanitizer has been seen to take
// most of a minute: it is given three before it counts as never ending.
struct ProgramRun {
    std::string name;
    std::string ended;  // as wanted
    TempDir dir;
    pid_t pid = -1;
    std::jthread reaper;
    std::string how;  // as it ended
    long long ended_ns = 0;

    void start(const path& config, const std::vector<std::string>& env) {
        pid = editor_child::spawn(ENDS_IN_LOOP_EXE, config, env, dir / "stderr.txt");
        ASSERT_GE(pid, 0) << std::strerror(errno);
        reaper = std::jthread([this] {
            how = editor_child::ending_of(pid, std::chrono::minutes(3));
            ended_ns = monotonic_ns();
        });
    }
    std::string errors() const { return TempDir::read(dir / "stderr.txt"); }
};

// Starts `count` runs with `start` and checks each with `check` once it has
// ended, a few side by side.
void side_by_side(std::size_t count, const std::function<void(std::size_t, ProgramRun&)>& start,
                  const std::function<void(std::size_t, const ProgramRun&)>& check) {
    constexpr std::size_t kSideBySide = 4;
    std::vector<ProgramRun> runs(count);
    const auto finish = [&](std::size_t i) {
        ProgramRun& run = runs[i];
        if (run.reaper.joinable()) run.reaper.join();
        check(i, run);
        const std::string errors = run.errors();
        EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << run.name << "\n" << errors;
        EXPECT_EQ(errors.find("runtime error"), std::string::npos) << run.name << "\n" << errors;
    };
    for (std::size_t i = 0; i < count; ++i) {
        if (i >= kSideBySide) finish(i - kSideBySide);
        start(i, runs[i]);
    }
    for (std::size_t i = count > kSideBySide ? count - kSideBySide : 0; i < count; ++i) {
        finish(i);
    }
}

// Ends the program at each moment by each way, under each set of stalled
// helpers: every process ends as the way says, within kEndsWithinMs of its
// end, and with nothing a sanitizer reports.
struct Way {
    std::string end_by;
    std::string ended;
};
void end_at_moments(const std::vector<Way>& ways, const std::vector<int>& moments_ms,
                    const std::vector<Stall>& stalls) {
    const std::size_t per_stall = ways.size() * moments_ms.size();
    const auto start = [&](std::size_t i, ProgramRun& run) {
        const Stall& stall = stalls[i / per_stall];
        const Way& way = ways[i % ways.size()];
        const std::string at_ms = std::to_string(moments_ms[(i % per_stall) / ways.size()]);
        run.name = stall.name + ": " + way.end_by + " at " + at_ms + " ms";
        run.ended = way.ended;
        const path site = run.dir.write("site/.scribenta-site", editor_child::kSite);
        StalledHelpers::store_update_address(run.dir / "config");
        std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen",
                                        "HOME=" + run.dir.path().string(),
                                        "XDG_CONFIG_HOME=" + (run.dir / "config").string(),
                                        "XDG_CACHE_HOME=" + (run.dir / "cache").string(),
                                        "END_BY=" + way.end_by,
                                        "END_AT_MS=" + at_ms,
                                        "END_STAMP=" + (run.dir / "end.txt").string()};
        env.insert(env.end(), stall.env.begin(), stall.env.end());
        run.start(site, env);
    };
    side_by_side(stalls.size() * per_stall, start, [](std::size_t, const ProgramRun& run) {
        EXPECT_EQ(run.how, run.ended) << run.name;
        const long long late = ms_since_stamp(run.dir / "end.txt", run.ended_ns);
        EXPECT_GE(late, 0) << run.name;
        EXPECT_LT(late, kEndsWithinMs) << run.name;
    });
}

const std::vector<Way> kWays = {
    {"quit", "exit 0"},    {"close", "exit 0"},   {"exit", "exit 3"},
    {"fatal", "signal 6"}, {"term", "signal 15"}, {"hup", "signal 1"},
};

// Ended at moments spread over its first two seconds, start-up, the first
// paint and the media warm-up's loading among them, every way ends as it
// should.
TEST(EndsInLoopProgramAtAnyMoment, EveryWayOfEndingEndsCleanly) {
    // Closer together early, where the warm-up loads the media back end.
    end_at_moments(kWays, {0, 100, 250, 500, 1000, 2000}, {{"nothing stalled", {}}});
}

// Every way out, at moments from before the window shows to the update
// check's name lookup, ends the process in time and cleanly while the
// helpers are stuck.
TEST(EndsInLoopProgramAtAnyMoment, EveryWayOutEndsInTimeWhateverTheHelpersDo) {
    const StalledHelpers stalled;
    ASSERT_TRUE(stalled.ready()) << std::strerror(errno);
    end_at_moments(kWays, {0, 1500, 4000}, stalled.stalls());
}

// With a form edit queued and a build tool waiting, every way out writes the
// edit and ends the tool, in time, while the helpers are stuck; quit signals
// that come together (a logout's SIGTERM and SIGHUP, two SIGTERMs) end it as
// the first one alone does.
TEST_F(EndsInLoopProgram, WithHelpersStuckEveryWayOutWritesTheEditAndEndsTheTool) {
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const StalledHelpers stalled;
    ASSERT_TRUE(stalled.ready()) << std::strerror(errno);
    const path tool_pid = dir / "tool.pid";
    const path stamp = dir / "end.txt";
    StalledHelpers::store_update_address(dir / "config");
    struct Case {
        std::string end_by;
        std::string ended;
    };
    const std::vector<Case> cases = {
        {"quit", "exit 0"},          {"close", "exit 0"},         {"exit", "exit 3"},
        {"fatal", "signal 6"},       {"term", "signal 15"},       {"hup", "signal 1"},
        {"term+hup", "term or hup"}, {"hup+term", "term or hup"}, {"term+term", "signal 15"},
    };
    for (const Stall& stall : stalled.stalls()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(stall.name + ": " + c.end_by);
            dir.write("site/.scribenta-site", editor_child::kSite);
            for (const path& file : {shot, tool_pid, stamp}) editor_child::fs::remove(file);
            std::vector<std::string> env = {"END_BY=" + c.end_by,
                                            "BEFORE_END=build",
                                            "END_STAMP=" + stamp.string(),
                                            "SCRIBENTA_FAKE_CLI_OUTPUT=I\tstarted\n",
                                            "SCRIBENTA_FAKE_CLI_GATE=" + (dir / "gate").string(),
                                            "SCRIBENTA_FAKE_CLI_PID=" + tool_pid.string()};
            env.insert(env.end(), stall.env.begin(), stall.env.end());
            start(ENDS_IN_LOOP_EXE, env);
            expect_ended_in_time(ending(), c.ended, c.end_by, stamp, errors());
            EXPECT_EQ(TempDir::read(config), kEditedAgain);
            const std::string pid_text = TempDir::read(tool_pid);
            ASSERT_FALSE(pid_text.empty());
            EXPECT_NE(orphan_ending(std::stoi(pid_text)), "running");
        }
    }
}

// The environment of a run in its own folder whose automation does `click`
// and whose end comes as BEFORE_END and END_BY say, with the shim preloaded
// to make calls slow as `slow` says (such as "SHIM_SLOW_COMMIT_MS=5000"); the
// shim stamps the end of each slowed call in the folder's "slow-done.txt".
std::vector<std::string> slow_run_env(const ProgramRun& run, const std::string& click,
                                      const std::string& before_end, const std::string& end_by,
                                      const std::string& slow) {
    std::string asan = "verify_asan_link_order=0";
    if (const char* given = std::getenv("ASAN_OPTIONS")) asan = std::string(given) + ":" + asan;
    return {
        "QT_QPA_PLATFORM=offscreen",
        "HOME=" + run.dir.path().string(),
        "XDG_CONFIG_HOME=" + (run.dir / "config").string(),
        "XDG_CACHE_HOME=" + (run.dir / "cache").string(),
        "OSTREL_SHOT=" + (run.dir / "first.png").string(),
        "OSTREL_SHOT2=" + (run.dir / "second.png").string(),
        "OSTREL_SHOT2_DELAY=600000",  // no automated quit
        "OSTREL_CLICK=" + click,
        "BEFORE_END=" + before_end,
        "END_BY=" + end_by,
        "LD_PRELOAD=" STALLED_CALLS_SHIM,
        "ASAN_OPTIONS=" + asan,
        slow,
        "SHIM_SLOW_DONE=" + (run.dir / "slow-done.txt").string(),
    };
}

// Every way out that comes while a file write is committing, on a disk
// that takes 5 s for it (a Save on a slow disk or a network folder, or at a
// logout, when every program writes at once): a file editor's Save, and the
// quiet-period write of a form edit. The write ends whole before the
// process does, with nothing left beside it; a second quit signal 3.5 s
// after the first doesn't cut it short either; the process then ends as
// the way says, in time after the write.
TEST(EndsInLoopProgramDuringAWrite, EveryWayOutLetsASlowCommitEndWhole) {
    struct Write {
        std::string name;
        std::string config;  // the configuration opened, below the run's folder
        std::string file;    // the file written, below the run's folder
        std::string click;   // what the automation does
        std::string written;
    };
    const std::vector<Write> writes = {
        {"README Save", "project/.scribenta-project", "project/src/README.md",
         "Readme Tab,Readme Editor=TOKEN,Readme Status Bar/Save Button", "# P\n\nText.\nTOKEN"},
        {"form edit", "site/.scribenta-site", "site/.scribenta-site", "Title Field= Quick",
         editor_child::kEdited},
    };
    struct Case {
        std::string end_by;
        std::string again_after_ms;  // empty for no second signal
        std::string ended;
    };
    const std::vector<Case> cases = {
        {"term", "", "signal 15"},       {"hup", "", "signal 1"},
        {"term+hup", "", "term or hup"}, {"term", "3500", "signal 15"},
        {"close", "", "exit 0"},         {"exit", "", "exit 3"},  // as a lost display ends it
    };
    const auto start = [&](std::size_t i, ProgramRun& run) {
        const Write& write = writes[i / cases.size()];
        const Case& c = cases[i % cases.size()];
        run.name = write.name + ": " + c.end_by +
                   (c.again_after_ms.empty() ? "" : ", again after " + c.again_after_ms + " ms");
        run.ended = c.ended;
        run.dir.write("site/.scribenta-site", editor_child::kSite);
        run.dir.write("project/.scribenta-project",
                      R"({"slug": "p", "name": "P", "build": {"source_path": "src"}})");
        run.dir.write("project/src/.scribenta", R"({"build": {"readme": "README.md"}})");
        run.dir.write("project/src/README.md", "# P\n\nText.\n");
        std::vector<std::string> env =
            slow_run_env(run, write.click, "write", c.end_by, "SHIM_SLOW_COMMIT_MS=5000");
        if (!c.again_after_ms.empty()) env.push_back("AGAIN_AFTER_MS=" + c.again_after_ms);
        run.start(run.dir / write.config, env);
    };
    const auto check = [&](std::size_t i, const ProgramRun& run) {
        const Write& write = writes[i / cases.size()];
        EXPECT_TRUE(ended_as(run.how, run.ended, cases[i % cases.size()].end_by))
            << run.name << ": " << run.how << "\n"
            << run.errors();
        EXPECT_EQ(TempDir::read(run.dir / write.file), write.written) << run.name;
        for (const auto& entry : editor_child::fs::recursive_directory_iterator(run.dir.path())) {
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
                << run.name << ": " << entry.path();
        }
        // Gone in time once the commit is done. The close button and the
        // lost display reach the way out only through the event loop, once
        // it has caught up after the write, which a busy machine makes slow;
        // what this catches is a process the write leaves held for good.
        const long long late = ms_since_stamp(run.dir / "slow-done.txt", run.ended_ns);
        EXPECT_GE(late, 0) << run.name;
        EXPECT_LT(late, kEndsAfterTheWriteWithinMs) << run.name;
    };
    side_by_side(writes.size() * cases.size(), start, check);
}

// Every way out that comes while a write begins with a read that takes
// 3 s (a site on a busy network folder, or a logout, when every program
// reads and writes at once), or while a settings write commits for 5 s (a
// slow home folder): the read of the way out's own write of a typed edit,
// the read of the quiet period's write, and the theme chosen in the
// settings. The way out waits from the read to the commit; the edit and the
// theme choice are on disk, with nothing left beside them (no temporary
// file, no settings lock), and the process ends as the way says, in time
// after the last slow call.
TEST(EndsInLoopProgramDuringAWrite, EveryWayOutLetsASlowReadAndASettingsCommitEndWhole) {
    const std::string settings_file = "config/larkspurworks/Ostrel.conf";
    struct Write {
        std::string name;
        std::string click;       // what the automation does
        std::string before_end;  // see the program
        std::string slow;        // the shim's variable that makes it slow
        std::string file;        // the file written, below the run's folder
        std::string holds;       // what that file then holds
    };
    const std::vector<Write> writes = {
        {"the way out's write of an edit, slow read", "Title Field= Quick", "", "SLOW_READ_MS=3000",
         "site/.scribenta-site", editor_child::kEdited},
        {"the quiet period's write, slow read", "Title Field= Quick", "write", "SLOW_READ_MS=3000",
         "site/.scribenta-site", editor_child::kEdited},
        {"the theme choice, slow settings commit", "Settings Tab,Appearance Tab,Light*", "write",
         "SHIM_SLOW_SETTINGS_MS=5000", settings_file, "active_theme=Light (zozeravuderedada)"},
    };
    struct Case {
        std::string end_by;
        std::string ended;
    };
    const std::vector<Case> cases = {
        {"term", "signal 15"},
        {"term+hup", "term or hup"},
        {"close", "exit 0"},
        {"exit", "exit 3"},  // as a lost display ends it
    };
    const auto start = [&](std::size_t i, ProgramRun& run) {
        const Write& write = writes[i / cases.size()];
        const Case& c = cases[i % cases.size()];
        run.name = write.name + ": " + c.end_by;
        run.ended = c.ended;
        const path site = run.dir.write("site/.scribenta-site", editor_child::kSite);
        run.start(site, slow_run_env(run, write.click, write.before_end, c.end_by, write.slow));
    };
    const auto check = [&](std::size_t i, const ProgramRun& run) {
        const Write& write = writes[i / cases.size()];
        EXPECT_TRUE(ended_as(run.how, run.ended, cases[i % cases.size()].end_by))
            << run.name << ": " << run.how << "\n"
            << run.errors();
        const std::string written = TempDir::read(run.dir / write.file);
        EXPECT_NE(written.find(write.holds), std::string::npos) << run.name << ": " << written;
        for (const auto& entry : editor_child::fs::recursive_directory_iterator(run.dir.path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << run.name << ": " << entry.path();
            EXPECT_EQ(name.find(".lock"), std::string::npos) << run.name << ": " << entry.path();
        }
        // As after a slow commit (see above).
        const long long late = ms_since_stamp(run.dir / "slow-done.txt", run.ended_ns);
        EXPECT_GE(late, 0) << run.name;
        EXPECT_LT(late, kEndsAfterTheWriteWithinMs) << run.name;
    };
    side_by_side(writes.size() * cases.size(), start, check);
}

// A main thread held where no event loop reads the quit signal (a session
// bus that never answers while the window is built, a long read after it):
// the signal still ends the process, by its own status, in time.
TEST_F(EndsInLoopProgram, AQuitSignalEndsAProcessWhoseMainThreadIsHeld) {
    const path stamp = dir / "end.txt";
    struct Case {
        std::string held;  // "before window" or "after window"
        std::string end_by;
        std::string ended;
    };
    const std::vector<Case> cases = {
        {"before window", "term", "signal 15"},
        {"before window", "hup+term", "term or hup"},
        {"after window", "term", "signal 15"},
        {"after window", "term+hup", "term or hup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held + ": " + c.end_by);
        editor_child::fs::remove(stamp);
        std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen",
                                        "HOME=" + dir.path().string(),
                                        "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                        "XDG_CACHE_HOME=" + (dir / "cache").string(),
                                        "END_BY=" + c.end_by,
                                        "END_STAMP=" + stamp.string()};
        if (c.held == "before window") {
            env.push_back("HOLD_BEFORE_WINDOW=1");
            pid = editor_child::spawn(ENDS_IN_LOOP_EXE, config, env, errors_file);
            ASSERT_GE(pid, 0);
        } else {
            env = {"END_BY=" + c.end_by, "BEFORE_END=hold", "END_STAMP=" + stamp.string()};
            start(ENDS_IN_LOOP_EXE, env);
        }
        expect_ended_in_time(ending(), c.ended, c.end_by, stamp, errors());
    }
}

}  // namespace
