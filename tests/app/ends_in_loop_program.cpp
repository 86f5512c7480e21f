// The editor's window as its program runs it, ended from inside the event
// loop as soon as a form edit asks for its quiet period, before the edit is
// written: by exit(3), as Qt's X11 plugin ends a program whose display
// connection broke; with END_BY=fatal by qFatal, as a plugin that treats a
// lost display as fatal does; with END_BY=quit by leaving the loop, as a
// quit signal makes it; with END_BY=close by closing the window, as its close
// button does; with END_BY=term, hup, or two of them joined by "+" (such as
// "term+hup", a logout's pair), by sending the process those signals at once.
//
// BEFORE_END says what happens at the first edit's quiet period instead:
// - "build": the site build starts, which writes the edit first, and runs
//   the build tool; once the tool's first line arrives, "!" is typed at the
//   end of the Title field, and the process ends at that edit's quiet period.
// - "spoil": another program leaves the configuration (the first argument)
//   as invalid JSON, and the process ends.
// - "hold": the main thread is held for ten minutes, and another thread
//   ends the process by END_BY's signals 100 ms later.
// - "write": nothing; the edit's write goes on. Whatever file write comes
//   first (that one, a Save or a settings write the automation clicks), or
//   whatever call the preloaded shim makes slow, the process is ended by
//   END_BY as soon as either is in progress: by its signals at once,
//   from another thread, as from another process; by the other ways from
//   the event loop, as the close button or a lost display would, which the
//   main thread reaches only once the write is done. With AGAIN_AFTER_MS=N,
//   the first signal comes again N ms after.
// SLOW_READ_MS=N makes every read of a configuration take N ms from the
// first edit's quiet period on (through the preloaded shim), so the write
// that the quiet period or the way out makes of the edit begins with a slow
// read.
// HOLD_BEFORE_WINDOW=1 holds the main thread the same way while the window
// is being built, before it shows: END_BY's signals come 100 ms later.
//
// END_STAMP names a file that gets the moment of the end, in nanoseconds of
// CLOCK_MONOTONIC, just before the process is asked to end.
//
// END_AT_MS=N ends it at a set moment instead, whatever runs then (the media
// warm-up starts as the window shows): N ms after the store is built; with
// END_BY=term or hup by that signal, sent N ms after the program starts, so
// it may also find the start-up.

#include <dlfcn.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/app_context.h"
#include "app/edit_queue.h"
#include "app/open_list.h"
#include "ext/ostrel/engine/oapp.h"
#include "ext/ostrel/runtime/automation.h"
#include "ext/ostrel/runtime/desktop_app.h"
#include "ext/write_gate/write_gate.h"

namespace {

const std::string kBuildButton =
    std::string(Scribenta::kSiteBase) + "/Editor Panel/Panels/Build Panel/Actions Row/Build Button";

// The signals END_BY names, in order ("term+hup"); none for the ways that
// end from the event loop.
std::vector<int> end_signals() {
    std::vector<int> found;
    for (const QString& name : qEnvironmentVariable("END_BY").split(QLatin1Char('+'))) {
        if (name == QLatin1String("term")) found.push_back(SIGTERM);
        if (name == QLatin1String("hup")) found.push_back(SIGHUP);
    }
    return found;
}

void stamp_the_end() {
    const QString file = qEnvironmentVariable("END_STAMP");
    if (file.isEmpty()) return;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::ofstream(file.toStdString())
        << static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void send_end_signals() {
    stamp_the_end();
    for (const int sig : end_signals()) ::kill(::getpid(), sig);
}

// Holds the calling thread, the main one, while another sends the signals.
void hold_and_signal() {
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        send_end_signals();
    }).detach();
    std::this_thread::sleep_for(std::chrono::minutes(10));
}

void end_the_process() {
    const QString end_by = qEnvironmentVariable("END_BY");
    if (!end_signals().empty()) {
        send_end_signals();
        return;
    }
    stamp_the_end();
    if (end_by == QLatin1String("fatal")) qFatal("The display connection broke.");
    if (end_by == QLatin1String("quit")) {
        QCoreApplication::exit(0);
        return;
    }
    if (end_by == QLatin1String("close")) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->parentWidget() && window->isVisible()) window->close();
        }
        return;
    }
    std::exit(3);
}

void later(std::function<void()> fn) {
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(fn));
}

