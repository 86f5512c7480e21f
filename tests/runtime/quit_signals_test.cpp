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
#include <filesystem>
#include <string>
#include <thread>

#include "config/safe_write.h"
#include "config/safe_write_io.h"
#include "ext/ostrel/runtime/way_out.h"
#include "tests/config/temp_dir.h"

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
// ends the process by the signal.
TEST(QuitSignals, AMainThreadThatNeverLeavesEndsByTheSignalAllTheSame) {
    EXPECT_EQ(in_child([] {
                  Ostrel::set_window_shown(true);
                  const QuitSignals handover;
                  ::raise(SIGHUP);
                  for (;;) ::pause();
                  return 0;
              }),
              "signal " + std::to_string(SIGHUP));
}

// A file write whose commit takes longer than the deadline, on the thread
// the signals interrupt, as a Save on a slow disk at a logout: neither the
// deadline nor a signal long after the first cuts it short. The deadline
// then counts from the write's end, so the way out still has its time, and
// still ends the process after it; a signal long after the first that comes
// after the write ends it at once, by the first.
TEST(QuitSignals, AWriteInProgressEndsWholeAndTheDeadlineCountsFromItsEnd) {
    enum class After { ReturnsAWhileLater, AsksAgain, NeverReturns };
    struct Case {
        const char* name;
        After after_the_write;
        std::string ended;
    };
    const Case cases[] = {
        // More than the deadline's time since the signal, less since the
        // write: still running, it returns.
        {"returns a while later", After::ReturnsAWhileLater, "exit 0"},
        {"asks again", After::AsksAgain, "signal " + std::to_string(SIGTERM)},
        {"never returns", After::NeverReturns, "signal " + std::to_string(SIGTERM)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const std::filesystem::path file = dir.write("site.json", "old");
        EXPECT_EQ(in_child([&] {
                      Ostrel::set_window_shown(true);
                      const QuitSignals handover;
                      Scribenta::safe_write_io::calls().fsync = [](int fd) {
                          // A second signal, long after the first, comes
                          // while the commit is still going on.
                          std::this_thread::sleep_for(
                              std::chrono::milliseconds(QuitSignals::kCutShortAfterMs + 100));
                          ::raise(SIGHUP);
                          std::this_thread::sleep_for(std::chrono::milliseconds(400));
                          return ::fsync(fd);
                      };
                      ::raise(SIGTERM);
                      if (!Scribenta::safe_write_file(file, "new")) return 1;
                      if (TempDir::read(file) != "new") return 2;
                      if (dir.entry_count() != 1) return 3;  // a temporary file was left
                      switch (c.after_the_write) {
                          case After::ReturnsAWhileLater:
                              std::this_thread::sleep_for(
                                  std::chrono::milliseconds(Ostrel::kWayOutBudgetMs / 2));
                              break;
                          case After::AsksAgain:
                              ::raise(SIGHUP);
                              break;
                          case After::NeverReturns:
                              for (;;) ::pause();
                      }
                      return 0;
                  }),
                  c.ended);
        EXPECT_EQ(TempDir::read(file), "new");
    }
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
