// The start-up guard, each ending in a child process of its own: a fatal
// message or a fault while the display is gone ends the process with one
// line and status 1; with the display there, a fault crashes as it would,
// and once the guard is removed everything ends as before it. The display's
// sockets are stand-ins in a folder of the test's own.

#include "ext/ostrel/runtime/startup_guard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtGlobal>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "config/temp_dir.h"
#include "tests/runtime/qt_child.h"
#include "tests/runtime/stand_in_display.h"

namespace {

namespace fs = std::filesystem;
using Ostrel::local_display_gone;
using Ostrel::StartupGuard;
using stand_in_display::DisplaySocket;
using stand_in_display::EndingServer;

constexpr int kNumber = 7;
const std::string kDisplay = ":7";

TEST(LocalDisplay, IsGoneOnlyWhenNeitherOfItsSocketsListens) {
    const TempDir folder;
    const std::string dir = folder.path().string();
    struct Case {
        std::string display;
        bool gone;
    };
    const Case forms[] = {
        {":7", true},      {":7.0", true}, {"unix:7", true}, {":7x", false},
        {"host:7", false}, {":", false},   {"", false},      {"wayland-0", false},
    };
    for (const Case& c : forms) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(local_display_gone(c.display.c_str(), dir.c_str()), c.gone);
    }
    EXPECT_FALSE(local_display_gone(nullptr, dir.c_str()));
    for (const bool abstract : {true, false}) {
        SCOPED_TRACE(abstract ? "abstract" : "file");
        DisplaySocket alive(dir, kNumber, abstract);
        ASSERT_TRUE(alive.listen()) << std::strerror(errno);
        EXPECT_FALSE(local_display_gone(kDisplay.c_str(), dir.c_str()));
    }
}

// A server that is ending closes its clients some tens of milliseconds
// before its sockets stop accepting connections.
TEST(LocalDisplay, IsGoneOnceItClosedThisProcesssConnectionThoughItStillListens) {
    for (const bool abstract : {true, false}) {
        for (const int half : {SHUT_RDWR, SHUT_WR}) {
            SCOPED_TRACE(std::string(abstract ? "abstract" : "file") +
                         (half == SHUT_WR ? ", half closed" : ", closed"));
            const TempDir folder;
            const std::string dir = folder.path().string();
            DisplaySocket server(dir, kNumber, abstract);
            ASSERT_TRUE(server.listen()) << std::strerror(errno);
            const int own = server.connect();
            const int served = ::accept4(server.fd(), nullptr, nullptr, SOCK_CLOEXEC);
            ASSERT_GE(served, 0) << std::strerror(errno);
            EXPECT_FALSE(local_display_gone(kDisplay.c_str(), dir.c_str()));
            if (half == SHUT_WR) {
                ::shutdown(served, SHUT_WR);
            } else {
                ::close(served);
            }
            EXPECT_TRUE(local_display_gone(kDisplay.c_str(), dir.c_str()));
            const int another = server.connect();
            EXPECT_GE(another, 0) << "the stand-in stopped listening";
            for (const int fd : {own, another, half == SHUT_WR ? served : -1}) {
                if (fd >= 0) ::close(fd);
            }
        }
    }
}

// Without a connection of its own, a process sees only the sockets, which
// still accept one for a while after the server closed its clients.
TEST(LocalDisplay, IsGoneWhenItsSocketsStopAcceptingShortlyAfter) {
    for (const bool abstract : {true, false}) {
        SCOPED_TRACE(abstract ? "abstract" : "file");
        const TempDir folder;
        const std::string dir = folder.path().string();
        DisplaySocket server(dir, kNumber, abstract);
        ASSERT_TRUE(server.listen()) << std::strerror(errno);
        const EndingServer ending(server, 1);
        EXPECT_TRUE(local_display_gone(kDisplay.c_str(), dir.c_str()));
    }
}

// What the child has of the display when it ends.
enum class Display {
    Gone,       // nothing listens
    Listening,  // its socket accepts; the child has no connection
    Served,     // the child's connection is open
    HungUp,     // the server closed the child's connection but still listens
};

struct Ending {
    std::string how;     // "exit N" or "signal N"
    std::string errors;  // standard error
};

