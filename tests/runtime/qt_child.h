#pragma once

// A test case run in a child process of its own, for what ends or changes a
// whole process: signal dispositions, exit(), fatal messages.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <functional>
#include <string>

namespace runtime_test {

// Runs `body` in a child with its own Qt application; the child exits with
// the body's result. Returns how it ended: "exit N" or "signal N". The child
// starts with the quit signals at their default action, whatever this test
// inherited (a shell ignores SIGINT in what it starts in the background).
inline std::string in_child(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (const int sig : {SIGTERM, SIGINT, SIGHUP}) ::signal(sig, SIG_DFL);
        int argc = 1;
        char name[] = "child";
        char* argv[] = {name, nullptr};
        QCoreApplication qt(argc, argv);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "exit " + std::to_string(WEXITSTATUS(status));
}

}  // namespace runtime_test
