#pragma once

// Stand-ins for the sockets of a local X display N: the file "<folder>/X<N>"
// and the abstract socket of the same name. A test that owns `folder` needs
// nothing else; one that must use the real folder (a program started with
// DISPLAY=:N) binds only the abstract name, which leaves no file behind.

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace stand_in_display {

// A socket bound to display `number`'s abstract or file socket in `folder`.
// Bound, it refuses connections as the socket of a server gone does;
// listen() makes it accept them.
class DisplaySocket {
public:
    DisplaySocket(const std::string& folder, int number, bool abstract)
        : path_(folder + "/X" + std::to_string(number)), abstract_(abstract) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        bound_ = ::bind(fd_, address(), length()) == 0;
    }
    ~DisplaySocket() {
        close();
        if (bound_ && !abstract_) ::unlink(path_.c_str());
    }
    DisplaySocket(const DisplaySocket&) = delete;
    DisplaySocket& operator=(const DisplaySocket&) = delete;

    bool bound() const { return bound_; }
    int fd() const { return fd_; }
    bool listen() { return bound_ && fd_ >= 0 && ::listen(fd_, 8) == 0; }
    // Stops listening, as a server's socket does once it has ended.
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // A new connection to this socket; -1 when refused.
    int connect() const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(fd, address(), length()) == 0) return fd;
        ::close(fd);
        return -1;
    }

private:
    const sockaddr* address() const {
        address_ = {};
        address_.sun_family = AF_UNIX;
        std::memcpy(address_.sun_path + (abstract_ ? 1 : 0), path_.data(), path_.size());
        return reinterpret_cast<const sockaddr*>(&address_);
    }
    // The abstract name's leading zero, or the file name's ending one.
    socklen_t length() const {
        return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path_.size() + 1);
    }

    std::string path_;
    bool abstract_;
    int fd_ = -1;
    bool bound_ = false;
    mutable sockaddr_un address_{};
};

// A display number from `first` on that no server in the real folder uses:
// no file socket, and this process holds its abstract name (bound, so
// connections are refused, and no one else takes the number meanwhile).
inline int reserve_free_display(int first, std::unique_ptr<DisplaySocket>& socket) {
    for (int number = first;; ++number) {
        const std::string file = "/tmp/.X11-unix/X" + std::to_string(number);
        if (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock") ||
            std::filesystem::exists(file))
            continue;
        socket = std::make_unique<DisplaySocket>("/tmp/.X11-unix", number, true);
        if (socket->bound()) return number;
    }
}

// A server that is ending, on a listening socket that it then owns: it
// closes each connection it accepts, as a server closes its clients first,
// and stops listening once it has accepted `count`, as its sockets go some
// time later. Made after the socket, so it ends first.
class EndingServer {
public:
    EndingServer(DisplaySocket& socket, int count) {
        if (::pipe2(stop_, O_CLOEXEC) != 0) stop_[0] = stop_[1] = -1;
        thread_ = std::thread([this, &socket, count] { serve(socket, count); });
    }
    ~EndingServer() {
        ::close(stop_[1]);
        thread_.join();
        ::close(stop_[0]);
    }
    EndingServer(const EndingServer&) = delete;
    EndingServer& operator=(const EndingServer&) = delete;

private:
    void serve(DisplaySocket& socket, int count) {
        for (int accepted = 0; accepted < count;) {
            pollfd entries[] = {{socket.fd(), POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(entries, 2, -1) < 0 || entries[1].revents != 0) break;
            const int client = ::accept4(socket.fd(), nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            ::close(client);
            ++accepted;
        }
        socket.close();
    }

    int stop_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace stand_in_display
