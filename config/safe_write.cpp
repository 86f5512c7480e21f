#include "config/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "config/safe_write_io.h"
#include "ext/write_gate/write_gate.h"

namespace Scribenta {
namespace fs = std::filesystem;

namespace {

bool fail(std::string* error, const fs::path& path, const char* what, int err) {
    if (error) {
        *error = "Could not write " + path.string() + ": " + what + " (" + std::strerror(err) + ")";
    }
    return false;
}

bool set_text(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

// Follows a chain of symbolic links so the rename replaces the file the
// user edits, not the link that points at it.
fs::path follow_links(fs::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
        fs::path next = fs::read_symlink(path, ec);
        if (ec) return path;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

// Opens a new, uniquely named file beside the target. O_EXCL keeps us from
// ever reusing someone else's file; the 0666 mode lets the umask decide the
// bits of a file that did not exist before.
int open_temporary(const fs::path& target, fs::path& temp) {
    static std::atomic<unsigned> counter{0};
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                         "-" + std::to_string(counter++));
        int fd = safe_write_io::calls().create(temp.c_str(),
                                               O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Hands `text` to `write` (a write(2) or pwrite(2) at the given offset)
// until all of it is taken, retrying interrupted calls.
template <typename Write>
bool write_loop(std::string_view text, off_t offset, Write write) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = write(data, left, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        offset += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool write_all(int fd, std::string_view text) {
    return write_loop(
        text, 0, [fd](const char* data, size_t size, off_t) { return ::write(fd, data, size); });
}

// The step of writing a temporary file that failed, with its errno.
struct TemporaryFailure {
    const char* what = nullptr;  // null when every step worked
    int err = 0;
    bool at_creation = false;  // the temporary file itself could not be made
};

// Makes a new temporary file beside `target`, gives it the target's
// permission bits when the target exists, lets `fill` write its bytes (true
// when all went in, errno set when not), commits it and closes it, every
// step checked; on failure nothing is left behind.
template <typename Fill>
TemporaryFailure fill_temporary(const fs::path& target, fs::path& temp, Fill fill) {
    int fd = open_temporary(target, temp);
    if (fd < 0) return {"cannot create a temporary file", errno, true};

    auto abandon = [&](const char* what) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return TemporaryFailure{what, err};
    };

    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        if (::fchmod(fd, existing.st_mode & 07777) != 0) return abandon("cannot copy permissions");
        // The owner can only be kept by a privileged process; otherwise the
        // writer owns the new file, as with any editor that saves by rename.
        // The group is kept whenever the writer belongs to it, so a file
        // shared through its group stays shared.
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid) != 0) {
            errno = 0;
        }
    }
    if (!fill(fd)) return abandon("write failed");
    if (safe_write_io::calls().fsync(fd) != 0) return abandon("flush failed");
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon("close failed");
    return {};
}

// Writes `text` to a new temporary file beside `target`, as `fill_temporary`
// does. When the temporary file cannot be created, `open_error` (if not
// null) receives the reason.
bool write_temporary(const fs::path& path, const fs::path& target, std::string_view text,
                     fs::path& temp, std::string* error, int* open_error = nullptr) {
    const TemporaryFailure failed =
        fill_temporary(target, temp, [text](int fd) { return write_all(fd, text); });
    if (!failed.what) return true;
    if (open_error && failed.at_creation) *open_error = failed.err;
    return fail(error, path, failed.what, failed.err);
}

// Streams all that `from` holds into `to`, a chunk at a time, each write
// checked.
bool copy_all(int from, int to) {
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        if (!write_all(to, std::string_view(buffer.data(), static_cast<size_t>(n)))) return false;
    }
}

// Whether a temporary file could not be made because the folder refuses new
// entries, while the target itself may still be written.
bool folder_refused(int err) {
    return err == EACCES || err == EPERM || err == EROFS;
}

bool pwrite_all(int fd, std::string_view text, off_t offset) {
    return write_loop(text, offset, [fd](const char* data, size_t size, off_t at) {
        return safe_write_io::calls().pwrite(fd, data, size, at);
    });
}

bool read_all(int fd, std::string& bytes) {
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

// The fallback for a writable file in a folder that takes no new entries:
// the new bytes written over the file itself. A full disk must not leave it
// short or mixed, so the old bytes are read first, room for a longer text
// is reserved before anything is overwritten, the length is cut last, and
// any failed step puts the old bytes back. Only a regular file is opened
// (without blocking, so a pipe cannot hang us).
class InPlaceWrite {
public:
    InPlaceWrite(const fs::path& path, std::string* error) : path_(path), error_(error) {}
    ~InPlaceWrite() {
        if (fd_ >= 0) ::close(fd_);
    }
    InPlaceWrite(const InPlaceWrite&) = delete;
    InPlaceWrite& operator=(const InPlaceWrite&) = delete;

    bool run(const fs::path& target, std::string_view text) {
        safe_write_io::Calls& io = safe_write_io::calls();
        fd_ = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd_ < 0) return untouched("cannot open the file");
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return untouched("cannot inspect the file");
        if (!S_ISREG(st.st_mode)) {
            errno = EINVAL;
            return untouched("not a regular file");
        }
        if (!read_all(fd_, old_)) return untouched("cannot read the file to keep its text");

        if (text.size() > old_.size()) {
            const int reserved = io.reserve(fd_, 0, static_cast<off_t>(text.size()));
            if (reserved == EOPNOTSUPP || reserved == EINVAL) {
                // No reservation on this filesystem: writing the part past
                // the old end first takes the room while leaving the old
                // bytes alone.
                if (!pwrite_all(fd_, text.substr(old_.size()), static_cast<off_t>(old_.size())))
                    return undo("write failed");
            } else if (reserved != 0) {
                errno = reserved;
                return undo("cannot reserve room for the new text");
            }
        }
        overwritten_ = true;
        if (!pwrite_all(fd_, text, 0)) return undo("write failed");
        if (io.truncate(fd_, static_cast<off_t>(text.size())) != 0) {
            return undo("cannot truncate the file");
        }
        if (io.fsync(fd_) != 0) return undo("flush failed");
        // Flushed, the new text is on disk: the file holds it whatever close
        // then says, and the old bytes could no longer be put back.
        ::close(fd_);
        fd_ = -1;
        return true;
    }

    // After a failed run: the failed step's errno, and whether the old
    // bytes could not be put back either.
    int cause() const { return cause_; }
    bool may_be_incomplete() const { return incomplete_; }

private:
    bool untouched(const char* what) {
        const int err = errno;
        cause_ = err;
        if (error_) {
            fail(error_, path_, what, err);
            *error_ += "; the file was left as it was";
        }
        return false;
    }

    // Puts the old bytes back after a failed step, and says whether that
    // worked: a file that may now be cut short is never called unchanged.
    bool undo(const char* what) {
        const int err = errno;
        safe_write_io::Calls& io = safe_write_io::calls();
        const bool restored = (!overwritten_ || pwrite_all(fd_, old_, 0)) &&
                              io.truncate(fd_, static_cast<off_t>(old_.size())) == 0 &&
                              io.fsync(fd_) == 0;
        if (restored) {
            errno = err;
            return untouched(what);
        }
        const int restore_err = errno;
        cause_ = err;
        incomplete_ = true;
        if (error_) {
            fail(error_, path_, what, err);
            *error_ += std::string("; putting the old text back failed too (") +
                       std::strerror(restore_err) + "), so the file may be incomplete";
        }
        return false;
    }

    const fs::path& path_;
    std::string* error_;
    int fd_ = -1;
    std::string old_;
    bool overwritten_ = false;  // the new text may have reached the old bytes
    int cause_ = 0;
    bool incomplete_ = false;
};

// The files this process created and has neither written nor read other
// bytes from since, each with a fingerprint of the bytes it created them
// with: a file the window made itself (an added entry's page) is no other
// program's change while nobody else has written it.
struct Fingerprint {
    std::size_t size = 0;
    std::size_t hash = 0;
    bool operator==(const Fingerprint&) const = default;
};

Fingerprint fingerprint(std::string_view text) {
    return {text.size(), std::hash<std::string_view>{}(text)};
}

// One name per file however the path is spelt: links and "." or ".."
// segments resolved as far as the path exists.
std::string record_key(const fs::path& path) {
    std::error_code ec;
    fs::path key = fs::weakly_canonical(follow_links(path), ec);
    if (ec) key = fs::absolute(path, ec).lexically_normal();
    return key.string();
}

struct CreatedFiles {
    std::mutex mutex;
    std::unordered_map<std::string, Fingerprint> records;
};

// Never destroyed: a write at process exit may come after exit() destroyed
// the statics made since its hook was registered.
CreatedFiles& created_files() {
    static auto& files = *new CreatedFiles;
    return files;
}

void remember_created(const fs::path& path, std::string_view text) {
    const std::string key = record_key(path);
    CreatedFiles& files = created_files();
    std::lock_guard<std::mutex> lock(files.mutex);
    files.records[key] = fingerprint(text);
}

// A file this process rewrote is no longer one it merely created.
void forget_created(const fs::path& path) {
    const std::string key = record_key(path);
    CreatedFiles& files = created_files();
    std::lock_guard<std::mutex> lock(files.mutex);
    files.records.erase(key);
}

}  // namespace

