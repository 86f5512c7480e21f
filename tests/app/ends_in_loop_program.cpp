// The editor's window as its program runs it, ended from inside the event
// loop as soon as a form edit asks for its quiet period, before the edit is
// written: by exit(3), as Qt's X11 plugin ends a program whose display
// connection broke; with END_BY=fatal by qFatal, as a plugin that treats a
// lost display as fatal does; with END_BY=quit by leaving the loop, as a
// quit signal makes it; with END_BY=term or hup by that signal.
//
// BEFORE_END says what happens at the first edit's quiet period instead:
// - "build": the site build starts, which writes the edit first, and runs
//   the build tool; once the tool's first line arrives, "!" is typed at the
//   end of the Title field, and the process ends at that edit's quiet period.
// - "spoil": another program leaves the configuration (the first argument)
//   as invalid JSON, and the process ends.
//
// END_AT_MS=N ends it at a set moment instead, whatever runs then (the media
// warm-up starts as the window shows): N ms after the store is built; with
// END_BY=term or hup by that signal, sent N ms after the program starts, so
// it may also find the start-up.

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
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

namespace {

const std::string kBuildButton =
    std::string(Scribenta::kSiteBase) + "/Editor Panel/Panels/Build Panel/Actions Row/Build Button";

void end_the_process() {
    const QString end_by = qEnvironmentVariable("END_BY");
    if (end_by == QLatin1String("fatal")) qFatal("The display connection broke.");
    if (end_by == QLatin1String("quit")) {
        QCoreApplication::exit(0);
        return;
    }
    if (end_by == QLatin1String("term") || end_by == QLatin1String("hup")) {
        ::kill(::getpid(), end_by == QLatin1String("term") ? SIGTERM : SIGHUP);
        return;
    }
    std::exit(3);
}

void later(std::function<void()> fn) {
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(fn));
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

// The signal END_BY names; 0 for the ways that end from the event loop.
int end_signal() {
    const QString end_by = qEnvironmentVariable("END_BY");
    if (end_by == QLatin1String("term")) return SIGTERM;
    if (end_by == QLatin1String("hup")) return SIGHUP;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int end_at_ms =
        qEnvironmentVariableIsSet("END_AT_MS") ? qEnvironmentVariableIntValue("END_AT_MS") : -1;
    if (const int sig = end_signal(); end_at_ms >= 0 && sig != 0) {
        // From another thread, as from another process: the moment may fall
        // before the Qt application exists.
        std::thread([end_at_ms, sig] {
            std::this_thread::sleep_for(std::chrono::milliseconds(end_at_ms));
            ::kill(::getpid(), sig);
        }).detach();
    }
    Scribenta::publish_open_list(argc, argv);
    Ostrel::DesktopAppConfig config;
    config.framework_assets_dir = SCRIBENTA_SOURCE_DIR "/ext/ostrel";
    config.style_dirs = {SCRIBENTA_SOURCE_DIR "/styles"};
    config.icon_dirs = {SCRIBENTA_SOURCE_DIR "/icons"};
    const std::string before_end = qEnvironmentVariable("BEFORE_END").toStdString();
    const std::string site = argc > 1 ? argv[1] : "";
    config.build = [&before_end, &site, end_at_ms](Ostrel::OApp& app) {
        if (end_at_ms >= 0 && end_signal() == 0) {
            QTimer::singleShot(end_at_ms, QCoreApplication::instance(), end_the_process);
        }
        auto quiet_periods = std::make_shared<int>(0);
        app.timer_service = [&app, &before_end, &site, quiet_periods,
                             timers = std::move(app.timer_service)](int delay_ms,
                                                                    Ostrel::Callback fn) {
            if (delay_ms == Scribenta::kEditQuietMs) {
                const bool first = ++*quiet_periods == 1;
                if (first && before_end == "build") {
                    later([&app] { app.dispatch_event(kBuildButton, "click"); });
                } else {
                    if (first && before_end == "spoil") std::ofstream(site) << R"({"title": )";
                    later(end_the_process);
                }
            }
            timers(delay_ms, std::move(fn));
        };
        if (before_end == "build") type_after_first_line(app);
        Ostrel::build_app(app);
    };
    return Ostrel::run_desktop(argc, argv, config);
}
