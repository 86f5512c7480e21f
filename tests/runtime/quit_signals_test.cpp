// The quit signals' hand-over, each case in a child process of its own: a
// signal leaves the event loop, a second one ends the process at once, and
// the dispositions found at start come back afterwards.

#include "ext/ostrel/runtime/quit_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QTimer>
#include <string>

#include "tests/runtime/qt_child.h"

namespace {

using Ostrel::QuitSignals;
using runtime_test::in_child;

sighandler_t disposition(int sig) {
    struct sigaction current {};
    ::sigaction(sig, nullptr, &current);
    return current.sa_handler;
}

TEST(QuitSignals, ASignalLeavesTheLoopAndASecondEndsTheProcessAtOnce) {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        const std::string ended = in_child([sig] {
            const QuitSignals handover;
            QTimer::singleShot(0, [sig] { ::raise(sig); });
            if (QCoreApplication::exec() != 0 || QuitSignals::received() != sig) return 1;
            ::raise(SIGTERM);  // while quitting
            return 2;
        });
        EXPECT_EQ(ended, "signal " + std::to_string(SIGTERM));
    }
}

TEST(QuitSignals, ASignalBeforeTheLoopIsKeptForIt) {
    EXPECT_EQ(in_child([] {
                  const QuitSignals handover;
                  ::raise(SIGINT);
                  return QuitSignals::received() == SIGINT && QCoreApplication::exec() == 0 ? 0 : 1;
              }),
              "exit 0");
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
