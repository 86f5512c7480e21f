// A writable file in a folder that takes no new entries is written in
// place. A full disk or a failing step must leave it holding the old text
// or the new one, never a mix, and the reason must say which.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "config/safe_write.h"
#include "config/safe_write_io.h"
#include "tests/config/small_tmpfs.h"
#include "tests/config/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Scribenta::safe_write_io::Calls;
using Scribenta::safe_write_io::calls;

// The error without its "Could not write <path>: " lead.
std::string reason(const fs::path& path, const std::string& error) {
    const std::string lead = "Could not write " + path.string() + ": ";
    return error.rfind(lead, 0) == 0 ? error.substr(lead.size()) : error;
}

enum class Step { None, Write, Truncate, Flush };

// One step of the write in place failing on cue, and a folder that takes
// no new entries (the temporary file is refused).
struct Fault {
    Step step = Step::None;
    int call = 1;     // which call of the step fails, counted from 1
    int err = 0;      // its error
    int later = 0;    // the error of every later call of it; 0: they work
    int reserve = 0;  // what reserving room answers: 0, ENOSPC, EOPNOTSUPP
};

class InjectedFaults {
public:
    explicit InjectedFaults(const Fault& fault) {
        auto counts = std::make_shared<std::array<int, 4>>();
        // Errno for the step's next call, or 0 when it should work.
        auto next = [fault, counts](Step step) {
            if (step != fault.step) return 0;
            const int call = ++(*counts)[int(step)];
            if (call == fault.call) return fault.err;
            return call > fault.call ? fault.later : 0;
        };
        Calls& io = calls();
        io.create = [](const char*, int, mode_t) {
            errno = EACCES;
            return -1;
        };
        io.reserve = [real = io.reserve, fault](int fd, off_t offset, off_t length) {
            return fault.reserve != 0 ? fault.reserve : real(fd, offset, length);
        };
        // At most three bytes a call, so that a later call fails mid-way.
        io.pwrite = [real = io.pwrite, next](int fd, const void* data, size_t size, off_t at) {
            if (const int err = next(Step::Write)) {
                errno = err;
                return ssize_t(-1);
            }
            return real(fd, data, std::min<size_t>(size, 3), at);
        };
        io.truncate = [real = io.truncate, next](int fd, off_t length) {
            if (const int err = next(Step::Truncate)) {
                errno = err;
                return -1;
            }
            return real(fd, length);
        };
        io.fsync = [real = io.fsync, next](int fd) {
            if (const int err = next(Step::Flush)) {
                errno = err;
                return -1;
            }
            return real(fd);
        };
    }
    ~InjectedFaults() { calls() = Calls(); }
    InjectedFaults(const InjectedFaults&) = delete;
    InjectedFaults& operator=(const InjectedFaults&) = delete;
};

const std::string kOld = "old text: kept whole\n";
const std::string kLonger = "new text, longer than the old one\n";
const std::string kShorter = "new\n";
const std::string kLeftAsItWas = "; the file was left as it was";

