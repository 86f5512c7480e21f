#pragma once

// The file operations of the safe write that a real filesystem fails only
// when it is full or broken, gathered so that a test can make any one of
// them fail on cue. The program never changes them.

#include <sys/types.h>

#include <functional>

namespace Scribenta::safe_write_io {

struct Calls {
    // Creates the temporary file beside the target: open(2) with O_CREAT.
    std::function<int(const char* path, int flags, mode_t mode)> create;
    // The in-place write's steps, as pwrite(2), posix_fallocate(3) (which
    // returns the error number), ftruncate(2) and fsync(2); fsync also
    // commits the temporary file.
    std::function<ssize_t(int fd, const void* data, size_t size, off_t offset)> pwrite;
    std::function<int(int fd, off_t offset, off_t length)> reserve;
    std::function<int(int fd, off_t length)> truncate;
    std::function<int(int fd)> fsync;

    Calls();  // the real calls
};

// The calls in use. A test replaces members and assigns `Calls()` back.
Calls& calls();

}  // namespace Scribenta::safe_write_io
