// The editor's window as its program runs it, ended from inside the event
// loop as soon as a form edit asks for its quiet period, before the edit is
// written: by exit(1), as Qt's X11 plugin ends a program whose display
// connection broke, or, with END_BY=fatal, by qFatal, as a plugin that
// treats a lost display as fatal does.

#include <QCoreApplication>
#include <QTimer>
#include <cstdlib>
#include <utility>

#include "app/edit_queue.h"
#include "app/open_list.h"
#include "ext/ostrel/engine/oapp.h"
#include "ext/ostrel/runtime/desktop_app.h"

namespace {

void end_the_process() {
    if (qEnvironmentVariable("END_BY") == QLatin1String("fatal")) {
        qFatal("The display connection broke.");
    }
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    Scribenta::publish_open_list(argc, argv);
    Ostrel::DesktopAppConfig config;
    config.framework_assets_dir = SCRIBENTA_SOURCE_DIR "/ext/ostrel";
    config.style_dirs = {SCRIBENTA_SOURCE_DIR "/styles"};
    config.icon_dirs = {SCRIBENTA_SOURCE_DIR "/icons"};
    config.build = [](Ostrel::OApp& app) {
        app.timer_service = [timers = std::move(app.timer_service)](int delay_ms,
                                                                    Ostrel::Callback fn) {
            if (delay_ms == Scribenta::kEditQuietMs) {
                QTimer::singleShot(0, QCoreApplication::instance(), end_the_process);
            }
            timers(delay_ms, std::move(fn));
        };
        Ostrel::build_app(app);
    };
    return Ostrel::run_desktop(argc, argv, config);
}