struct FaultCase {
    const char* name;
    std::string text;  // written over kOld
    Fault fault;
    bool written;
    std::string content;  // the file afterwards
    std::string reason;   // the error after its lead; empty when written
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

const FaultCase kFaultCases[] = {
    {"LongerWritten", kLonger, {}, true, kLonger, ""},
    {"ShorterWritten", kShorter, {}, true, kShorter, ""},
    {"LongerNoRoom",
     kLonger,
     {.reserve = ENOSPC},
     false,
     kOld,
     "cannot reserve room for the new text (No space left on device)" + kLeftAsItWas},
    {"LongerFirstWriteFails",
     kLonger,
     {Step::Write, 1, ENOSPC},
     false,
     kOld,
     "write failed (No space left on device)" + kLeftAsItWas},
    {"LongerWriteFailsMidway",
     kLonger,
     {Step::Write, 3, ENOSPC},
     false,
     kOld,
     "write failed (No space left on device)" + kLeftAsItWas},
    {"ShorterWriteFailsMidway",
     kShorter,
     {Step::Write, 2, ENOSPC},
     false,
     kOld,
     "write failed (No space left on device)" + kLeftAsItWas},
    {"LongerFinalTruncateFails",
     kLonger,
     {Step::Truncate, 1, EIO},
     false,
     kOld,
     "cannot truncate the file (Input/output error)" + kLeftAsItWas},
    {"ShorterFinalTruncateFails",
     kShorter,
     {Step::Truncate, 1, EIO},
     false,
     kOld,
     "cannot truncate the file (Input/output error)" + kLeftAsItWas},
    {"FlushFails",
     kShorter,
     {Step::Flush, 1, EIO},
     false,
     kOld,
     "flush failed (Input/output error)" + kLeftAsItWas},
    // A filesystem without reservations: the part past the old end is
    // written first, then the rest over the old bytes.
    {"UnreservedWritten", kLonger, {.reserve = EOPNOTSUPP}, true, kLonger, ""},
    {"UnreservedTailFails",
     kLonger,
     {Step::Write, 1, ENOSPC, 0, EOPNOTSUPP},
     false,
     kOld,
     "write failed (No space left on device)" + kLeftAsItWas},
    {"UnreservedOverwriteFailsMidway",
     kLonger,
     {Step::Write, 7, ENOSPC, 0, EINVAL},
     false,
     kOld,
     "write failed (No space left on device)" + kLeftAsItWas},
    // Only when the old bytes can't be put back is the file called damaged.
    {"RestoreFailsToo",
     kShorter,
     {Step::Write, 2, ENOSPC, EIO},
     false,
     "new text: kept whole\n",
     "write failed (No space left on device); putting the old text back failed too "
     "(Input/output error), so the file may be incomplete"},
};

class InPlaceFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(InPlaceFaults, LeaveTheOldTextOrTheNewAndSayWhich) {
    const FaultCase& c = GetParam();
    TempDir dir;
    // Made by this process, so the record of files it created shows
    // whether the write in place took.
    fs::create_directories(dir / "site");
    const fs::path file = dir / "site/.scribenta-site";
    ASSERT_TRUE(Scribenta::safe_create_file(file, kOld));
    ::chmod(file.c_str(), 0640);
    struct stat before {};
    ::stat(file.c_str(), &before);

    std::string error;
    bool written = false;
    {
        InjectedFaults faults(c.fault);
        written = Scribenta::safe_write_file(file, c.text, &error);
    }
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(TempDir::read(file), c.content);
    EXPECT_EQ(reason(file, error), c.reason);
    EXPECT_EQ(Scribenta::created_here(file, kOld), !c.written) << "a write forgets the creation";
    struct stat after {};
    ::stat(file.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << "written in place";
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.entry_count(), 2u);
}

INSTANTIATE_TEST_SUITE_P(SafeWrite, InPlaceFaults, testing::ValuesIn(kFaultCases),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.name);
                         });

// The same on a real full disk: a tmpfs of four pages, the configuration
// 4090 bytes in one, the rest filled.
struct DiskCase {
    const char* name;
    mode_t folder_mode;
    std::size_t new_size;
    std::string report;  // written or refused | old or new | reason | entries in the folder
};

void PrintTo(const DiskCase& c, std::ostream* out) {
    *out << c.name;
}

const DiskCase kDiskCases[] = {
    {"ReadOnlyFolderLongerText", 0555, 4200,
     "refused | old | cannot reserve room for the new text (No space left on device)" +
         kLeftAsItWas + " | 1"},
    {"ReadOnlyFolderLongerTextInItsLastBlock", 0555, 4096, "written | new |  | 1"},
    {"ReadOnlyFolderShorterText", 0555, 100, "written | new |  | 1"},
    {"WritableFolderLongerText", 0777, 4200,
     "refused | old | write failed (No space left on device) | 1"},
    {"WritableFolderShorterText", 0777, 100,
     "refused | old | write failed (No space left on device) | 1"},
};

void fill_disk(const fs::path& filler) {
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, "f", 1) > 0) {
    }
    ::close(fd);
}

class FullDisk : public testing::TestWithParam<DiskCase> {};

