/*
 * Tests the config path helpers: how a config file is classified by its name and then its content,
 * display names, finding the site root, resolving and relativising paths, and copying a picked
 * file into a folder. The copy tests check success, replacement (the replaced file keeps its mode,
 * and a symlink stays a link) and failure. On failure the error text and the folder's entries show
 * that an old file stays whole and no file of the copy is left. Full-disk failures run on a small
 * tmpfs where one can be mounted, and the same outcomes are also forced through the safe_write_io
 * call table, which TearDown resets. copy_report and entry_names turn each outcome into one line
 * to compare.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ostream>
#include <vector>

#include "config/safe_write_io.h"
#include "config/scribenta_config.h"
#include "small_tmpfs.h"
#include "temp_dir.h"

using namespace Scribenta;
namespace fs = std::filesystem;

namespace {

// The names in `folder`, sorted and joined by ",", so that a test sees any
// temporary or partial file left behind.
std::string entry_names(const fs::path& folder) {
    std::vector<std::string> names;
    // With an error code, a folder that can't be listed gives an empty string instead of throwing.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so the names are sorted to make the string stable.
    std::sort(names.begin(), names.end());
    std::string joined;
    // A comma goes before every name but the first: {"b", "a"} becomes "a,b".
    for (const auto& name : names) joined += (joined.empty() ? "" : ",") + name;
    return joined;
}

}  // namespace

// The reserved names win whatever the text holds, even empty or "[1]". Other names need a JSON
// object, and its keys decide: "projects" as an array means a site, but as an object beside "slug"
// it means a project.
TEST(ConfigPaths, ClassifyByNameThenContent) {
    struct Case {
        const char* name;
        const char* text;
        ConfigKind kind;
    } cases[] = {
        {".scribenta-site", "", ConfigKind::Site},
        {".scribenta-site", "[1]", ConfigKind::Site},
        {".scribenta-project", "", ConfigKind::Project},
        {"site.json", "[1]", ConfigKind::Other},
        {"site.json", "{", ConfigKind::Other},
        {"a.json", R"({"branding": null, "slug": "x"})", ConfigKind::Site},
        {"b.json", R"({"nav_menus": 1})", ConfigKind::Site},
        {"c.json", R"({"projects": {}, "slug": "x"})", ConfigKind::Project},
        {"d.json", R"({"projects": [], "slug": "x"})", ConfigKind::Site},
        {"e.json", R"({"project": "x"})", ConfigKind::Manifest},
        {"f.json", R"({"includes": []})", ConfigKind::Manifest},
        {"g.json", R"({"external": []})", ConfigKind::Manifest},
        {"h.json", R"({"title": "x"})", ConfigKind::Other},
    };
    TempDir dir;
    for (const auto& c : cases) {
        auto file = dir.write(std::string("k/") + c.name, c.text);
        EXPECT_EQ(classify_config_file(file.string()), c.kind) << c.name << " " << c.text;
    }
    // A file that doesn't exist is classified as Other, not reported as an error.
    EXPECT_EQ(classify_config_file((dir / "missing.json").string()), ConfigKind::Other);
}

// The config's "name" or "title" is used only when it is a non-empty string. An empty or
// non-string value, unparsable text or a missing file all fall back to the folder's name.
TEST(ConfigPaths, DisplayNameFallsBackToTheFolderName) {
    TempDir dir;
    struct Case {
        const char* rel;
        const char* text;
        bool is_project;
        const char* expected;
    } cases[] = {
        {"api/.scribenta-project", R"({"name": "API"})", true, "API"},
        {"empty/.scribenta-project", R"({"name": ""})", true, "empty"},
        {"docs/.scribenta-site", R"({"title": "Docs"})", false, "Docs"},
        {"numbered/.scribenta-site", R"({"title": 5})", false, "numbered"},
        {"broken/.scribenta-site", "{", false, "broken"},
    };
    for (const auto& c : cases) {
        auto file = dir.write(c.rel, c.text);
        EXPECT_EQ(config_display_name(file.string(), c.is_project), c.expected) << c.rel;
    }
    EXPECT_EQ(config_display_name((dir / "gone/.scribenta-site").string(), false), "gone");
}

TEST(ConfigPaths, FindSiteRoot) {
    TempDir dir;
    dir.write("site/.scribenta-site", "{}");
    fs::create_directories(dir / "site/projects/api");
    fs::create_directories(dir / "elsewhere");
    // The search walks up from a folder below the site to the folder holding .scribenta-site.
    // Where none is found, the folder passed in comes back.
    EXPECT_EQ(find_site_root(dir / "site/projects/api"), dir / "site");
    EXPECT_EQ(find_site_root(dir / "site"), dir / "site");
    EXPECT_EQ(find_site_root(dir / "elsewhere"), dir / "elsewhere");
}

TEST(ConfigPaths, ResolveExistingPath) {
    TempDir dir;
    dir.write("site/.scribenta-site", "{}");
    auto logo = dir.write("site/images/logo.png", "png");
    const fs::path site = dir / "site";
    // A leading slash, repeated slashes, "./" and ".." steps are all taken relative to the site
    // folder, never to the filesystem root.
    for (const char* rel : {"/images/logo.png", "images/logo.png", "./images/logo.png",
                            "//images/../images/logo.png"}) {
        EXPECT_EQ(resolve_existing_path(site, rel), logo.string()) << rel;
        // Given the images folder rather than the site folder, resolve_site_path still finds the
        // file under the site.
        EXPECT_EQ(resolve_site_path(site / "images", rel), logo.string()) << rel;
    }
    // A folder counts as an existing path.
    EXPECT_EQ(resolve_existing_path(site, "images"), (site / "images").string());
    // An empty path, a path of only slashes and a missing file all give "".
    for (const char* rel : {"", "/", "///", "images/missing.png"}) {
        EXPECT_EQ(resolve_existing_path(site, rel), "") << rel;
    }
}

// The path is made relative lexically: "/a/c/d.md" from "/a/b" steps up once to "../c/d.md". The
// same path gives ".", and a path that is already relative comes back unchanged.
TEST(ConfigPaths, RelativePathString) {
    struct Case {
        const char* base;
        const char* path;
        const char* expected;
    } cases[] = {
        {"/a/b", "/a/c/d.md", "../c/d.md"},
        {"/a/b", "/a/b", "."},
        {"/a/b", "/a/b/./x/../y.png", "y.png"},
        {"/a/b", "rel/x.png", "rel/x.png"},
        // A backslash is part of a file name here, not a separator.
        {"/a/b", "/a/b/x\\y.png", "x\\y.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(relative_path_string(c.base, c.path), c.expected) << c.base << " " << c.path;
    }
}

TEST(ConfigPaths, CopyIntoDirectory) {
    TempDir dir;
    auto source = dir.write("picked/logo.png", "new");
    const fs::path images = dir / "site/images";

    // The images folder doesn't exist yet, so the copy must create it, and it returns the path of
    // the copy.
    EXPECT_EQ(copy_into_directory(images, source), (images / "logo.png").string());
    EXPECT_EQ(TempDir::read(images / "logo.png"), "new");

    dir.write("picked/logo.png", "newer");
    EXPECT_EQ(copy_into_directory(images, source), (images / "logo.png").string());
    EXPECT_EQ(TempDir::read(images / "logo.png"), "newer") << "an existing copy is replaced";

    // Copying a file onto itself returns its path and leaves its bytes as they were.
    EXPECT_EQ(copy_into_directory(images, images / "logo.png"), (images / "logo.png").string());
    EXPECT_EQ(TempDir::read(images / "logo.png"), "newer");

    // A copy that fails says why, as the safe write says it of the folder.
    fs::create_directories(images / "folder.png");
    const fs::path fifo = dir / "picked/pipe.png";
    // The FIFO makes a source that a blocking read would wait on.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        fs::path folder;
        fs::path source;
        std::string error;
    } cases[] = {
        {images, dir / "picked/missing.png",
         "Could not write " + images.string() +
             ": cannot copy the file (No such file or directory)"},
        {images, dir.write("picked/folder.png", "x"),
         "Could not write " + images.string() + ": cannot copy the file (Invalid argument)"},
        // A pipe picked by mistake is refused, not waited on for a writer.
        {images, fifo,
         "Could not write " + images.string() + ": cannot copy the file (Invalid argument)"},
        {dir.write("site/logo.png", "a file") / "images", source,
         "Could not write " + (dir / "site/logo.png/images").string() +
             ": cannot create the folder (Not a directory)"},
    };
    // Each failure returns "" and sets the error to "Could not write <folder>: " followed by the
    // step and the system's reason.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(copy_into_directory(c.folder, c.source, &error), "") << c.source;
        EXPECT_EQ(error, c.error) << c.source;
    }
}

TEST(ConfigPaths, CopyIntoDirectoryKeepsTheModeOfTheFileItReplaces) {
    TempDir dir;
    const fs::path images = dir / "site/images";
    const fs::path shared = dir.write("shared/real.png", "old");
    ::chmod(shared.c_str(), 0640);
    dir.write("site/images/plain.png", "old");
    ::chmod((images / "plain.png").c_str(), 0600);
    // The link is relative to images/, so it names shared/real.png two levels up.
    fs::create_symlink("../../shared/real.png", images / "linked.png");
    struct Case {
        const char* name;
        fs::path written;  // the file that receives the bytes
        mode_t mode;
        bool link_kept;
    } cases[] = {
        {"plain.png", images / "plain.png", 0600, false},
        // The link stays; the file it names is replaced.
        {"linked.png", shared, 0640, true},
    };
    for (const auto& c : cases) {
        const fs::path source = dir.write(std::string("picked/") + c.name, "new");
        EXPECT_EQ(copy_into_directory(images, source), (images / c.name).string()) << c.name;
        EXPECT_EQ(TempDir::read(c.written), "new") << c.name;
        struct stat st {};
        ASSERT_EQ(::stat(c.written.c_str(), &st), 0) << c.name;
        // Only the permission bits are compared; 07777 masks out the file-type bits.
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.name;
        EXPECT_EQ(fs::is_symlink(images / c.name), c.link_kept) << c.name;
    }
    // Only the two original names remain, so replacing a file left no temporary file in the
    // folder.
    EXPECT_EQ(entry_names(images), "linked.png,plain.png");
}

namespace {

// A copy that fails half-way, on a full disk or at any step, leaves the file
// it would replace whole and no file of its own behind.
struct FailedCopyCase {
    const char* name;
    bool target_exists;  // the folder holds an older "rocket.svg" (342 bytes)
    std::size_t source_size;
    // For example, "refused | old | <reason> | rocket.svg" means no path was returned, the old
    // bytes are intact and the folder holds only the old file.
    std::string report;  // copied or refused | the target's bytes | reason | entries
};

void PrintTo(const FailedCopyCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string kOldLogo(342, 'o');

// What a copy of `source` into `images` did, as a line to compare.
std::string copy_report(const fs::path& images, const fs::path& source,
                        const std::string& source_bytes) {
    std::string error;
    const std::string copied = copy_into_directory(images, source, &error);
    const fs::path target = images / "rocket.svg";
    const std::string lead = "Could not write " + images.string() + ": ";
    // Strips the "Could not write <folder>: " prefix, so the expected reports don't depend on the
    // temporary path. rfind at position 0 is a prefix test.
    if (error.rfind(lead, 0) == 0) error.erase(0, lead.size());
    std::string bytes = "none";
    if (fs::exists(target)) {
        const std::string now = TempDir::read(target);
        // Content that is neither the old nor the new bytes is shown by its size, so a partial
        // write would read as, say, "61440 bytes".
        bytes = now == kOldLogo       ? "old"
                : now == source_bytes ? "new"
                                      : std::to_string(now.size()) + " bytes";
    }
    // An empty return means refused; the target's path means copied. Any other returned path is
    // shown as it is.
    const std::string result = copied.empty()              ? "refused"
                               : copied == target.string() ? "copied"
                                                           : copied;
    return result + " | " + bytes + " | " + error + " | " + entry_names(images);
}

// A tmpfs of sixteen pages: about 60 KiB free beside the old logo.
const FailedCopyCase kFullDiskCases[] = {
    {"SmallSourceFits", true, 10 * 1024, "copied | new |  | rocket.svg"},
    {"ExistingTargetKept", true, 300 * 1024,
     "refused | old | cannot copy the file (No space left on device) | rocket.svg"},
    {"NewNameLeavesNothing", false, 300 * 1024,
     "refused | none | cannot copy the file (No space left on device) | "},
};

}  // namespace

class CopyOnFullDisk : public testing::TestWithParam<FailedCopyCase> {};

TEST_P(CopyOnFullDisk, LeavesTheOldFileWholeAndNothingElse) {
    const FailedCopyCase& c = GetParam();
    TempDir picked;
    // The source lives in its own temporary folder, so only the site folder is on the small tmpfs.
    const std::string source_bytes(c.source_size, 'n');
    const fs::path source = picked.write("rocket.svg", source_bytes);
    TempDir site;
    const fs::path images = site / "images";

    // The tmpfs is 16 × 4096 = 65536 bytes. The first callback prepares it and the second builds
    // the report; a result that tests false means no tmpfs could be mounted.
    const auto report = run_on_small_tmpfs(
        site.path().string(), 16 * 4096,
        [&] {
            fs::create_directories(images);
            if (c.target_exists) site.write("images/rocket.svg", kOldLogo);
        },
        [&] { return copy_report(images, source, source_bytes); });
    if (!report) GTEST_SKIP() << "no small tmpfs can be mounted here; CopyFaults cover it";
    EXPECT_EQ(*report, c.report);
}

INSTANTIATE_TEST_SUITE_P(ConfigPaths, CopyOnFullDisk, testing::ValuesIn(kFullDiskCases),
                         [](const testing::TestParamInfo<FailedCopyCase>& info) {
                             return std::string(info.param.name);
                         });

namespace {

// The same through injected failures: the temporary file cannot be made, or
// its flush fails; and a folder that refuses new entries.
struct CopyFault {
    const char* name;
    bool target_exists;
    bool fail_create;  // else the flush fails
    int err;
    std::string report;
    // Unlike create and fsync, the reservation hook returns the error code itself instead of -1
    // with errno.
    int reserve_err = 0;  // the in-place write's reservation of room fails so
};

void PrintTo(const CopyFault& c, std::ostream* out) {
    *out << c.name;
}

const CopyFault kCopyFaults[] = {
    {"CreateFailsOverExisting", true, true, EDQUOT,
     "refused | old | cannot copy the file (Disk quota exceeded) | rocket.svg"},
    {"CreateFailsForNewName", false, true, ENOSPC,
     "refused | none | cannot copy the file (No space left on device) | "},
    {"FlushFailsOverExisting", true, false, EIO,
     "refused | old | cannot copy the file (Input/output error) | rocket.svg"},
    {"FlushFailsForNewName", false, false, ENOSPC,
     "refused | none | cannot copy the file (No space left on device) | "},
    // A folder that takes no new entries: an existing file is written in
    // place, as before; a new one can't be made.
    {"FolderRefusesEntriesOverExisting", true, true, EACCES, "copied | new |  | rocket.svg"},
    {"FolderRefusesEntriesForNewName", false, true, EACCES,
     "refused | none | cannot copy the file (Permission denied) | "},
    {"FolderRefusesEntriesAndTheDiskIsFull", true, true, EACCES,
     "refused | old | cannot copy the file (No space left on device) | rocket.svg", ENOSPC},
};

}  // namespace

class CopyFaults : public testing::TestWithParam<CopyFault> {
protected:
    // Resets the call table to a default-built one, so later tests don't inherit the injected
    // failures.
    void TearDown() override { safe_write_io::calls() = safe_write_io::Calls(); }
};

TEST_P(CopyFaults, LeaveTheOldFileWholeAndNothingElse) {
    const CopyFault& c = GetParam();
    TempDir dir;
    const std::string source_bytes(100 * 1024, 'n');
    const fs::path source = dir.write("picked/rocket.svg", source_bytes);
    const fs::path images = dir / "site/images";
    fs::create_directories(images);
    if (c.target_exists) dir.write("site/images/rocket.svg", kOldLogo);

    safe_write_io::Calls& io = safe_write_io::calls();
    // The error is copied into a local so each hook captures a plain int by value.
    const int err = c.err;
    if (c.fail_create) {
        // Makes creating the file fail, which the EACCES cases use for a folder that takes no new
        // entries.
        io.create = [err](const char*, int, mode_t) {
            errno = err;
            return -1;
        };
    } else {
        io.fsync = [err](int) {
            errno = err;
            return -1;
        };
    }
    // The reservation hook is replaced only for the case that sets reserve_err; the other cases
    // keep the default one.
    if (const int full = c.reserve_err) {
        io.reserve = [full](int, off_t, off_t) { return full; };
    }
    EXPECT_EQ(copy_report(images, source, source_bytes), c.report);
}

INSTANTIATE_TEST_SUITE_P(ConfigPaths, CopyFaults, testing::ValuesIn(kCopyFaults),
                         [](const testing::TestParamInfo<CopyFault>& info) {
                             return std::string(info.param.name);
                         });

// logo_path is resolved against the config's folder. A missing file, a null path, branding that
// isn't an object, a root that isn't an object and unparsable text all give "".
TEST(ConfigPaths, SiteLogoPathUsesTheConfigFolder) {
    TempDir dir;
    auto logo = dir.write("site/images/logo.svg", "<svg/>");
    struct Case {
        const char* text;
        std::string expected;
    } cases[] = {
        {R"({"branding": {"logo_path": "/images/logo.svg"}})", logo.string()},
        {R"({"branding": {"logo_path": "images/missing.svg"}})", ""},
        {R"({"branding": {"logo_path": null}})", ""},
        {R"({"branding": "text"})", ""},
        {R"({"title": "no branding"})", ""},
        {"[1]", ""},
        {"{", ""},
    };
    for (const auto& c : cases) {
        // Each case rewrites the same config file before site_logo_path reads it.
        auto config = dir.write("site/.scribenta-site", c.text);
        EXPECT_EQ(site_logo_path(config.string()), c.expected) << c.text;
    }
}

// These paths are worked out lexically, so none of them need exist. A relative "config" joins the
// site folder and an absolute one is normalised. A non-string "config", a missing key or an entry
// that isn't an object all give an empty path.
TEST(ConfigPaths, ProjectConfigPath) {
    const fs::path site = "/srv/site";
    struct Case {
        nlohmann::ordered_json entry;
        fs::path expected;
    } cases[] = {
        {{{"config", "./projects/api/.scribenta-project"}},
         "/srv/site/projects/api/.scribenta-project"},
        {{{"config", "/abs/x/../p/.scribenta-project"}}, "/abs/p/.scribenta-project"},
        {{{"config", 3}}, ""},
        {{{"slug", "x"}}, ""},
        {nlohmann::ordered_json::array(), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(project_config_path(c.entry, site), c.expected) << c.entry.dump();
    }
}
