// Preloaded into a program under test, it stands in for a slow machine's
// helpers: with SHIM_SLOW_PLUGIN_MS set, loading a library from a path that
// holds "multimedia/" (Qt's media back-end plugins) first waits that long;
// with SHIM_SILENT_DNS set, looking up a host name that isn't "localhost" or
// a numeric address never answers, as a name server that takes queries and
// never replies.
//
// Slow files, each as on a slow disk, a network folder or a home folder at a
// logout, however many signals arrive meanwhile:
// - SHIM_SLOW_COMMIT_MS: committing (fsync) a temporary file of the safe
//   write (".<name>.tmp-<pid>-<n>") takes that long;
// - SHIM_SLOW_SETTINGS_MS: committing (fsync or fdatasync) a file of the
//   platform settings (below a "larkspurworks" folder) takes that long;
// - SHIM_SLOW_READ_MS, or shim_arm_slow_reads() called by the program (for a
//   read that is slow only from a moment on): opening a configuration
//   (".scribenta-site" or ".scribenta-project") for reading takes that long;
//   with SHIM_SLOW_READ_FLAG set, SHIM_SLOW_READ_MS holds only while the
//   file it names exists (for a moment chosen from outside).
// SHIM_SLOW_DONE, when set, names a file that gets the moment each slowed
// call ended, in nanoseconds of CLOCK_MONOTONIC, and shim_slow_calls_begun()
// tells the program how many slowed calls have begun.

#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdarg>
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

std::atomic<long> g_armed_read_ms{0};
std::atomic<int> g_slow_calls_begun{0};

// The path `fd` is open on, into `target`; false when it can't be told.
bool path_of(int fd, char (&target)[4096]) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    return true;
}

// Whether `fd` is open on a temporary file of the safe write.
bool safe_write_temporary(int fd) {
    char target[4096];
    if (!path_of(fd, target)) return false;
    const char* name = std::strrchr(target, '/');
    return name != nullptr && name[1] == '.' && std::strstr(name, ".tmp-") != nullptr;
}

// Whether `fd` is open on a file of the platform settings.
bool settings_file(int fd) {
    char target[4096];
    return path_of(fd, target) && std::strstr(target, "/larkspurworks/") != nullptr;
}

// Whether `path`, opened with `flags`, is a configuration opened for reading.
bool config_read(const char* path, int flags) {
    if (path == nullptr || (flags & O_ACCMODE) != O_RDONLY) return false;
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    return std::strcmp(name, ".scribenta-site") == 0 ||
           std::strcmp(name, ".scribenta-project") == 0;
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

void stamp_slow_end() {
    const char* file = std::getenv("SHIM_SLOW_DONE");
    if (file == nullptr) return;
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%lld", monotonic_ns());
    (void)!::write(fd, text, static_cast<size_t>(n));
    ::close(fd);
}

// Holds the calling thread `ms` long, as a slow file does; errno is kept.
void take_slowly(long ms) {
    ++g_slow_calls_begun;
    const int saved_errno = errno;
    sleep_until_ns(monotonic_ns() + ms * 1000000LL);
    errno = saved_errno;
}

long env_ms(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? 0 : std::atol(value);
}

// How long a commit of `fd` takes besides the disk's own time.
long commit_delay_ms(int fd) {
    const long commit = env_ms("SHIM_SLOW_COMMIT_MS");
    if (commit > 0 && safe_write_temporary(fd)) return commit;
    const long settings = env_ms("SHIM_SLOW_SETTINGS_MS");
    if (settings > 0 && settings_file(fd)) return settings;
    return 0;
}

long read_delay_ms(const char* path, int flags) {
    if (!config_read(path, flags)) return 0;
    const long armed = g_armed_read_ms.load();
    if (armed > 0) return armed;
    const char* flag = std::getenv("SHIM_SLOW_READ_FLAG");
    if (flag != nullptr && ::access(flag, F_OK) != 0) return 0;
    return env_ms("SHIM_SLOW_READ_MS");
}

template <typename Call>
Call next(const char* name) {
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

template <typename Call>
int commit(Call real, int fd) {
    const long delay = commit_delay_ms(fd);
    if (delay == 0) return real(fd);
    take_slowly(delay);
    const int result = real(fd);
    stamp_slow_end();
    return result;
}

// The mode argument of an open that creates a file.
mode_t mode_of(int flags, va_list args) {
    // O_TMPFILE holds O_DIRECTORY's bit, which alone takes no mode.
    const bool creates = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    return creates ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

template <typename Open>
int open_slowly(Open open, const char* path, int flags, mode_t mode) {
    const long delay = read_delay_ms(path, flags);
    if (delay > 0) take_slowly(delay);
    const int fd = open(path, flags, mode);
    if (delay > 0) stamp_slow_end();
    return fd;
}

template <typename Open>
FILE* fopen_slowly(Open open, const char* path, const char* how) {
    const bool reading = how != nullptr && how[0] == 'r' && std::strchr(how, '+') == nullptr;
    const long delay = reading ? read_delay_ms(path, O_RDONLY) : 0;
    if (delay > 0) take_slowly(delay);
    FILE* file = open(path, how);
    if (delay > 0) stamp_slow_end();
    return file;
}

}  // namespace

extern "C" void shim_arm_slow_reads(long ms) {
    g_armed_read_ms = ms;
}

extern "C" int shim_slow_calls_begun() {
    return g_slow_calls_begun.load();
}

extern "C" int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    return commit(real, fd);
}

extern "C" int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    return commit(real, fd);
}

extern "C" int open(const char* path, int flags, ...) {
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    return open_slowly(real, path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
    static const auto real = next<int (*)(const char*, int, ...)>("open64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    return open_slowly(real, path, flags, mode);
}

// The standard library's file streams open through these.
extern "C" FILE* fopen(const char* path, const char* how) {
    static const auto real = next<FILE* (*)(const char*, const char*)>("fopen");
    return fopen_slowly(real, path, how);
}

extern "C" FILE* fopen64(const char* path, const char* how) {
    static const auto real = next<FILE* (*)(const char*, const char*)>("fopen64");
    return fopen_slowly(real, path, how);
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
