// Preloaded into a program under test, it stands in for a slow machine's
// helpers: with SHIM_SLOW_PLUGIN_MS set, loading a library from a path that
// holds "multimedia/" (Qt's media back-end plugins) first waits that long;
// with SHIM_SILENT_DNS set, looking up a host name that isn't "localhost" or
// a numeric address never answers, as a name server that takes queries and
// never replies.

#include <dlfcn.h>
#include <netdb.h>
#include <unistd.h>

#include <cctype>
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

}  // namespace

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
