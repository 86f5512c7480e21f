#include "ext/ostrel/runtime/way_out.h"

#include <semaphore.h>
#include <signal.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

#include "ext/ostrel/runtime/exit_flush.h"
#include "ext/ostrel/runtime/monotonic_clock.h"
#include "ext/ostrel/runtime/running_children.h"
#include "ext/ostrel/runtime/startup_steps.h"
#include "ext/write_gate/write_gate.h"

namespace Ostrel {
namespace {

constexpr int kWatchPollMs = 10;

// What signal handlers and the watchdog touch: lock-free atomics and a
// semaphore (sem_post is async-signal-safe).
std::atomic<bool> g_window_shown{false};
std::atomic<long long> g_deadline_ns{0};  // 0: none armed
std::atomic<int> g_end_status{0};
std::atomic<int> g_end_signal{0};
std::atomic<pid_t> g_watchdog_pid{0};  // the process the watchdog runs in
static_assert(std::atomic<long long>::is_always_lock_free);
sem_t g_wake;

void sleep_ms(int ms) {
    timespec pause{0, static_cast<long>(ms) * 1000000L};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

// Waits for a deadline, then ends the process by its ending. A file write
// in progress holds it, and the deadline then counts from the write's end,
// so the way out that was waiting behind the write still has its time.
void watch() {
#if defined(__linux__)
    ::prctl(PR_SET_NAME, "ostrel-way-out");
#endif
    constexpr long long kBudgetNs = static_cast<long long>(kWayOutBudgetMs) * 1000000LL;
    for (;;) {
        while (::sem_wait(&g_wake) != 0) {
        }
        long long held_until = 0;  // the last write seen, plus the budget
        for (long long deadline = g_deadline_ns.load(); deadline != 0;
             deadline = g_deadline_ns.load()) {
            const long long now = monotonic_ns();
            if (WriteGate::writes_in_progress() > 0) {
                held_until = now + kBudgetNs;
            } else if (now >= std::max(deadline, held_until) &&
                       WriteGate::close_writes_when_idle()) {
                end_now(Ending{g_end_status.load(), g_end_signal.load()});
            }
            sleep_ms(kWatchPollMs);
        }
    }
}

}  // namespace

// Once per process: a forked child (the tests fork) has no thread of its
// parent's, so it starts its own.
void prepare_way_out() {
    static std::mutex mutex;
    const std::lock_guard<std::mutex> lock(mutex);
    if (g_watchdog_pid.load() == ::getpid()) return;
    if (::sem_init(&g_wake, 0, 0) != 0) return;
    try {
        std::thread(watch).detach();
    } catch (const std::system_error&) {
        return;  // no deadline then; a later quit signal can still cut it short
    }
    g_watchdog_pid = ::getpid();
}

namespace {

// Whether the guard of an exit() on the GUI thread already gave the media
// warm-up its wait.
std::atomic<bool> g_warmup_awaited{false};

void finish_exit(int status, void*) {
    const Ending ending{status, 0};
    arm_deadline(ending, kWayOutBudgetMs);
    stop_multimedia_warmup();
    if (!await_multimedia_warmup(g_warmup_awaited ? 0 : kHelperWaitMs)) end_now(ending);
}

// exit() runs the thread-local destructors of its calling thread before
// anything else, so this runs while every static still stands. The media
// warm-up ends here, before any exit handler runs: a back end it is still
// loading registers the destructors of its statics as it goes, and those
// registered from now on would run first, destroying what it still uses.
// The guard can't see exit()'s status; the exit handler it registers,
// which exit() runs next, can.
struct ExitPathGuard {
    ExitPathGuard() = default;
    ExitPathGuard(const ExitPathGuard&) = delete;
    ExitPathGuard& operator=(const ExitPathGuard&) = delete;
    ~ExitPathGuard() {
        kill_running_children();
        run_exit_flush();
        stop_multimedia_warmup();
        await_multimedia_warmup(kHelperWaitMs);
        g_warmup_awaited = true;
        if (::on_exit(finish_exit, nullptr) != 0) finish_exit(0, nullptr);
    }
};

}  // namespace

void set_window_shown(bool shown) {
    g_window_shown = shown;
}

bool window_shown() {
    return g_window_shown.load();
}

void arm_deadline(const Ending& ending, int ms) {
    g_end_status = ending.status;
    g_end_signal = ending.signal;
    g_deadline_ns = monotonic_ns() + static_cast<long long>(ms) * 1000000LL;
    if (g_watchdog_pid.load() == ::getpid()) ::sem_post(&g_wake);
}

void disarm_deadline() {
    g_deadline_ns = 0;
}

void end_now(const Ending& ending) {
    // A write on another thread ends first; none starts after.
    while (!WriteGate::close_writes_when_idle()) sleep_ms(kWatchPollMs);
    kill_running_children();
    if (const int sig = ending.signal) {
        // The signal's default action, delivered at once: unblocked here
        // (a handler runs with its own signal blocked).
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        ::sigaction(sig, &action, nullptr);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, sig);
        ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        ::raise(sig);
        ::_exit(128 + sig);
    }
    ::_exit(ending.status);
}

void leave_loop(const Ending& ending) {
    prepare_way_out();
    run_exit_flush();
    arm_deadline(ending, kWayOutBudgetMs);
    kill_running_children();
    stop_multimedia_warmup();
    if (!await_multimedia_warmup(kHelperWaitMs)) {
        std::fflush(nullptr);
        end_now(ending);
    }
}

void arm_exit_path() {
    prepare_way_out();
    thread_local const ExitPathGuard guard;
    (void)guard;
    // An exit() on another thread runs no guard of this one's; the handler
    // still bounds the rest, though statics made after it may be gone.
    static std::once_flag registered;
    std::call_once(registered, [] { ::on_exit(finish_exit, nullptr); });
}

}  // namespace Ostrel
