#include "ext/ostrel/runtime/startup_guard.h"

#include "ext/ostrel/runtime/local_display.h"

#include <signal.h>
#include <sys/un.h>
#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Ostrel {
namespace {

// SIGPIPE too: Xlib writes to a connection the server has just closed.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGPIPE};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// Filled before the handlers are installed, so they only read. A copy of
// DISPLAY spares the signal handler getenv.
char g_display[128];
char g_socket_dir[sizeof(sockaddr_un::sun_path)];
char g_lost_line[256];
std::string g_name;
QtMessageHandler g_previous_handler = nullptr;
struct sigaction g_previous_actions[kSignalCount];
bool g_installed[kSignalCount];
bool g_guarding = false;
bool g_exit_hooked = false;

void write_all(const char* text, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text += written;
        size -= static_cast<size_t>(written);
    }
}

// Ends the process with the one line when the display is gone.
void end_if_display_gone() {
    if (!local_display_gone(g_display, g_socket_dir)) return;
    write_all(g_lost_line, std::strlen(g_lost_line));
    ::_exit(1);
}

extern "C" void on_fault(int signal_number, siginfo_t* info, void*) {
    const int saved_errno = errno;
    end_if_display_gone();
    for (int i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] == signal_number && g_installed[i]) {
            ::sigaction(signal_number, &g_previous_actions[i], nullptr);
        }
    }
    // A fault recurs once this returns and meets the restored action; a
    // signal sent by someone is sent again.
    if (info == nullptr || info->si_code <= 0) ::raise(signal_number);
    errno = saved_errno;
}

void on_qt_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        g_previous_handler(type, context, message);
        return;
    }
    // Qt's text blames its platform plugins and the install (no plugin
    // could be initialized, reinstalling may help), which a display that
    // went away does not concern.
    end_if_display_gone();
    const std::string line = g_name + ": couldn't start: " + message.trimmed().toStdString() + '\n';
    write_all(line.data(), line.size());
    ::_exit(1);
}

// Xlib ends the process by exit(1) when the display goes away while it opens
// it, before Qt's X11 plugin has put its own handler in place; the exit
// handlers registered after this one have run by then. Registered once, it
// acts only while a guard is there.
extern "C" void on_exit_while_starting() {
    if (g_guarding) end_if_display_gone();
}

}  // namespace

StartupGuard::StartupGuard(const std::string& name, const char* socket_dir) {
    g_name = name;
    std::snprintf(g_socket_dir, sizeof g_socket_dir, "%s", socket_dir);
    const char* display = std::getenv("DISPLAY");
    std::snprintf(g_display, sizeof g_display, "%s", display ? display : "");
    std::snprintf(g_lost_line, sizeof g_lost_line, "%s: lost the display %s while starting.\n",
                  name.c_str(), g_display);
    g_previous_handler = qInstallMessageHandler(on_qt_message);
    if (!g_exit_hooked) g_exit_hooked = std::atexit(on_exit_while_starting) == 0;
    g_guarding = true;

    struct sigaction action {};
    action.sa_sigaction = on_fault;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    for (int i = 0; i < kSignalCount; ++i) {
        g_installed[i] = ::sigaction(kSignals[i], &action, &g_previous_actions[i]) == 0;
    }
}

StartupGuard::~StartupGuard() {
    g_guarding = false;
    for (int i = 0; i < kSignalCount; ++i) {
        if (g_installed[i]) ::sigaction(kSignals[i], &g_previous_actions[i], nullptr);
        g_installed[i] = false;
    }
    qInstallMessageHandler(g_previous_handler);
}

}  // namespace Ostrel
