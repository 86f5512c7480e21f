// Preloaded into a program under test, it stands in for a slow machine's
// helpers: with SHIM_SLOW_PLUGIN_MS set, loading a library from a path that
// holds "multimedia/" (Qt's media back-end plugins) first waits that long;
// with SHIM_SILENT_DNS set, looking up a host name that isn't "localhost" or
// a numeric address never answers, as a name server that takes queries and
// never replies; with SHIM_SLOW_COMMIT_MS set, committing (fsync) a
// temporary file of the safe write (".<name>.tmp-<pid>-<n>") takes that
// long, as on a slow disk or a network folder at a logout, however many
// signals arrive meanwhile, and SHIM_COMMIT_DONE, when set, names a file
// that gets the moment each such commit ended, in nanoseconds of
// CLOCK_MONOTONIC.

#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void sleep_ms(long ms) {
    while (ms > 0) {
        const long step = ms > 100000 ? 100000 : ms;
        ::usleep(static_cast<useconds_t>(step * 1000));
        ms -= step;
    }
}

bool numeric_or_local(const char* node) {
    if (node == nullptr || std::strcmp(node, "localhost") == 0) return true;
    for (const char* c = node; *c != '\0'; ++c) {
        if (!std::isdigit(static_cast<unsigned char>(*c)) && *c != '.' && *c != ':') return false;
    }
    return true;
}

// Whether `fd` is open on a temporary file of the safe write.
bool safe_write_temporary(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    const char* name = std::strrchr(target, '/');
    return name != nullptr && name[1] == '.' && std::strstr(name, ".tmp-") != nullptr;
}

long long monotonic_ns() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Sleeps until a moment, resuming after every signal handler: a disk that
// takes its time doesn't hurry because a signal came.
void sleep_until_ns(long long at_ns) {
    const timespec until{static_cast<time_t>(at_ns / 1000000000LL),
                         static_cast<long>(at_ns % 1000000000LL)};
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

void stamp_commit_end() {
    const char* file = std::getenv("SHIM_COMMIT_DONE");
    if (file == nullptr) return;
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%lld", monotonic_ns());
    (void)!::write(fd, text, static_cast<size_t>(n));
    ::close(fd);
}

}  // namespace

extern "C" int fsync(int fd) {
    using Sync = int (*)(int);
    static const auto real = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, "fsync"));
    const char* slow = std::getenv("SHIM_SLOW_COMMIT_MS");
    if (slow == nullptr || !safe_write_temporary(fd)) return real(fd);
    const int saved_errno = errno;
    sleep_until_ns(monotonic_ns() + std::atoll(slow) * 1000000LL);
    errno = saved_errno;
    const int result = real(fd);
    stamp_commit_end();
    return result;
}

extern "C" void* dlopen(const char* file, int mode) {
    using Open = void* (*)(const char*, int);
    static const auto real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "dlopen"));
    const char* slow = std::getenv("SHIM_SLOW_PLUGIN_MS");
    if (slow != nullptr && file != nullptr && std::strstr(file, "multimedia/") != nullptr) {
        sleep_ms(std::atol(slow));
    }
    return real(file, mode);
}

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** result) {
    using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static const auto real = reinterpret_cast<Lookup>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    if (std::getenv("SHIM_SILENT_DNS") != nullptr && !numeric_or_local(node)) {
        sleep_ms(600000);
        return EAI_AGAIN;
    }
    return real(node, service, hints, result);
}
