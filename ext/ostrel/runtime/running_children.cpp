#include "ext/ostrel/runtime/running_children.h"

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

namespace Ostrel {
namespace {

struct Children {
    std::mutex mutex;
    std::vector<pid_t> pids;
};

// Made on first use, which may come after the exit hook was registered:
// destroyed, exit() would free it before the hook runs.
Children& children() {
    static Children& all = *new Children;
    return all;
}

}  // namespace

void note_child_started(pid_t pid) {
    if (pid <= 0) return;
    Children& all = children();
    const std::lock_guard<std::mutex> lock(all.mutex);
    all.pids.push_back(pid);
}

void note_child_ended(pid_t pid) {
    if (pid <= 0) return;
    Children& all = children();
    const std::lock_guard<std::mutex> lock(all.mutex);
    all.pids.erase(std::remove(all.pids.begin(), all.pids.end(), pid), all.pids.end());
}

bool child_recorded(pid_t pid) {
    Children& all = children();
    const std::lock_guard<std::mutex> lock(all.mutex);
    return std::find(all.pids.begin(), all.pids.end(), pid) != all.pids.end();
}

bool child_reaped(pid_t pid) {
    if (pid <= 0) return false;
    siginfo_t info{};
    // WNOWAIT leaves an ended child for its owner to reap.
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 &&
           errno == ECHILD;
}

void kill_running_children() {
    Children& all = children();
    const std::lock_guard<std::mutex> lock(all.mutex);
    // Qt reaps a child before any handler of ours hears of its end; an id
    // reaped by then may already name another process.
    for (const pid_t pid : all.pids) {
        if (!child_reaped(pid)) ::kill(pid, SIGKILL);
    }
    all.pids.clear();
}

}  // namespace Ostrel
