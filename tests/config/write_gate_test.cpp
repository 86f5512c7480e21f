// Every write of the safe write holds the write gate for its whole span, a
// change of several steps from its first step to its last, and a closed gate
// lets no write start: the process's way out waits on the gate, so its
// ending never cuts a write short, leaves a temporary file or a change
// half-made.

#include "ext/write_gate/write_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "config/list_append.h"
#include "config/list_remove.h"
#include "config/new_file.h"
#include "config/new_site.h"
#include "config/project_families.h"
#include "config/projects.h"
#include "config/safe_write.h"
#include "config/safe_write_io.h"
#include "tests/config/temp_dir.h"
#include "tests/support/closed_gate.h"
#include "tests/support/folder_watch.h"
#include "tests/support/limited_child.h"

namespace {

namespace fs = std::filesystem;
using Scribenta::safe_write_io::Calls;
using Scribenta::safe_write_io::calls;
using WriteGate::close_writes_when_idle;
using WriteGate::writes_in_progress;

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

// Every entry below `root`, by its relative path: a file's bytes, or "/"
// for a folder.
using Tree = std::map<std::string, std::string>;
Tree tree_of(const fs::path& root) {
    Tree tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).string();
        tree[name] = entry.is_directory() ? "/" : TempDir::read(entry.path());
    }
    return tree;
}

void lay_out_site(const TempDir& dir) {
    dir.write("site/.scribenta-site",
              R"({"title": "S", "projects": [{"config": "./projects/core/.scribenta-project"}]})");
    dir.write("site/projects/core/.scribenta-project", R"({"slug": "core", "name": "Core"})");
    dir.write("site/projects/core/README.md", "# Core\n");
}

// A change of several steps holds the gate from its first step to its last:
// an ending that closes the gate before it starts finds nothing changed, and
// one that races it from its first write finds it whole.
TEST(WriteGate, AChangeOfSeveralStepsIsFoundNotBegunOrWhole) {
    struct Change {
        const char* name;
        std::function<bool(const fs::path& root)> run;
    };
    const std::vector<Change> changes = {
        {"a project added: folder, config, site entry",
         [](const fs::path& root) {
             Scribenta::AddProjectRequest request;
             request.name = "New";
             request.slug = "new";
             return Scribenta::add_project(root / "site/.scribenta-site", request);
         }},
        {"a project made a family: folder moved, three configs",
         [](const fs::path& root) {
             return Scribenta::promote_to_family(root / "site/.scribenta-site",
                                                 root / "site/projects/core/.scribenta-project",
                                                 "engine", "Engine");
         }},
        {"a new site: folders and config",
         [](const fs::path& root) { return Scribenta::create_site(root / "new", "New"); }},
        {"a new file in new folders",
         [](const fs::path& root) {
             return Scribenta::create_new_file(root / "site/content-fragments/a/b.md", "# B\n");
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Tree whole;
        {
            const TempDir dir;
            lay_out_site(dir);
            ASSERT_TRUE(change.run(dir.path()));
            whole = tree_of(dir.path());
        }

        const TempDir ended_before;
        lay_out_site(ended_before);
        const Tree before = tree_of(ended_before.path());
        EXPECT_TRUE(test_support::run_limited([&] {
            if (!close_writes_when_idle()) return false;
            std::thread([&] { change.run(ended_before.path()); }).detach();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return tree_of(ended_before.path()) == before;
        })) << "a step went through after the ending";

        // The gate is closed as soon as it can be, from the first commit on;
        // the child ends with what it then finds. Its commits skip the disk,
        // so the spinning thread's time stays that of the change alone.
        const TempDir raced;
        lay_out_site(raced);
        EXPECT_TRUE(test_support::run_limited([&]() -> bool {
            std::atomic<bool> racing{false};
            calls().fsync = [&](int) {
                if (!racing.exchange(true)) {
                    std::thread([&] {
                        while (!close_writes_when_idle()) {
                        }
                        ::_exit(tree_of(raced.path()) == whole ? 0 : 1);
                    }).detach();
                }
                return 0;
            };
            change.run(raced.path());
            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
        })) << "the ending came between two steps";
    }
}

// A change that reads a file and writes what it read holds the gate from
// its read: an ending that closes the gate first finds the file not even
// opened, so the change can't be cut off between its read and its write
// (on a slow network folder, the read alone outlasts the way out's time).
TEST(WriteGate, AChangeThatReadsItsFileFirstWaitsAtAClosedGateBeforeReading) {
    struct Change {
        const char* name;
        std::function<bool(const fs::path& root)> run;
    };
    const std::vector<Change> changes = {
        {"a list entry appended",
         [](const fs::path& root) {
             Scribenta::SocialInput social;
             social.label = "Mastodon";
             social.url = "https://example.org/@s";
             return Scribenta::add_social_to_config((root / "site/.scribenta-site").string(),
                                                    social);
         }},
        {"a list entry removed",
         [](const fs::path& root) {
             return Scribenta::remove_array_item((root / "site/.scribenta-site").string(),
                                                 "projects", 0);
         }},
        {"a project added",
         [](const fs::path& root) {
             Scribenta::AddProjectRequest request;
             request.name = "New";
             request.slug = "new";
             return Scribenta::add_project(root / "site/.scribenta-site", request);
         }},
        {"a project made a family",
         [](const fs::path& root) {
             return Scribenta::promote_to_family(root / "site/.scribenta-site",
                                                 root / "site/projects/core/.scribenta-project",
                                                 "engine", "Engine");
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        {
            // With the gate open the watch sees the read.
            const TempDir dir;
            lay_out_site(dir);
            test_support::FolderWatch watch(dir / "site");
            ASSERT_TRUE(watch.ready());
            EXPECT_TRUE(change.run(dir.path()));
            EXPECT_TRUE(watch.touched(".scribenta-site"));
        }
        const TempDir dir;
        lay_out_site(dir);
        const Tree before = tree_of(dir.path());
        EXPECT_TRUE(test_support::run_limited([&] {
            return test_support::waits_at_closed_gate(dir / "site", {".scribenta-site"},
                                                      [&] { change.run(dir.path()); }) &&
                   tree_of(dir.path()) == before;
        })) << "the change read its file after the ending";
    }
}

}  // namespace