bool safe_write_file(const fs::path& path, std::string_view text, std::string* error) {
    const WriteGate::WriteInProgress writing;
    const fs::path target = follow_links(path);
    // A rename needs only the folder to be writable; a file the user may not
    // write must still be refused, as a write in place would refuse it.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        return fail(error, path, "the file is not writable", errno);
    }
    fs::path temp;
    int open_error = 0;
    std::string temp_error;
    if (!write_temporary(path, target, text, temp, &temp_error, &open_error)) {
        // A folder that takes no new entries cannot hold the temporary file;
        // an existing file there that the user may write is then written in
        // place rather than refused.
        std::error_code ec;
        if (folder_refused(open_error) && fs::is_regular_file(target, ec)) {
            if (!InPlaceWrite(path, error).run(target, text)) return false;
            forget_created(target);
            return true;
        }
        return set_text(error, temp_error);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(error, path, "cannot replace the file", err);
    }
    forget_created(target);
    return true;
}

bool safe_create_file(const fs::path& path, std::string_view text, std::string* error) {
    const WriteGate::WriteInProgress writing;
    fs::path temp;
    if (!write_temporary(path, path, text, temp, error)) return false;
    // link() refuses an existing name atomically, so a file that appeared
    // since the caller looked is never overwritten.
    int linked = ::link(temp.c_str(), path.c_str());
    int err = errno;
    ::unlink(temp.c_str());
    if (linked != 0) return fail(error, path, "cannot create the file", err);
    remember_created(path, text);
    return true;
}

