#include "ext/ostrel/runtime/running_children.h"

#include <signal.h>

#include <algorithm>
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

void kill_running_children() {
    Children& all = children();
    const std::lock_guard<std::mutex> lock(all.mutex);
    for (const pid_t pid : all.pids) ::kill(pid, SIGKILL);
    all.pids.clear();
}

}  // namespace Ostrel
