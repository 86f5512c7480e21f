#include "ext/ostrel/runtime/quit_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>

#include "ext/ostrel/runtime/monotonic_clock.h"
#include "ext/ostrel/runtime/way_out.h"
#include "ext/write_gate/write_gate.h"

namespace Ostrel {
namespace {

constexpr int kQuitSignals[QuitSignals::kCount] = {SIGTERM, SIGINT, SIGHUP};

// What the handler touches: lock-free atomics only, so it stays
// async-signal-safe.
std::atomic<int> g_received{0};
std::atomic<long long> g_received_ns{0};
std::atomic<int> g_write_fd{-1};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<long long>::is_always_lock_free);

extern "C" void on_quit_signal(int signal_number) {
    const int saved_errno = errno;
    int none = 0;
    if (g_received.compare_exchange_strong(none, signal_number)) {
        g_received_ns = monotonic_ns();
        // Before the window nothing typed can be waiting, and the main
        // thread may be held where no loop reads the wake-up. A file write
        // this handler interrupted goes on, and the deadline waits for it.
        if (!window_shown() && WriteGate::close_writes_when_idle()) {
            end_now(Ending{0, signal_number});
        }
        arm_deadline(Ending{0, signal_number}, kWayOutBudgetMs);
        const char byte = 1;
        const int fd = g_write_fd.load();
        // Non-blocking: a full buffer already holds a wake-up.
        if (fd >= 0) (void)!::write(fd, &byte, 1);
    } else if (const long long first_ns = g_received_ns.load();
               first_ns != 0 &&  // 0: the first one's handler is still starting
               monotonic_ns() - first_ns >=
                   static_cast<long long>(QuitSignals::kCutShortAfterMs) * 1000000LL) {
        // Asked again long after: the first did not end the process. A
        // write in progress still ends first; the deadline waits for it.
        if (WriteGate::close_writes_when_idle()) end_now(Ending{0, g_received.load()});
    }
    // Signals that come together (a logout's SIGTERM and SIGHUP, a double
    // Ctrl+C) are one request: the first one's way out goes on.
    errno = saved_errno;
}

}  // namespace

QuitSignals::QuitSignals() {
    g_received = 0;
    g_received_ns = 0;
    prepare_way_out();
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0) {
        // Without the hand-over the signals keep their default action.
        return;
    }
    read_fd_ = fds[0];
    g_write_fd = fds[1];
    notifier_ = std::make_unique<QSocketNotifier>(read_fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { on_readable(); });

    struct sigaction action {};
    action.sa_handler = on_quit_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kCount; ++i) {
        struct sigaction current {};
        if (::sigaction(kQuitSignals[i], nullptr, &current) != 0) continue;
        if (current.sa_handler == SIG_IGN) continue;  // nohup's choice holds
        installed_[i] = ::sigaction(kQuitSignals[i], &action, &previous_[i]) == 0;
    }
}

QuitSignals::~QuitSignals() {
    // Once asked to quit, the process ends by that signal: the handlers stay
    // until then, so a signal that follows joins the first.
    for (int i = 0; i < kCount; ++i) {
        if (installed_[i] && received() == 0) ::sigaction(kQuitSignals[i], &previous_[i], nullptr);
    }
    notifier_.reset();
    const int write_fd = g_write_fd.exchange(-1);
    if (write_fd >= 0) ::close(write_fd);
    if (read_fd_ >= 0) ::close(read_fd_);
}

int QuitSignals::received() {
    return g_received.load();
}

void QuitSignals::on_readable() {
    char buffer[64];
    while (::read(read_fd_, buffer, sizeof buffer) > 0) {
    }
    // exit() leaves every running loop, nested ones too; quit() could be
    // refused by a window that declines to close.
    QCoreApplication::exit(0);
}

void end_by_signal(int signal_number) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
    ::raise(signal_number);
}

}  // namespace Ostrel