// A function of the preloaded shim, or null without it.
template <typename Call>
Call shim_function(const char* name) {
    return reinterpret_cast<Call>(::dlsym(RTLD_DEFAULT, name));
}

// How many calls the shim has made slow so far.
int slow_calls_begun() {
    static const auto begun = shim_function<int (*)()>("shim_slow_calls_begun");
    return begun ? begun() : 0;
}

// Ends the process as END_BY says once the first file write, or the first
// call the shim makes slow, is in progress.
void end_during_the_first_write() {
    std::thread([] {
        while (WriteGate::writes_in_progress() == 0 && slow_calls_begun() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (end_signals().empty()) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), end_the_process,
                                      Qt::QueuedConnection);
            return;
        }
        send_end_signals();
        if (qEnvironmentVariableIsSet("AGAIN_AFTER_MS")) {
            std::this_thread::sleep_for(
                std::chrono::milliseconds(qEnvironmentVariableIntValue("AGAIN_AFTER_MS")));
            ::kill(::getpid(), end_signals().front());
        }
    }).detach();
}

// Types "!" once the build tool has said its first line.
void type_after_first_line(Ostrel::OApp& app) {
    app.process_service = [run = std::move(app.process_service)](
                              const std::vector<std::string>& argv, Ostrel::LineCallback on_line,
                              Ostrel::ExitCallback on_exit) {
        auto lines = [on_line = std::move(on_line), first = true](const std::string& line) mutable {
            if (on_line) on_line(line);
            if (std::exchange(first, false)) {
                later([] { Ostrel::perform_automation_step("Title Field=!"); });
            }
        };
        run(argv, std::move(lines), std::move(on_exit));
    };
}

}  // namespace

int main(int argc, char** argv) {
    const int end_at_ms =
        qEnvironmentVariableIsSet("END_AT_MS") ? qEnvironmentVariableIntValue("END_AT_MS") : -1;
    if (end_at_ms >= 0 && !end_signals().empty()) {
        // From another thread, as from another process: the moment may fall
        // before the Qt application exists.
        std::thread([end_at_ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(end_at_ms));
            send_end_signals();
        }).detach();
    }
    const std::string before_end = qEnvironmentVariable("BEFORE_END").toStdString();
    if (before_end == "write") end_during_the_first_write();
    Scribenta::publish_open_list(argc, argv);
    Ostrel::DesktopAppConfig config;
    config.framework_assets_dir = SCRIBENTA_SOURCE_DIR "/ext/ostrel";
    config.style_dirs = {SCRIBENTA_SOURCE_DIR "/styles"};
    config.icon_dirs = {SCRIBENTA_SOURCE_DIR "/icons"};
    config.version = "1.0.0";  // so a stored update address is checked
    const std::string site = argc > 1 ? argv[1] : "";
    config.build = [&before_end, &site, end_at_ms](Ostrel::OApp& app) {
        if (end_at_ms >= 0 && end_signals().empty()) {
            QTimer::singleShot(end_at_ms, QCoreApplication::instance(), end_the_process);
        }
        auto quiet_periods = std::make_shared<int>(0);
        app.timer_service = [&app, &before_end, &site, quiet_periods,
                             timers = std::move(app.timer_service)](int delay_ms,
                                                                    Ostrel::Callback fn) {
            if (delay_ms == Scribenta::kEditQuietMs) {
                const bool first = ++*quiet_periods == 1;
                if (first && qEnvironmentVariableIsSet("SLOW_READ_MS")) {
                    if (const auto arm = shim_function<void (*)(long)>("shim_arm_slow_reads")) {
                        arm(qEnvironmentVariableIntValue("SLOW_READ_MS"));
                    }
                }
                if (first && before_end == "build") {
                    later([&app] { app.dispatch_event(kBuildButton, "click"); });
                } else if (first && before_end == "hold") {
                    later(hold_and_signal);
                } else if (before_end == "write") {
                    // The write ends it.
                } else {
                    if (first && before_end == "spoil") std::ofstream(site) << R"({"title": )";
                    later(end_the_process);
                }
            }
            timers(delay_ms, std::move(fn));
        };
        if (before_end == "build") type_after_first_line(app);
        Ostrel::build_app(app);
        if (qEnvironmentVariableIsSet("HOLD_BEFORE_WINDOW")) hold_and_signal();
    };
    return Ostrel::run_desktop(argc, argv, config);
}
