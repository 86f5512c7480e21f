#include "ext/ostrel/runtime/exit_flush.h"

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "ext/ostrel/runtime/running_children.h"
#include "ext/write_gate/write_gate.h"

namespace Ostrel {
namespace {

std::atomic<OApp*> g_armed{nullptr};
std::atomic<std::thread::id> g_thread;  // the thread that armed it
std::atomic<QtMessageHandler> g_previous_handler{nullptr};

// The children first: ending them needs nothing that may be gone, and the
// flush may take a while on a slow disk.
void on_process_exit() {
    kill_running_children();
    run_exit_flush();
}

void on_qt_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Qt aborts once the handlers have seen a fatal message.
    if (type == QtFatalMsg) {
        kill_running_children();
        run_exit_flush();
    }
    if (const QtMessageHandler previous = g_previous_handler.load()) {
        previous(type, context, message);
    } else {  // only while the handler is being installed
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

void install_hooks_once() {
    static std::once_flag once;
    std::call_once(once, [] {
        // exit() runs its handlers in reverse order: registered once the
        // store was built, the hook runs before the statics made until
        // then are destroyed.
        std::atexit(on_process_exit);
        g_previous_handler = qInstallMessageHandler(on_qt_message);
    });
}

}  // namespace

ExitFlush::ExitFlush(OApp& app) : app_(&app) {
    install_hooks_once();
    g_thread = std::this_thread::get_id();
    g_armed.store(app_);
}

ExitFlush::~ExitFlush() {
    OApp* expected = app_;
    g_armed.compare_exchange_strong(expected, nullptr);
}

void run_exit_flush() {
    OApp* app = g_armed.load();
    if (!app || g_thread.load() != std::this_thread::get_id()) return;
    // Disarmed before it runs: whatever ends the process from inside it
    // finds nothing more to run.
    if (!g_armed.compare_exchange_strong(app, nullptr)) return;
    // It reads what it writes: from its first read to its last commit it
    // holds the way out's deadline as a write does.
    const WriteGate::WriteInProgress flushing;
    if (app->before_quit) app->before_quit();
}

}  // namespace Ostrel