TEST_P(FullDisk, LeavesTheOldTextOrTheNew) {
    const DiskCase& c = GetParam();
    TempDir dir;
    const fs::path folder = dir / "site";
    const fs::path file = folder / ".scribenta-site";
    const std::string old_text(4090, 'o');
    const std::string new_text(c.new_size, 'n');

    const auto report = run_on_small_tmpfs(
        dir.path().string(), 4 * 4096,
        [&] {
            dir.write("site/.scribenta-site", old_text);
            ::chmod(file.c_str(), 0666);
            fill_disk(dir / "filler");
            ::chmod(folder.c_str(), c.folder_mode);
        },
        [&] {
            std::string error;
            const bool ok = Scribenta::safe_write_file(file, new_text, &error);
            const std::string now = TempDir::read(file);
            const std::string content = now == old_text   ? "old"
                                        : now == new_text ? "new"
                                                          : std::to_string(now.size()) + " bytes";
            std::size_t entries = 0;
            for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
            return std::string(ok ? "written" : "refused") + " | " + content + " | " +
                   reason(file, error) + " | " + std::to_string(entries);
        });
    if (!report) GTEST_SKIP() << "no small tmpfs can be mounted here; InPlaceFaults cover it";
    EXPECT_EQ(*report, c.report);
}

INSTANTIATE_TEST_SUITE_P(SafeWrite, FullDisk, testing::ValuesIn(kDiskCases),
                         [](const testing::TestParamInfo<DiskCase>& info) {
                             return std::string(info.param.name);
                         });

// The record of files this process created: the bytes it created the file
// with, however its path is spelt, until this process writes it again or
// reads other bytes there; never a file it only wrote or found.
TEST(SafeWrite, KnowsTheFilesThisProcessCreatedUntilItWritesThem) {
    TempDir dir;
    const fs::path found = dir.write("found.md", "theirs\n");
    ASSERT_TRUE(Scribenta::safe_write_file(found, "mine\n"));
    ASSERT_TRUE(Scribenta::safe_create_file(dir / "new.md", "created\n"));
    fs::create_symlink("new.md", dir / "link.md");
    ASSERT_TRUE(Scribenta::safe_create_file(dir / "rewritten.md", "created\n"));
    ASSERT_TRUE(Scribenta::safe_write_file(dir / "rewritten.md", "saved\n"));
    ASSERT_TRUE(Scribenta::safe_create_file(dir / "put-back.md", "created\n"));
    ASSERT_TRUE(Scribenta::safe_write_file(dir / "put-back.md", "created\n"));
    ASSERT_TRUE(Scribenta::safe_create_file(dir / "read-back.md", "created\n"));
    Scribenta::note_read(dir / "read-back.md", "created\n");
    ASSERT_TRUE(Scribenta::safe_create_file(dir / "read-other.md", "created\n"));
    Scribenta::note_read(dir / "." / "read-other.md", "theirs\n");
    std::string error;
    ASSERT_FALSE(Scribenta::safe_create_file(found, "created\n", &error)) << "exists";
    struct Case {
        fs::path path;
        const char* text;
        bool created_here;
    } cases[] = {
        {dir / "new.md", "created\n", true},
        {dir / "link.md", "created\n", true},
        {dir / "." / "new.md", "created\n", true},
        {dir / "new.md", "created", false},
        {dir / "rewritten.md", "created\n", false},
        {dir / "rewritten.md", "saved\n", false},
        {dir / "put-back.md", "created\n", false},
        {dir / "read-back.md", "created\n", true},
        {dir / "read-other.md", "created\n", false},
        {found, "theirs\n", false},
        {found, "mine\n", false},
        {found, "created\n", false},
        {dir / "missing.md", "created\n", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Scribenta::created_here(c.path, c.text), c.created_here)
            << c.path << " " << c.text;
    }

    // A failed write forgets nothing.
    EXPECT_FALSE(Scribenta::safe_write_file(dir / "link.md" / "below", "x", &error));
    EXPECT_TRUE(Scribenta::created_here(dir / "new.md", "created\n"));
}

}  // namespace
