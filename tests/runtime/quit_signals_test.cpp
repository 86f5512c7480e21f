// The quit signals' hand-over, each case in a child process of its own: a
// signal leaves the event loop once the window is up, signals that follow it
// at once join it, one before the window ends the process at once, and the
// dispositions found at start come back afterwards.

#include "ext/ostrel/runtime/quit_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <string>
#include <thread>

#include "ext/ostrel/runtime/way_out.h"

#include "tests/runtime/qt_child.h"

namespace {

using Ostrel::QuitSignals;
using runtime_test::in_child;

sighandler_t disposition(int sig) {
    struct sigaction current {};
    ::sigaction(sig, nullptr, &current);
    return current.sa_handler;
}

TEST(QuitSignals, SignalsTogetherLeaveTheLoopOnceAndTheFirstOneCounts) {
    struct Case {
        int first;
        int second;  // 0 for none
    };
    const Case cases[] = {{SIGTERM, 0},      {SIGINT, 0},        {SIGHUP, 0},     {SIGTERM, SIGHUP},
                          {SIGHUP, SIGTERM}, {SIGTERM, SIGTERM}, {SIGINT, SIGINT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.first)) + " then " +
                     (c.second ? strsignal(c.second) : "nothing"));
        const std::string ended = in_child([c] {
            Ostrel::set_window_shown(true);
            const QuitSignals handover;
            QTimer::singleShot(0, [c] {
                ::raise(c.first);
                if (c.second) ::raise(c.second);
            });
            if (QCoreApplication::exec() != 0 || QuitSignals::received() != c.first) return 1;
            return 0;  // the caller then ends the process by the first signal
        });
        EXPECT_EQ(ended, "exit 0");
    }
}

TEST(QuitSignals, ASignalBeforeTheWindowShowsEndsTheProcessAtOnce) {
    EXPECT_EQ(in_child([] {
                  const QuitSignals handover;
                  ::raise(SIGINT);
                  return 0;
              }),
              "signal " + std::to_string(SIGINT));
}

TEST(QuitSignals, ASignalBetweenTheWindowAndTheLoopIsKeptForIt) {
    EXPECT_EQ(in_child([] {
                  Ostrel::set_window_shown(true);
                  const QuitSignals handover;
                  ::raise(SIGINT);
                  return QuitSignals::received() == SIGINT && QCoreApplication::exec() == 0 ? 0 : 1;
              }),
              "exit 0");
}

// A main thread that never gets back to its loop: the way out's deadline
// ends the process by the signal; a signal long after the first cuts a
// way out short, by the first one.
TEST(QuitSignals, AMainThreadThatNeverLeavesEndsByTheSignalAllTheSame) {
    EXPECT_EQ(in_child([] {
                  Ostrel::set_window_shown(true);
                  const QuitSignals handover;
                  ::raise(SIGHUP);
                  for (;;) ::pause();
                  return 0;
              }),
              "signal " + std::to_string(SIGHUP));
    EXPECT_EQ(in_child([] {
                  Ostrel::set_window_shown(true);
                  const QuitSignals handover;
                  ::raise(SIGTERM);
                  // What holds the process also holds the deadline, as a
                  // flush that is writing does.
                  if (!Ostrel::begin_flush()) return 1;
                  std::this_thread::sleep_for(
                      std::chrono::milliseconds(QuitSignals::kCutShortAfterMs + 100));
                  ::raise(SIGHUP);
                  return 2;
              }),
              "signal " + std::to_string(SIGTERM));
}

TEST(QuitSignals, DispositionsFoundAtStartAreKeptAndRestored) {
    EXPECT_EQ(in_child([] {
                  ::signal(SIGHUP, SIG_IGN);
                  {
                      const QuitSignals handover;
                      if (disposition(SIGHUP) != SIG_IGN) return 1;
                      if (disposition(SIGTERM) == SIG_DFL) return 2;
                      ::raise(SIGHUP);
                      if (QuitSignals::received() != 0) return 3;
                  }
                  return disposition(SIGHUP) == SIG_IGN && disposition(SIGTERM) == SIG_DFL &&
                                 disposition(SIGINT) == SIG_DFL
                             ? 0
                             : 4;
              }),
              "exit 0");
}

}  // namespace
