// The start-up guard, each ending in a child process of its own: a fatal
// message or a fault while the display is gone ends the process with one
// line and status 1; with the display there, a fault crashes as it would,
// and once the guard is removed everything ends as before it.

#include "ext/ostrel/runtime/startup_guard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QtGlobal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "config/temp_dir.h"
#include "tests/runtime/qt_child.h"

namespace {

namespace fs = std::filesystem;
using Ostrel::local_display_gone;
using Ostrel::StartupGuard;

// A local X display number no server uses (no lock file, no socket file),
// which a test can make look alive by listening on one of its sockets.
class TestDisplay {
public:
    TestDisplay() {
        number_ = 6000 + static_cast<int>(::getpid() % 2000);
        while (fs::exists("/tmp/.X" + std::to_string(number_) + "-lock") || fs::exists(file_path()))
            ++number_;
    }
    ~TestDisplay() {
        if (fd_ >= 0) ::close(fd_);
        if (bound_file_) ::unlink(file_path().c_str());
    }
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    std::string name() const { return ":" + std::to_string(number_); }
    std::string file_path() const { return "/tmp/.X11-unix/X" + std::to_string(number_); }

    // Listens on the abstract socket, or on the file one, as a server would.
    bool listen(bool abstract) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = file_path();
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
        // The leading zero of an abstract name, or the file name's ending one.
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) != 0) return false;
        bound_file_ = !abstract;
        return ::listen(fd_, 8) == 0;
    }

private:
    int number_;
    int fd_ = -1;
    bool bound_file_ = false;
};

TEST(StartupGuard, ADisplayIsGoneOnlyWhenNeitherOfItsLocalSocketsListens) {
    TestDisplay nobody;
    const std::string n = nobody.name().substr(1);
    struct Case {
        std::string display;
        bool gone;
    };
    const Case forms[] = {
        {":" + n, true},      {":" + n + ".0", true}, {"unix:" + n, true}, {":" + n + "x", false},
        {"host:" + n, false}, {":", false},           {"", false},         {"wayland-0", false},
    };
    for (const Case& c : forms) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(local_display_gone(c.display.c_str()), c.gone);
    }
    EXPECT_FALSE(local_display_gone(nullptr));
    for (const bool abstract : {true, false}) {
        SCOPED_TRACE(abstract ? "abstract" : "file");
        TestDisplay alive;
        ASSERT_TRUE(alive.listen(abstract)) << std::strerror(errno);
        EXPECT_FALSE(local_display_gone(alive.name().c_str()));
    }
}

struct Ending {
    std::string how;     // "exit N" or "signal N"
    std::string errors;  // standard error, the display's name written ":N"
};

// Runs `end` in a child process with DISPLAY naming a test display, alive
// or not, under the guard or once it was removed again.
Ending end_in_child(bool alive, bool guarded, void (*end)()) {
    const TempDir dir;
    const fs::path errors = dir / "errors";
    TestDisplay display;
    if (alive && !display.listen(true)) return {"no display", std::strerror(errno)};
    const std::string name = display.name();
    Ending ending;
    ending.how = runtime_test::in_child([&] {
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        ::dup2(::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        // The actions the guard must give back, whatever a sanitizer
        // installed.
        ::signal(SIGSEGV, SIG_DFL);
        ::signal(SIGBUS, SIG_DFL);
        qSetMessagePattern("%{message}");
        ::setenv("DISPLAY", name.c_str(), 1);
        std::optional<StartupGuard> guard(std::in_place, "Test");
        if (!guarded) guard.reset();
        end();
        return 0;
    });
    ending.errors = TempDir::read(errors);
    for (auto at = ending.errors.find(name); at != std::string::npos;
         at = ending.errors.find(name, at)) {
        ending.errors.replace(at, name.size(), ":N");
    }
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
        bool alive;
        bool guarded;
        void (*end)();
        std::string how;
        std::string errors;
    };
    const std::string lost_fault = "Test: lost the display :N while starting.\n";
    const Case cases[] = {
        {"fault, display gone", false, true, fault, "exit 1", lost_fault},
        {"SIGBUS, display gone", false, true, [] { ::raise(SIGBUS); }, "exit 1", lost_fault},
        // A real fault is never masked.
        {"fault, display there", true, true, fault, "signal 11", ""},
        {"sent SIGSEGV, display there", true, true, [] { ::raise(SIGSEGV); }, "signal 11", ""},
        {"fault, guard removed", false, false, fault, "signal 11", ""},
        // Other messages pass on as Qt prints them.
        {"fatal, display gone", false, true, fatal, "exit 1",
         "Before\nTest: lost the display :N while starting: Could not connect.\n"},
        {"fatal, display there", true, true, fatal, "exit 1",
         "Before\nTest: couldn't start: Could not connect.\nTry another plugin.\n"},
        {"fatal, guard removed", false, false, fatal, "signal 6",
         "Before\nCould not connect.\nTry another plugin.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ending ending = end_in_child(c.alive, c.guarded, c.end);
        EXPECT_EQ(ending.how, c.how);
        EXPECT_EQ(ending.errors, c.errors);
    }
}

}  // namespace
