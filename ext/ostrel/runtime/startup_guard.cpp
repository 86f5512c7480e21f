#include "ext/ostrel/runtime/startup_guard.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Ostrel {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// Filled before the handlers are installed, so they only read. A copy of
// DISPLAY spares the signal handler getenv.
char g_display[128];
char g_crash_line[256];
std::string g_name;
QtMessageHandler g_previous_handler = nullptr;
struct sigaction g_previous_actions[kSignalCount];
bool g_installed[kSignalCount];

void write_all(const char* text, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text += written;
        size -= static_cast<size_t>(written);
    }
}

// Whether connecting to `address` (of `length` bytes) is refused as only a
// missing listener refuses it.
bool refused(const sockaddr_un& address, socklen_t length) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    const int error = errno;
    ::close(fd);
    return !connected && (error == ECONNREFUSED || error == ENOENT);
}

extern "C" void on_fault(int signal_number, siginfo_t* info, void*) {
    if (local_display_gone(g_display)) {
        write_all(g_crash_line, std::strlen(g_crash_line));
        ::_exit(1);
    }
    for (int i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] == signal_number && g_installed[i]) {
            ::sigaction(signal_number, &g_previous_actions[i], nullptr);
        }
    }
    // A fault recurs once this returns and meets the restored action; a
    // signal sent by someone is sent again.
    if (info == nullptr || info->si_code <= 0) ::raise(signal_number);
}

void on_qt_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        g_previous_handler(type, context, message);
        return;
    }
    std::string line;
    if (local_display_gone(g_display)) {
        // The rest of Qt's text (the platform plugins there are) does not
        // concern a display that is gone.
        line = g_name + ": lost the display " + g_display +
               " while starting: " + message.section(QLatin1Char('\n'), 0, 0).toStdString();
    } else {
        line = g_name + ": couldn't start: " + message.trimmed().toStdString();
    }
    line += '\n';
    write_all(line.data(), line.size());
    ::_exit(1);
}

}  // namespace

bool local_display_gone(const char* display) {
    if (display == nullptr) return false;
    if (std::strncmp(display, "unix:", 5) == 0) display += 4;
    if (display[0] != ':') return false;
    const char* number = display + 1;
    size_t digits = 0;
    while (number[digits] >= '0' && number[digits] <= '9') ++digits;
    if (digits == 0 || digits > 9) return false;
    const char* rest = number + digits;
    if (rest[0] == '.') {
        ++rest;
        while (*rest >= '0' && *rest <= '9') ++rest;
    }
    if (*rest != '\0') return false;

    // Linux X servers listen on an abstract socket beside the file one, and
    // clients try it first: only both refusing shows the server gone.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    static constexpr char kDir[] = "/tmp/.X11-unix/X";
    char* path = address.sun_path + 1;
    std::memcpy(path, kDir, sizeof kDir - 1);
    std::memcpy(path + sizeof kDir - 1, number, digits);
    const size_t path_length = sizeof kDir - 1 + digits;
    const auto abstract_length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path_length);
    if (!refused(address, abstract_length)) return false;
    std::memmove(address.sun_path, path, path_length);
    address.sun_path[path_length] = '\0';
    return refused(address, sizeof address);
}

StartupGuard::StartupGuard(const std::string& name) {
    g_name = name;
    const char* display = std::getenv("DISPLAY");
    std::snprintf(g_display, sizeof g_display, "%s", display ? display : "");
    std::snprintf(g_crash_line, sizeof g_crash_line, "%s: lost the display %s while starting.\n",
                  name.c_str(), g_display);
    g_previous_handler = qInstallMessageHandler(on_qt_message);

    struct sigaction action {};
    action.sa_sigaction = on_fault;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    for (int i = 0; i < kSignalCount; ++i) {
        g_installed[i] = ::sigaction(kSignals[i], &action, &g_previous_actions[i]) == 0;
    }
}

StartupGuard::~StartupGuard() {
    for (int i = 0; i < kSignalCount; ++i) {
        if (g_installed[i]) ::sigaction(kSignals[i], &g_previous_actions[i], nullptr);
        g_installed[i] = false;
    }
    qInstallMessageHandler(g_previous_handler);
}

}  // namespace Ostrel