bool safe_copy_file(const fs::path& source, const fs::path& target, std::string* error) {
    const WriteGate::WriteInProgress writing;
    const auto failed = [error](int err) {
        return set_text(error, std::string("cannot copy the file (") + std::strerror(err) + ")");
    };
    // Only a regular file is read, and without blocking, so that a pipe or
    // a device picked by mistake cannot hang the copy.
    const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (from < 0) return failed(errno);
    struct CloseOnReturn {
        int fd;
        ~CloseOnReturn() { ::close(fd); }
    } close_source{from};
    struct stat st {};
    if (::fstat(from, &st) != 0) return failed(errno);
    if (!S_ISREG(st.st_mode)) return failed(EINVAL);

    const fs::path real_target = follow_links(target);
    struct stat existing {};
    if (::stat(real_target.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) return failed(EINVAL);
        // Refused as the safe write refuses it, though a rename would do.
        if (::faccessat(AT_FDCWD, real_target.c_str(), W_OK, AT_EACCESS) != 0) {
            return failed(errno);
        }
    }
    fs::path temp;
    const TemporaryFailure failure =
        fill_temporary(real_target, temp, [from](int fd) { return copy_all(from, fd); });
    if (failure.what) {
        std::error_code ec;
        if (!failure.at_creation || !folder_refused(failure.err) ||
            !fs::is_regular_file(real_target, ec)) {
            return failed(failure.err);
        }
        // A folder that takes no new entries: an existing file there is
        // written in place, as the safe write does, with its old bytes put
        // back on failure.
        std::string bytes;
        try {
            if (!read_all(from, bytes)) return failed(errno);
        } catch (const std::bad_alloc&) {
            return failed(ENOMEM);
        }
        InPlaceWrite in_place(target, nullptr);
        if (!in_place.run(real_target, bytes)) {
            failed(in_place.cause());
            if (error && in_place.may_be_incomplete()) *error += "; the file may be incomplete";
            return false;
        }
        forget_created(real_target);
        return true;
    }
    if (::rename(temp.c_str(), real_target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return failed(err);
    }
    forget_created(real_target);
    return true;
}

bool created_here(const fs::path& path, std::string_view text) {
    const std::string key = record_key(path);
    const Fingerprint now = fingerprint(text);
    CreatedFiles& files = created_files();
    std::lock_guard<std::mutex> lock(files.mutex);
    const auto it = files.records.find(key);
    return it != files.records.end() && it->second == now;
}

void note_read(const fs::path& path, std::string_view text) {
    CreatedFiles& files = created_files();
    {
        // Most reads find no record at all; they need not resolve the path.
        std::lock_guard<std::mutex> lock(files.mutex);
        if (files.records.empty()) return;
    }
    const std::string key = record_key(path);
    const Fingerprint now = fingerprint(text);
    std::lock_guard<std::mutex> lock(files.mutex);
    const auto it = files.records.find(key);
    if (it != files.records.end() && it->second != now) files.records.erase(it);
}

namespace safe_write_io {

Calls::Calls()
    : create([](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }),
      pwrite(::pwrite),
      reserve(::posix_fallocate),
      truncate(::ftruncate),
      fsync(::fsync) {}

Calls& calls() {
    static Calls& current = *new Calls;  // never destroyed, as created_files()
    return current;
}

}  // namespace safe_write_io

}  // namespace Scribenta
