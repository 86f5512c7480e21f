// The store's before_quit when the process ends from inside the event loop:
// the hook runs it once while armed and never after, on the arming thread
// only; exit() and a fatal Qt message run it before the process ends.

#include "ext/ostrel/runtime/exit_flush.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "config/temp_dir.h"
#include "ext/ostrel/runtime/monotonic_clock.h"
#include "ext/ostrel/runtime/startup_steps.h"
#include "ext/ostrel/runtime/way_out.h"
#include "tests/runtime/qt_child.h"

namespace {

using Ostrel::ExitFlush;
using Ostrel::OApp;
using Ostrel::run_exit_flush;

// A store whose before_quit counts its runs.
struct CountingStore {
    OApp app;
    int runs = 0;
    CountingStore() {
        app.before_quit = [this] { ++runs; };
    }
};

TEST(ExitFlush, TheHookRunsBeforeQuitOnceWhileArmedAndOnTheArmingThreadOnly) {
    struct Case {
        const char* name;
        std::function<void(CountingStore&, std::optional<ExitFlush>&)> steps;
        int runs;
    };
    const auto hook_on_another_thread = [] { std::thread(run_exit_flush).join(); };
    const Case cases[] = {
        {"armed, the hook twice", [](auto&, auto&) { run_exit_flush(), run_exit_flush(); }, 1},
        {"disarmed, then the hook", [](auto&, auto& armed) { armed.reset(), run_exit_flush(); }, 0},
        {"the hook from inside before_quit",
         [](CountingStore& store, auto&) {
             store.app.before_quit = [&store] { ++store.runs, run_exit_flush(); };
             run_exit_flush();
         },
         1},
        {"the hook on another thread", [&](auto&, auto&) { hook_on_another_thread(); }, 0},
        {"another thread first, then the arming one",
         [&](auto&, auto&) { hook_on_another_thread(), run_exit_flush(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingStore store;
        std::optional<ExitFlush> armed(std::in_place, store.app);
        c.steps(store, armed);
        EXPECT_EQ(store.runs, c.runs);
    }
}

TEST(ExitFlush, AStoreArmedLaterReplacesTheFirstAndOutlivesItsDisarming) {
    CountingStore first, second;
    auto first_armed = std::make_unique<ExitFlush>(first.app);
    const ExitFlush second_armed(second.app);
    first_armed.reset();
    run_exit_flush();
    EXPECT_EQ(first.runs, 0);
    EXPECT_EQ(second.runs, 1);
}

// The process ends from inside the event loop of a child whose before_quit
// writes a file; the file tells whether it ran.
TEST(ExitFlush, ExitOrAFatalMessageInsideTheLoopRunsBeforeQuitFirst) {
    struct Case {
        const char* name;
        void (*end)();
        bool disarmed_first;
        std::string ended;
        std::string written;
    };
    const Case cases[] = {
        {"exit()", [] { std::exit(3); }, false, "exit 3", "flushed"},
        {"qFatal",
         [] {
             ::dup2(::open("/dev/null", O_WRONLY), STDERR_FILENO);  // the message itself
             qFatal("The display connection broke.");
         },
         false, "signal 6", "flushed"},
        {"exit() once disarmed", [] { std::exit(3); }, true, "exit 3", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const std::filesystem::path marker = dir / "marker";
        const std::string ended = runtime_test::in_child([&c, &marker] {
            const rlimit no_core{0, 0};
            ::setrlimit(RLIMIT_CORE, &no_core);
            OApp app;
            app.before_quit = [&marker] { std::ofstream(marker) << "flushed"; };
            std::optional<ExitFlush> armed(std::in_place, app);
            if (c.disarmed_first) armed.reset();
            QTimer::singleShot(0, c.end);
            return QCoreApplication::exec();
        });
        EXPECT_EQ(ended, c.ended);
        EXPECT_EQ(TempDir::read(marker), c.written);
    }
}

// An exit() on the GUI thread while the media warm-up loads the back end:
// the warm-up has ended before any exit handler runs, also one registered
// after exit() began, as the back end registers the destructors of its
// statics while it loads; none of them destroys what the warm-up uses. A
// busy machine can make the load outlast the helper's wait, which then ends
// the wait as it ends every other: only a wait cut shorter than that fails.
TEST(ExitPath, TheMediaWarmupEndsBeforeAnyExitHandlerRuns) {
    static std::atomic<long long> exit_began_ns{0};
    struct LateRegistration {
        ~LateRegistration() {
            std::atexit([] {
                const long long waited_ms = (Ostrel::monotonic_ns() - exit_began_ns) / 1000000;
                if (!Ostrel::await_multimedia_warmup(0) && waited_ms < Ostrel::kHelperWaitMs) {
                    ::_exit(7);
                }
            });
        }
    };
    EXPECT_EQ(runtime_test::in_child([] {
                  // Made before the exit path's guard, so destroyed after it,
                  // once exit() has begun.
                  thread_local const LateRegistration late;
                  (void)late;
                  Ostrel::arm_exit_path();
                  Ostrel::start_multimedia_warmup();
                  QTimer::singleShot(0, [] {
                      exit_began_ns = Ostrel::monotonic_ns();
                      std::exit(3);
                  });
                  return QCoreApplication::exec();
              }),
              "exit 3");
}

}  // namespace
