#pragma once

// SIGTERM, SIGINT and SIGHUP (a session logout, Ctrl+C, a closed terminal)
// quit the event loop the ordinary way instead of killing the process, so
// what runs after the loop (writing edits still waiting for their quiet
// period) still runs; the caller then ends the process by that signal.
//
// The handler only records the signal and writes a byte into a socket pair;
// a notifier on the other end quits the loop on the GUI thread. A signal
// ignored when the program started (nohup ignores SIGHUP) stays ignored.
// Signals that follow the first join it (a logout sends SIGTERM and SIGHUP
// together); only one that comes kCutShortAfterMs or more after it ends the
// process at once, by the first one. The first one arms the way out's
// deadline (way_out.h), so the process ends even when the loop can't act
// on it; before any window was shown it ends the process at once. Neither
// they nor the deadline cut a file write short: a signal that comes during
// one lets it end first.

#include <signal.h>

#include <array>
#include <memory>

class QSocketNotifier;

namespace Ostrel {

class QuitSignals {
public:
    // Needs the Qt application. One instance at a time.
    QuitSignals();
    // Restores the dispositions it found, unless a quit signal came: the
    // process is then to end by it, and later ones join it.
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal that asked the program to quit; 0 while none has.
    static int received();

    static constexpr int kCount = 3;  // SIGTERM, SIGINT, SIGHUP
    static constexpr int kCutShortAfterMs = 3000;

private:
    void on_readable();

    std::array<struct sigaction, kCount> previous_{};  // as found, to restore
    std::array<bool, kCount> installed_{};
    int read_fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

// Ends the process by the signal's default action, as if no handler had
// been installed. Returns only when that action is not to end the process.
void end_by_signal(int signal_number);

}  // namespace Ostrel
