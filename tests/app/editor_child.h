#pragma once

// An editor program run as a child process on a site of its own. Its
// automation types " Quick" at the end of the Title field right after saving
// its first screenshot, and start() returns as soon as that screenshot
// appears, so the edit is then still waiting for its write. What it writes
// to standard error is kept, and shown when a test fails.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "config/temp_dir.h"

namespace editor_child {

namespace fs = std::filesystem;

inline const std::string kSite = R"({"title": "Docs", "projects": []})";
// The site once the typed edit is written.
inline const std::string kEdited =
    "{\n  \"format\": 1,\n  \"title\": \"Docs Quick\",\n  \"projects\": []\n}\n";

// Waits for `done`, checking every few milliseconds, for at most `limit`.
template <typename Done>
bool wait_for(Done done, std::chrono::seconds limit = std::chrono::minutes(1)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Starts `program` on `site` with `env` and this process's PATH, runtime
// folder and sanitizer settings as its environment, its standard error into
// `errors_file`; `ignore_hup` starts it as nohup does. -1 when it can't fork.
inline pid_t spawn(const std::string& program, const fs::path& site, std::vector<std::string> env,
                   const fs::path& errors_file, bool ignore_hup = false) {
    for (const char* name :
         {"PATH", "XDG_RUNTIME_DIR", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    }
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string executable = program;
    std::string site_arg = site.string();
    char* argv[] = {executable.data(), site_arg.data(), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The editor starts as from a terminal, whatever this test inherited
        // (a shell ignores SIGINT in what it starts in the background).
        for (const int sig : {SIGTERM, SIGINT, SIGHUP}) ::signal(sig, SIG_DFL);
        if (ignore_hup) ::signal(SIGHUP, SIG_IGN);
        const int errors_fd =
            ::open(errors_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (errors_fd >= 0) ::dup2(errors_fd, STDERR_FILENO);
        const rlimit no_core{0, 0};  // a child that aborts leaves no core file
        ::setrlimit(RLIMIT_CORE, &no_core);
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    return pid;
}

// How the process `pid`, a child of this one, ended: "signal N" (with
// " (core)" when it left one), "exit N", or "running" when it did not end
// within `limit` (it is killed then).
inline std::string ending_of(pid_t pid, std::chrono::seconds limit = std::chrono::minutes(1)) {
    int status = 0;
    pid_t ended = 0;
    const bool done = wait_for(
        [&] {
            ended = ::waitpid(pid, &status, WNOHANG);
            return ended != 0;
        },
        limit);
    if (!done) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return "running";
    }
    if (WIFSIGNALED(status)) {
        return "signal " + std::to_string(WTERMSIG(status)) + (WCOREDUMP(status) ? " (core)" : "");
    }
    return "exit " + std::to_string(WEXITSTATUS(status));
}

class EditorChild : public testing::Test {
protected:
    TempDir dir;
    fs::path config = dir.write("site/.scribenta-site", kSite);
    fs::path shot = dir / "first.png";
    fs::path errors_file = dir / "stderr.txt";
    pid_t pid = -1;

    // What the program wrote to standard error.
    std::string errors() const { return TempDir::read(errors_file); }

    // Starts the program on the site with these further environment entries;
    // `ignore_hup` starts it as nohup does.
    void start(const std::string& program, const std::vector<std::string>& more_env = {},
               bool ignore_hup = false) {
        std::vector<std::string> env = {
            "QT_QPA_PLATFORM=offscreen",
            "HOME=" + dir.path().string(),
            "XDG_CONFIG_HOME=" + (dir / "config").string(),
            "XDG_CACHE_HOME=" + (dir / "cache").string(),
            "OSTREL_SHOT=" + shot.string(),
            "OSTREL_SHOT2=" + (dir / "second.png").string(),
            "OSTREL_CLICK=Title Field= Quick",
            "OSTREL_SHOT2_DELAY=600000",  // no automated quit
        };
        env.insert(env.end(), more_env.begin(), more_env.end());
        pid = spawn(program, config, std::move(env), errors_file, ignore_hup);
        ASSERT_GE(pid, 0) << std::strerror(errno);
        ASSERT_TRUE(wait_for([&] { return fs::exists(shot); })) << "no first screenshot";
    }

    // How the process ended, as "signal N", "exit N" or "running".
    std::string ending() {
        const std::string how = ending_of(pid);
        pid = -1;  // reaped, also when it had to be killed
        return how;
    }

    void TearDown() override {
        if (HasFailure()) std::cerr << "The program's standard error:\n" << errors();
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

}  // namespace editor_child
