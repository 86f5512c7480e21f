#pragma once

// Tells which entries of a folder were opened or created since the watch
// began (through inotify): whether a change read its file before it was
// let through, which no state of the program shows.

#include <sys/inotify.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>

namespace test_support {

class FolderWatch {
public:
    explicit FolderWatch(const std::filesystem::path& folder)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        ready_ = fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CREATE) >= 0;
    }
    ~FolderWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    bool ready() const { return ready_; }

    // Whether the entry `name` was opened or created since the watch began.
    bool touched(const std::string& name) {
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (std::size_t at = 0; at < static_cast<std::size_t>(n);) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0) touched_.insert(event->name);
                at += sizeof(inotify_event) + event->len;
            }
        }
        return touched_.count(name) != 0;
    }

private:
    int fd_;
    bool ready_ = false;
    std::set<std::string> touched_;
};

}  // namespace test_support