// Runs `end` in a child process with DISPLAY naming a stand-in display, under
// the guard or once it was removed again.
Ending end_in_child(Display state, bool guarded, void (*end)()) {
    const TempDir dir;
    const fs::path errors = dir / "errors";
    const std::string sockets = (dir / "sockets").string();
    fs::create_directory(sockets);
    DisplaySocket server(sockets, kNumber, true);
    if (state != Display::Gone && !server.listen()) return {"no display", std::strerror(errno)};
    Ending ending;
    ending.how = runtime_test::in_child([&] {
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        ::dup2(::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        // The actions the guard must give back, whatever a sanitizer
        // installed.
        ::signal(SIGSEGV, SIG_DFL);
        ::signal(SIGBUS, SIG_DFL);
        ::signal(SIGPIPE, SIG_DFL);
        qSetMessagePattern("%{message}");
        ::setenv("DISPLAY", kDisplay.c_str(), 1);
        if (state == Display::Served || state == Display::HungUp) {
            // The listening socket came along with the fork.
            server.connect();
            const int served = ::accept4(server.fd(), nullptr, nullptr, SOCK_CLOEXEC);
            if (state == Display::HungUp) ::close(served);
        }
        std::optional<StartupGuard> guard(std::in_place, "Test", sockets.c_str());
        if (!guarded) guard.reset();
        end();
        return 0;
    });
    ending.errors = TempDir::read(errors);
    return ending;
}

// A real fault: a write to a page that allows none.
void fault() {
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile char*>(page) = 1;
}

void fatal() {
    qWarning("Before");
    qFatal("Could not connect.\nTry another plugin.");
}

TEST(StartupGuard, ADisplayGoneMakesAFaultOrFatalMessageOneLineAndStatusOne) {
    struct Case {
        const char* name;
        Display display;
        bool guarded;
        void (*end)();
        std::string how;
        std::string errors;
    };
    const std::string lost_fault = "Test: lost the display :7 while starting.\n";
    const std::string lost_fatal = "Before\n" + lost_fault;
    const Case cases[] = {
        {"fault, display gone", Display::Gone, true, fault, "exit 1", lost_fault},
        {"SIGBUS, display gone", Display::Gone, true, [] { ::raise(SIGBUS); }, "exit 1",
         lost_fault},
        {"fault, display hung up", Display::HungUp, true, fault, "exit 1", lost_fault},
        // Xlib writing to the connection the server closed.
        {"SIGPIPE, display hung up", Display::HungUp, true, [] { ::raise(SIGPIPE); }, "exit 1",
         lost_fault},
        {"SIGPIPE, display serving", Display::Served, true, [] { ::raise(SIGPIPE); }, "signal 13",
         ""},
        // A real fault is never masked.
        {"fault, display there", Display::Listening, true, fault, "signal 11", ""},
        {"fault, display serving", Display::Served, true, fault, "signal 11", ""},
        {"sent SIGSEGV, display there", Display::Listening, true, [] { ::raise(SIGSEGV); },
         "signal 11", ""},
        {"fault, guard removed", Display::Gone, false, fault, "signal 11", ""},
        // Other messages pass on as Qt prints them.
        {"fatal, display gone", Display::Gone, true, fatal, "exit 1", lost_fatal},
        {"fatal, display hung up", Display::HungUp, true, fatal, "exit 1", lost_fatal},
        {"fatal, display there", Display::Listening, true, fatal, "exit 1",
         "Before\nTest: couldn't start: Could not connect.\nTry another plugin.\n"},
        {"fatal, guard removed", Display::Gone, false, fatal, "signal 6",
         "Before\nCould not connect.\nTry another plugin.\n"},
        // As Xlib ends a process whose display went away.
        {"exit, display hung up", Display::HungUp, true, [] { std::exit(3); }, "exit 1",
         lost_fault},
        {"exit, display serving", Display::Served, true, [] { std::exit(3); }, "exit 3", ""},
        {"exit, guard removed", Display::Gone, false, [] { std::exit(3); }, "exit 3", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ending ending = end_in_child(c.display, c.guarded, c.end);
        EXPECT_EQ(ending.how, c.how);
        EXPECT_EQ(ending.errors, c.errors);
    }
}

}  // namespace
