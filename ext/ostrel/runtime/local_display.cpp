#include "ext/ostrel/runtime/local_display.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace Ostrel {
namespace {

// A process that is starting has its X connection among its first
// descriptors.
constexpr int kScannedDescriptors = 1024;

// The pauses before each try of the sockets, in milliseconds: about half a
// second in all, several times what a server that is ending takes to stop
// accepting connections.
constexpr int kPausesMs[] = {0, 5, 10, 20, 40, 80, 120, 200};

constexpr size_t kPathCapacity = sizeof(sockaddr_un::sun_path);

// "<folder>/X<N>", the name both sockets of display N have.
struct SocketName {
    char path[kPathCapacity];
    size_t length;
};

// The socket name of the local display `display` names; false for any other
// form of DISPLAY, or a name too long for a socket address.
bool socket_name_of(const char* display, const char* socket_dir, SocketName& name) {
    if (display == nullptr || socket_dir == nullptr) return false;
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

    const size_t dir_length = std::strlen(socket_dir);
    name.length = dir_length + 2 + digits;
    // One byte more: the abstract name's leading zero, or the path's ending one.
    if (name.length + 1 > kPathCapacity) return false;
    std::memcpy(name.path, socket_dir, dir_length);
    name.path[dir_length] = '/';
    name.path[dir_length + 1] = 'X';
    std::memcpy(name.path + dir_length + 2, number, digits);
    return true;
}

// Whether connecting to the abstract or the file socket is refused as only
// a missing listener refuses it.
bool refused(const SocketName& name, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + (abstract ? 1 : 0), name.path, name.length);
    const auto length =
        abstract ? static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.length)
                 : static_cast<socklen_t>(sizeof address);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    const int error = errno;
    ::close(fd);
    return !connected && (error == ECONNREFUSED || error == ENOENT);
}

// Whether a peer address is one of the display's two sockets.
bool is_display_socket(const sockaddr_un& peer, socklen_t length, const SocketName& name) {
    if (peer.sun_family != AF_UNIX) return false;
    const size_t path_room = length - offsetof(sockaddr_un, sun_path);
    if (length <= offsetof(sockaddr_un, sun_path) || path_room > kPathCapacity) return false;
    if (peer.sun_path[0] == '\0') {
        return path_room == name.length + 1 &&
               std::memcmp(peer.sun_path + 1, name.path, name.length) == 0;
    }
    return strnlen(peer.sun_path, path_room) == name.length &&
           std::memcmp(peer.sun_path, name.path, name.length) == 0;
}

enum class OwnConnection { None, Open, Closed };

// This process's connections to the display: closed when the server closed
// any of them (a hang-up, or the end of what it sends), else open when there
// is one.
OwnConnection own_connection(const SocketName& name) {
    OwnConnection found = OwnConnection::None;
    for (int fd = 0; fd < kScannedDescriptors; ++fd) {
        sockaddr_un peer{};
        socklen_t length = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) continue;
        if (!is_display_socket(peer, length, name)) continue;
        pollfd entry{fd, POLLIN | POLLRDHUP, 0};
        if (::poll(&entry, 1, 0) < 0) continue;
        if ((entry.revents & (POLLHUP | POLLRDHUP | POLLERR)) != 0) return OwnConnection::Closed;
        found = OwnConnection::Open;
    }
    return found;
}

// poll() is the pause a signal handler may take; a signal that cuts it
// short only makes the next try come sooner.
void pause_ms(int ms) {
    if (ms > 0) ::poll(nullptr, 0, ms);
}

}  // namespace

bool local_display_gone(const char* display, const char* socket_dir) {
    SocketName name{};
    if (!socket_name_of(display, socket_dir, name)) return false;
    switch (own_connection(name)) {
        case OwnConnection::Closed:
            return true;
        case OwnConnection::Open:
            return false;
        case OwnConnection::None:
            break;
    }
    // Clients try the abstract socket first; only both refusing shows the
    // server gone.
    for (const int pause : kPausesMs) {
        pause_ms(pause);
        if (refused(name, true) && refused(name, false)) return true;
    }
    return false;
}

}  // namespace Ostrel
