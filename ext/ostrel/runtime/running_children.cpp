#include "ext/ostrel/runtime/running_children.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <atomic>
#include <cerrno>

#include "ext/ostrel/runtime/monotonic_clock.h"

namespace Ostrel {
namespace {

// A slot holds a group id, or 0 when free. Constant-initialised with a
// trivial destructor: there from the first instruction to the last.
constexpr int kSlots = 64;
std::atomic<pid_t> g_groups[kSlots];
static_assert(std::atomic<pid_t>::is_always_lock_free);

constexpr long kPollNs = 5'000'000;

// Whether the leader has ended, reaped or not.
bool leader_exited(pid_t leader) {
    siginfo_t info{};
    // WNOWAIT leaves an ended child for its owner to reap.
    if (::waitid(P_PID, static_cast<id_t>(leader), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        return errno == ECHILD;
    }
    return info.si_pid != 0;
}

// On reuse of ids: the kernel keeps a group's id taken while any process of
// the group lives, a zombie leader included, so while the group has a member
// the signal reaches that group alone. Only a group that has emptied, whose
// leader was reaped (Qt reaps as soon as it hears of the end), has a free id
// that a new process could take; and that process would have to make itself
// a group leader within the few hundred milliseconds of a grace, after the
// pid counter went round. The leader's own id is signalled alone only while
// it is not reaped, as then nothing else can hold it.
void signal_group(pid_t group, int signal_number) {
    if (::kill(-group, signal_number) == 0 || errno != ESRCH) return;
    // Not yet a group: the child has not reached its setsid().
    if (!child_reaped(group)) ::kill(group, signal_number);
}

}  // namespace

void signal_process_group(pid_t group, int signal_number) {
    if (group <= 0) return;
    const int saved_errno = errno;
    signal_group(group, signal_number);
    errno = saved_errno;
}

void note_child_started(pid_t pid) {
    if (pid <= 0) return;
    for (std::atomic<pid_t>& slot : g_groups) {
        pid_t free = 0;
        if (slot.compare_exchange_strong(free, pid)) return;
    }
}

void note_child_ended(pid_t pid) {
    if (pid <= 0) return;
    for (std::atomic<pid_t>& slot : g_groups) {
        pid_t recorded = pid;
        slot.compare_exchange_strong(recorded, 0);
    }
}

bool child_recorded(pid_t pid) {
    if (pid <= 0) return false;
    for (const std::atomic<pid_t>& slot : g_groups) {
        if (slot.load() == pid) return true;
    }
    return false;
}

bool child_reaped(pid_t pid) {
    if (pid <= 0) return false;
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 &&
           errno == ECHILD;
}

void end_process_groups(const pid_t* groups, int count, int grace_ms) {
    const int saved_errno = errno;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        if (groups[i] <= 0) continue;
        signal_group(groups[i], SIGTERM);
        any = true;
    }
    if (any) {
        const long long deadline = monotonic_ns() + grace_ms * 1'000'000LL;
        const auto all_exited = [groups, count] {
            for (int i = 0; i < count; ++i) {
                if (groups[i] > 0 && !leader_exited(groups[i])) return false;
            }
            return true;
        };
        while (!all_exited() && monotonic_ns() < deadline) {
            const timespec pause{0, kPollNs};
            ::nanosleep(&pause, nullptr);
        }
        // Workers that outlive or ignore the polite end go now.
        for (int i = 0; i < count; ++i) {
            if (groups[i] > 0) signal_group(groups[i], SIGKILL);
        }
    }
    errno = saved_errno;
}

void kill_running_children() {
    pid_t taken[kSlots];
    for (int i = 0; i < kSlots; ++i) taken[i] = g_groups[i].load();
    end_process_groups(taken, kSlots);
    // Forgets exactly what was ended: a tool recorded meanwhile stays.
    for (int i = 0; i < kSlots; ++i) {
        if (taken[i] > 0) g_groups[i].compare_exchange_strong(taken[i], 0);
    }
}

}  // namespace Ostrel
