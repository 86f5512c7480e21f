// Every write of the safe write holds the write gate for its whole span,
// and a closed gate lets no write start: the process's way out waits on the
// gate, so its ending never cuts a write short nor leaves a temporary file.

#include "config/write_gate.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "config/safe_write.h"
#include "config/safe_write_io.h"
#include "tests/config/temp_dir.h"
#include "tests/support/limited_child.h"

namespace {

namespace fs = std::filesystem;
using Scribenta::close_writes_when_idle;
using Scribenta::writes_in_progress;
using Scribenta::safe_write_io::Calls;
using Scribenta::safe_write_io::calls;

TEST(WriteGate, EveryKindOfWriteHoldsItUntilItsCommitIsDone) {
    enum class Kind { Replace, Create, InPlace };
    struct Case {
        const char* name;
        Kind kind;
    };
    const Case cases[] = {
        {"a file replaced by rename", Kind::Replace},
        {"a new file", Kind::Create},
        {"a file written in place (the folder takes no new entries)", Kind::InPlace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const fs::path file = dir / "site.json";
        if (c.kind != Kind::Create) dir.write("site.json", "old");
        int at_commit = -1;
        bool closed_at_commit = true;
        Calls& io = calls();
        io.fsync = [&, real = io.fsync](int fd) {
            at_commit = writes_in_progress();
            closed_at_commit = close_writes_when_idle();
            return real(fd);
        };
        if (c.kind == Kind::InPlace) {
            io.create = [](const char*, int, mode_t) {
                errno = EACCES;
                return -1;
            };
        }
        const bool written = c.kind == Kind::Create ? Scribenta::safe_create_file(file, "new")
                                                    : Scribenta::safe_write_file(file, "new");
        calls() = Calls();
        EXPECT_TRUE(written);
        EXPECT_EQ(TempDir::read(file), "new");
        EXPECT_EQ(at_commit, 1);
        EXPECT_FALSE(closed_at_commit);
        EXPECT_EQ(writes_in_progress(), 0);
    }
}

// The gate never opens again once closed, so it is closed only in a child.
TEST(WriteGate, OnceClosedItLetsNoWriteStart) {
    const TempDir dir;
    const fs::path file = dir / "site.json";
    EXPECT_TRUE(test_support::run_limited([&] {
        if (!close_writes_when_idle()) return false;
        // The write waits at the gate for the process's end.
        std::thread([&] { Scribenta::safe_write_file(file, "new"); }).detach();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return dir.entry_count() == 0 && writes_in_progress() == 0 && close_writes_when_idle();
    }));
    EXPECT_EQ(dir.entry_count(), 0u);
}

}  // namespace
