#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace small_tmpfs_detail {

inline bool write_proc(const char* file, const std::string& text) {
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// A mount namespace of our own (and a user namespace first when not root,
// so that the mount is allowed), whose mounts never reach the parent's.
inline bool own_mount_namespace() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0) return false;
    } else {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        write_proc("/proc/self/setgroups", "deny");
        if (!write_proc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
            !write_proc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n")) {
            return false;
        }
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// No capability left, so that file and folder modes hold even for root.
inline bool drop_capabilities() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    return ::syscall(SYS_capset, &header, data) == 0;
}

}  // namespace small_tmpfs_detail

// Runs `setup` and then `body` in a child process that has mounted a tmpfs
// of `bytes` bytes over the folder `at`, in a mount namespace of its own
// (the mount is gone with the child). Between the two every capability is
// dropped, so a folder of mode 0555 refuses new entries even for root. The
// child's files are out of the parent's reach, so `body` reports what it
// found as text. Empty when this machine allows no such mount.
inline std::optional<std::string> run_on_small_tmpfs(const std::string& at, std::size_t bytes,
                                                     const std::function<void()>& setup,
                                                     const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (!small_tmpfs_detail::own_mount_namespace() ||
            ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            _exit(3);
        }
        setup();
        if (!small_tmpfs_detail::drop_capabilities()) _exit(3);
        const std::string report = body();
        const bool sent = ::write(channel[1], report.data(), report.size()) ==
                          static_cast<ssize_t>(report.size());
        _exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 3) return std::nullopt;
    if (WEXITSTATUS(status) != 0) return "the child failed to report";
    return report;
}
