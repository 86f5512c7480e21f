/*
 * Tests the functions that add an entry to a list in a JSON config or manifest file and write the
 * file back. Each test is a table of cases, and each case holds a lambda that calls one appender
 * on a path. A loop runs every case and adds the case name to any failure message. The checks
 * cover the exact document written (key order, and optional keys left out when empty or false),
 * exact error texts for refused input and for files that cannot be opened or parsed, and bytes
 * left unchanged after any refusal. They also cover write failures forced in a child process under
 * a file size limit, and named pipes, which must never be opened for reading.
 */
#include <sys/stat.h>

#include <functional>

#include <gtest/gtest.h>

#include "config/scribenta_config.h"
#include "file_json.h"
#include "size_limit.h"
#include "temp_dir.h"
#include "tests/support/limited_child.h"
#include "unprivileged.h"

using namespace Scribenta;
using ordered_json = nlohmann::ordered_json;

namespace {

using Append = std::function<bool(const std::string& path, std::string* error)>;

// Pairs a case label with one appender call and the compact document expected after it runs on a
// fresh file.
struct AppendCase {
    const char* name;
    Append append;
    std::string expected;  // the whole document afterwards, compact
};

}  // namespace

// The expected documents show which fields are always written and which only when set. A
// dependency keeps "url" even when empty but drops an empty icon and a false external flag. A
// download keeps "platform_label", a fact keeps "value" and a social keeps "url". A policy always
// writes slug, name, title and file, and adds a footer link only when its last flag is true.
TEST(ListAppend, ObjectsHaveTheirKeysInOrderAndOptionalKeysOnlyWhenSet) {
    // Holds the starting file in compact form without its closing brace, so each expected text
    // shows the new list key added after "title", at the end of the root object.
    const std::string before = R"({"title":"Docs",)";
    const AppendCase cases[] = {
        {"dependency, all set",
         [](auto& p, auto* e) {
             return add_dependency_to_config(p, {"Qt", "u", "qt.svg", true}, e);
         },
         before + R"("requires":[{"name":"Qt","url":"u","icon":"qt.svg","external":true}]})"},
        {"dependency, only a name",
         [](auto& p, auto* e) {
             // With only the name set, the output is {"name":"Qt","url":""}: the empty url is
             // kept, while the empty icon and the false flag produce no keys.
             return add_dependency_to_config(p, {"Qt", "", "", false}, e);
         },
         before + R"("requires":[{"name":"Qt","url":""}]})"},
        {"download, all set",
         [](auto& p, auto* e) {
             return add_download_to_config(p, {"u", "linux", "Linux", "3 MB"}, e);
         },
         before +
             R"("downloads":[{"url":"u","platform_icon":"linux","platform_label":"Linux","size":"3 MB"}]})"},
        {"download, only a URL",
         [](auto& p, auto* e) {
             return add_download_to_config(p, {"u", "", "", ""}, e);
         },
         before + R"("downloads":[{"url":"u","platform_label":""}]})"},
        {"fact, all set",
         [](auto& p, auto* e) {
             return add_fact_to_config(p, {"License", "MIT", "h", "n"}, e);
         },
         before + R"("facts":[{"label":"License","value":"MIT","href":"h","note":"n"}]})"},
        {"fact, only a label",
         [](auto& p, auto* e) {
             return add_fact_to_config(p, {"License", "", "", ""}, e);
         },
         before + R"("facts":[{"label":"License","value":""}]})"},
        {"social, all set",
         [](auto& p, auto* e) {
             return add_social_to_config(p, {"GitHub", "me", "u", "gh", true}, e);
         },
         before +
             R"("socials":[{"label":"GitHub","username":"me","url":"u","icon":"gh","external":true}]})"},
        {"social, only a label",
         [](auto& p, auto* e) {
             return add_social_to_config(p, {"GitHub", "", "", "", false}, e);
         },
         before + R"("socials":[{"label":"GitHub","url":""}]})"},
        {"policy without a footer link",
         [](auto& p, auto* e) {
             // The false flag means no "footer_links" key is created, yet the empty name, title
             // and file are still written as "".
             return add_policy_to_config(p, {"privacy", "", "", "", false}, e);
         },
         before + R"("policies":[{"slug":"privacy","name":"","title":"","file":""}]})"},
        {"policy with a footer link",
         [](auto& p, auto* e) {
             // With the flag set, a footer link is added after the policy list, labelled with the
             // policy name; its href is "/" + slug + ".html", here "/privacy.html".
             return add_policy_to_config(p, {"privacy", "Privacy", "Our Privacy", "p.md", true}, e);
         },
         before + R"("policies":[{"slug":"privacy","name":"Privacy","title":"Our Privacy",)" +
             R"("file":"p.md"}],"footer_links":[{"label":"Privacy","href":"/privacy.html"}]})"},
    };
    // A fresh directory and file for each case, so entries from one case never show up in the next
    // case's expected document.
    for (const auto& c : cases) {
        TempDir dir;
        auto file = dir.write("config.json", R"({"title": "Docs"})");
        // Preloaded with a sentinel, so the check below proves that a successful append leaves the
        // error string untouched.
        std::string error = "untouched";
        EXPECT_TRUE(c.append(file.string(), &error)) << c.name;
        EXPECT_EQ(error, "untouched") << c.name;
        // Compared in compact form, so only content and key order count here; the indented layout
        // is pinned in separate tests.
        EXPECT_EQ(compact(file), c.expected) << c.name;
    }
}

// Every refusal must return false, give its exact message and leave the file as it was. The same
// call with a null error pointer must still return false.
TEST(ListAppend, RefusedInputsAndUnusableFilesLeaveTheFileAlone) {
    TempDir dir;
    const std::string config = dir.write("config.json", R"({"title": "Docs"})").string();
    // No file is ever written at this path; the check after the loop shows that failed appends do
    // not create it.
    const std::string missing = (dir / "missing.json").string();
    const std::string empty = dir.write("empty.json", "").string();
    const std::string array = dir.write("array.json", "[1]").string();
    struct Case {
        const char* name;
        std::string path;
        Append append;
        std::string error;
    } cases[] = {
        {"dependency name", config,
         [](auto& p, auto* e) {
             return add_dependency_to_config(p, {"", "u", "i", true}, e);
         },
         "Dependency name is empty."},
        {"download URL", config,
         [](auto& p, auto* e) {
             return add_download_to_config(p, {"", "i", "L", "s"}, e);
         },
         "Download URL is empty."},
        {"fact label", config,
         [](auto& p, auto* e) {
             return add_fact_to_config(p, {"", "v", "", ""}, e);
         },
         "Fact label is empty."},
        {"social label", config,
         [](auto& p, auto* e) {
             return add_social_to_config(p, {"", "me", "u", "", false}, e);
         },
         "Social label is empty."},
        {"policy slug", config,
         [](auto& p, auto* e) {
             return add_policy_to_config(p, {"", "n", "t", "f", true}, e);
         },
         "Policy slug is empty."},
        {"topic slug", config,
         [](auto& p, auto* e) {
             return add_topic_to_manifest(p, {"", "l", "t", "", ""}, e);
         },
         "Topic slug is empty."},
        {"topic source", config,
         [](auto& p, auto* e) {
             // The slug is set but the source is empty, so this refusal comes from the source
             // check, not the slug check.
             return add_topic_to_manifest(p, {"s", "l", "t", "", ""}, e);
         },
         "Topic source is empty."},
        {"missing file", missing,
         [](auto& p, auto* e) {
             // The message for a file that cannot be opened ends with the path it was given.
             return add_fact_to_config(p, {"L", "", "", ""}, e);
         },
         "Cannot open config file: " + missing},
        {"array root", array,
         [](auto& p, auto* e) {
             return add_social_to_config(p, {"L", "", "", "", false}, e);
         },
         "Config root is not a JSON object."},
        {"manifest with an array root", array,
         [](auto& p, auto* e) {
             // Uses the same array file as the case above; the topic appender reports "Manifest
             // root" where the config appenders say "Config root".
             return add_topic_to_manifest(p, {"s", "", "", "", "s.md"}, e);
         },
         "Manifest root is not a JSON object."},
    };
    for (const auto& c : cases) {
        // Taken before the call, so the comparison after it catches any rewrite, even one that
        // keeps the same content.
        const std::string before = TempDir::read(c.path);
        std::string error;
        EXPECT_FALSE(c.append(c.path, &error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(TempDir::read(c.path), before) << c.name;
        // The second call, made without an error pointer, must refuse in the same way.
        EXPECT_FALSE(c.append(c.path, nullptr)) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(missing));

    std::string error;
    // An empty file fails to parse. Only the message prefix is checked: "Parse error: " followed
    // by the start of the nlohmann exception text. rfind(..., 0) == 0 is the starts-with test.
    EXPECT_FALSE(add_dependency_to_config(empty, {"Qt", "", "", false}, &error));
    EXPECT_EQ(error.rfind("Parse error: [json.exception.parse_error", 0), 0u) << error;
    // The failed parse does not cause an empty file to be rewritten.
    EXPECT_EQ(TempDir::read(empty), "");
}

// When "requires" holds an object, null or a string, it is replaced by a one-item array at the
// same position, between "slug" and "name", rather than being moved to the end.
TEST(ListAppend, AListOfAnotherTypeIsReplacedWhereItStands) {
    for (const char* old : {"{\"a\": 1}", "null", "\"text\""}) {
        TempDir dir;
        auto file =
            dir.write(".scribenta-project", std::string(R"({"slug": "core", "requires": )") + old +
                                                R"(, "name": "Core"})");
        // Called without the error argument, which the appenders allow to be left out.
        ASSERT_TRUE(add_dependency_to_config(file.string(), {"Qt", "https://qt.io", "", false}));
        // Checked as full text to pin the layout: two-space indent and a trailing newline. The
        // non-empty url is kept, while the empty icon and the false flag are dropped.
        EXPECT_EQ(TempDir::read(file),
                  "{\n"
                  "  \"slug\": \"core\",\n"
                  "  \"requires\": [\n"
                  "    {\n"
                  "      \"name\": \"Qt\",\n"
                  "      \"url\": \"https://qt.io\"\n"
                  "    }\n"
                  "  ],\n"
                  "  \"name\": \"Core\"\n"
                  "}\n")
            << old;
    }
}

// Existing items, including the bare number 7, which is not an object, are kept in order, and the
// new fact goes last.
TEST(ListAppend, EntriesGoAfterTheExistingOnes) {
    TempDir dir;
    auto file = dir.write("p.json", R"({"facts": [{"label": "A", "value": "1"}, 7]})");
    ASSERT_TRUE(add_fact_to_config(file.string(), {"B", "2", "", ""}));
    EXPECT_EQ(compact(file),
              R"({"facts":[{"label":"A","value":"1"},7,{"label":"B","value":"2"}]})");
}

// A manifest that does not exist yet is created with "format": 1 first, then "build" holding
// "topics". A second topic with the same slug is refused and the file is left unchanged. Slugs
// that differ only in case are accepted as distinct.
TEST(ListAppend, TopicsGoIntoTheManifestsBuildBlockWithTheFormatFirst) {
    TempDir dir;
    const auto manifest = dir / "src" / ".scribenta";
    // Only the parent folder is created; the manifest file itself is written by the first append.
    std::filesystem::create_directories(manifest.parent_path());
    // The written keys show the field order: slug, label, title, intro, source.
    const TopicInput intro{"intro", "Intro", "Introduction", "Start here", "docs/intro.md"};

    ASSERT_TRUE(add_topic_to_manifest(manifest.string(), intro));
    EXPECT_EQ(TempDir::read(manifest),
              "{\n"
              "  \"format\": 1,\n"
              "  \"build\": {\n"
              "    \"topics\": [\n"
              "      {\n"
              "        \"slug\": \"intro\",\n"
              "        \"label\": \"Intro\",\n"
              "        \"title\": \"Introduction\",\n"
              "        \"intro\": \"Start here\",\n"
              "        \"source\": \"docs/intro.md\"\n"
              "      }\n"
              "    ]\n"
              "  }\n"
              "}\n");

    std::string error;
    const std::string before = TempDir::read(manifest);
    // The same slug again is refused with the slug quoted in the message.
    EXPECT_FALSE(add_topic_to_manifest(manifest.string(), intro, &error));
    EXPECT_EQ(error, "Topic 'intro' already exists.");
    EXPECT_EQ(TempDir::read(manifest), before);

    // The streamed text is the failure message. The empty intro produces no "intro" key, while the
    // empty label and title are still written as "".
    ASSERT_TRUE(add_topic_to_manifest(manifest.string(), {"Intro", "", "", "", "b.md"}, &error))
        << "slugs differing in case are distinct";
    EXPECT_EQ(compact(manifest),
              R"({"format":1,"build":{"topics":[{"slug":"intro","label":"Intro",)"
              R"("title":"Introduction","intro":"Start here","source":"docs/intro.md"},)"
              R"({"slug":"Intro","label":"","title":"","source":"b.md"}]}})");
}

// In an existing manifest, "format": 1 is inserted first. A "build" that is not an object is
// replaced by one holding "topics" at its old position, and other keys such as "x" keep their
// order.
TEST(ListAppend, TopicReshapesAnExistingManifest) {
    TempDir dir;
    auto manifest = dir.write(".scribenta", R"({"project": "core", "build": [1, 2], "x": 0})");
    ASSERT_TRUE(add_topic_to_manifest(manifest.string(), {"a", "A", "T", "", "a.md"}));
    EXPECT_EQ(compact(manifest),
              R"({"format":1,"project":"core","build":{"topics":[)"
              R"({"slug":"a","label":"A","title":"T","source":"a.md"}]},"x":0})");

    // The parent folder does not exist, so the write fails. This is reported as a manifest write
    // error, and the folder is not created as a side effect.
    const std::string unwritable = (dir / "no-such-folder" / ".scribenta").string();
    std::string error;
    EXPECT_FALSE(add_topic_to_manifest(unwritable, {"a", "A", "T", "", "a.md"}, &error));
    EXPECT_EQ(error, "Cannot write manifest: " + unwritable);
    EXPECT_FALSE(std::filesystem::exists(dir / "no-such-folder"));
}

TEST(ListAppend, AManifestThatExistsButCannotBeReadIsNotReplaced) {
    // Only a missing manifest starts empty; an unreadable one would lose
    // everything it holds.
    TempDir dir;
    // Gives the directory full permissions so the code run through run_unprivileged below can
    // enter it.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    const std::string original = R"({"project": "core"})";
    auto manifest = dir.write(".scribenta", original);
    // Mode 0222 grants write permission but no read permission, so opening the existing manifest
    // for reading fails. The lambda returns true only when the call refuses with the open error.
    chmod(manifest.c_str(), 0222);
    EXPECT_TRUE(run_unprivileged([&] {
        std::string error;
        return !add_topic_to_manifest(manifest.string(), {"a", "A", "T", "", "a.md"}, &error) &&
               error == "Cannot open config file: " + manifest.string();
    }));
    // Read permission is restored so the test itself can read the file back.
    chmod(manifest.c_str(), 0644);
    EXPECT_EQ(TempDir::read(manifest), original);
    // One entry means no replacement or temporary file was left beside the manifest.
    EXPECT_EQ(dir.entry_count(), 1u);
}

// Policies are compared by string slug only. {"slug": 5} and "x" are ignored in that check,
// "terms" is a duplicate, and "Terms" differs in case, so it is accepted. Only the policy with its
// link flag set adds a footer link after the existing "Blog" link.
TEST(ListAppend, PoliciesAreUniqueBySlugAndLinkOnlyWhenAsked) {
    TempDir dir;
    auto site = dir.write(".scribenta-site",
                          R"({"policies": [{"slug": 5}, "x", {"slug": "terms"}],)"
                          R"( "footer_links": [{"label": "Blog", "href": "/blog.html"}]})");
    std::string error;
    EXPECT_FALSE(add_policy_to_config(site.string(), {"terms", "T", "T", "t.md", true}, &error));
    EXPECT_EQ(error, "Policy 'terms' already exists.");

    // The link flag is false, so no footer link is added for this policy.
    ASSERT_TRUE(add_policy_to_config(site.string(), {"Terms", "Terms", "", "", false}, &error));
    ASSERT_TRUE(add_policy_to_config(site.string(), {"privacy", "Privacy", "", "", true}, &error));
    EXPECT_EQ(compact(site), R"({"policies":[{"slug":5},"x",{"slug":"terms"},)"
                             R"({"slug":"Terms","name":"Terms","title":"","file":""},)"
                             R"({"slug":"privacy","name":"Privacy","title":"","file":""}],)"
                             R"("footer_links":[{"label":"Blog","href":"/blog.html"},)"
                             R"({"label":"Privacy","href":"/privacy.html"}]})");
}

// Each reference is normalised before it is compared with the listed "config" values.
// "./projects/a/…", "projects/b/../a/…" and the absolute path under the site folder all resolve to
// the listed "projects/a/…", so all three are refused, and so is an empty reference. A new
// reference is stored exactly as given, with its "./" prefix.
TEST(ListAppend, OrphanProjectIsRegisteredOnceByNormalisedPath) {
    TempDir dir;
    auto site =
        dir.write(".scribenta-site", R"({"projects": [{"config": "projects/a/.scribenta-project"},)"
                                     R"( {"config": 3}, "loose"]})");
    const std::string before = TempDir::read(site);
    for (const std::string& ref : std::vector<std::string>{
             "./projects/a/.scribenta-project", "projects/b/../a/.scribenta-project",
             (dir / "projects/a/.scribenta-project").string(), ""}) {
        // Called without an error pointer; each refusal must still return false.
        EXPECT_FALSE(add_project_to_site_config(site.string(), ref)) << ref;
    }
    // None of the four refusals changed a byte of the site file.
    EXPECT_EQ(TempDir::read(site), before);

    // "B" differs from "a", so this reference is appended after the non-object and malformed
    // entries, which stay in place.
    ASSERT_TRUE(add_project_to_site_config(site.string(), "./projects/B/.scribenta-project"));
    EXPECT_EQ(compact(site),
              R"({"projects":[{"config":"projects/a/.scribenta-project"},{"config":3},"loose",)"
              R"({"config":"./projects/B/.scribenta-project"}]})");

    // With no "projects" key, the list is created at the end of the root object.
    auto bare = dir.write("bare/.scribenta-site", R"({"title": "T"})");
    ASSERT_TRUE(add_project_to_site_config(bare.string(), "p/.scribenta-project"));
    EXPECT_EQ(compact(bare), R"({"title":"T","projects":[{"config":"p/.scribenta-project"}]})");
    // The site file does not exist, and it is not created.
    EXPECT_FALSE(add_project_to_site_config((dir / "none").string(), "p/.scribenta-project"));
    // The text "[" cannot be parsed, so the call refuses.
    EXPECT_FALSE(add_project_to_site_config(dir.write("bad", "[").string(), "p"));

    // Why nothing was registered.
    struct Case {
        std::string site;
        std::string reference;
        std::string error;
    } cases[] = {
        {site.string(), "projects/a/./.scribenta-project", "It lists this project already."},
        {site.string(), "", "No project file is named."},
        {(dir / "none").string(), "p", "Cannot open config file: " + (dir / "none").string()},
        {dir.write("list", "[1]").string(), "p", "Config root is not a JSON object."},
    };
    // Each refusal must give its exact reason and leave the site text as it was read just before
    // the call.
    for (const auto& c : cases) {
        const std::string text = TempDir::read(c.site);
        std::string error;
        EXPECT_FALSE(add_project_to_site_config(c.site, c.reference, &error)) << c.reference;
        EXPECT_EQ(error, c.error) << c.reference;
        EXPECT_EQ(TempDir::read(c.site), text) << c.reference;
    }
}

// Each appender runs in a child process under a file size limit, so writing the new document
// fails. The file must keep its original bytes, and no temporary file may be left behind.
TEST(ListAppend, AFailedWriteIsReportedAndLeavesTheFileAsItWas) {
    TempDir dir;
    const std::string original = R"({"title": "kept exactly"})";
    const std::string file = dir.write("config.json", original).string();
    // Every config appender shares this message; only the topic appender reports "Cannot write
    // manifest" instead.
    const std::string message = "Cannot write config file: " + file;
    struct Case {
        const char* name;
        Append append;
        std::string error;
    } cases[] = {
        {"dependency",
         [](auto& p, auto* e) {
             return add_dependency_to_config(p, {"n", "", "", false}, e);
         },
         message},
        {"download",
         [](auto& p, auto* e) {
             return add_download_to_config(p, {"u", "", "", ""}, e);
         },
         message},
        {"fact",
         [](auto& p, auto* e) {
             return add_fact_to_config(p, {"l", "", "", ""}, e);
         },
         message},
        {"social",
         [](auto& p, auto* e) {
             return add_social_to_config(p, {"l", "", "", "", false}, e);
         },
         message},
        {"policy",
         [](auto& p, auto* e) {
             return add_policy_to_config(p, {"s", "", "", "", true}, e);
         },
         message},
        {"topic",
         [](auto& p, auto* e) {
             return add_topic_to_manifest(p, {"s", "", "", "", "s.md"}, e);
         },
         "Cannot write manifest: " + file},
    };
    for (const auto& c : cases) {
        // The child reports whether the append failed with the expected text.
        EXPECT_TRUE(run_with_file_size_limit(16, [&] {
            std::string error;
            return !c.append(file, &error) && error == c.error;
        })) << c.name;
        // The original bytes survive, so the failed write neither truncated nor replaced the file.
        EXPECT_EQ(TempDir::read(file), original) << c.name;
        EXPECT_EQ(dir.entry_count(), 1u) << c.name << ": no temporary file is left";
    }
    // Registering a project says the write's own reason.
    EXPECT_TRUE(run_with_file_size_limit(16, [&] {
        std::string error;
        return !add_project_to_site_config(file, "p/.x", &error) &&
               error.rfind("Could not write " + file + ": ", 0) == 0;
    }));
    EXPECT_EQ(TempDir::read(file), original);
}

TEST(ListEdit, ANamedPipeIsNeverOpened) {
    // Opening a pipe for reading blocks until a writer comes: every reader
    // behind the appenders and removers must treat it as a file it cannot
    // open. Each case runs in a child that is killed if it blocks.
    TempDir dir;
    const std::string pipe = (dir / "pipe").string();
    // The pipe is created with mode 0600. If this fails, the test stops, because no case could
    // test anything.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The expected outcome of every appender that takes an error pointer: false, with the open
    // error for the pipe.
    const std::string cannot_open = "false: Cannot open config file: " + pipe;
    // Turns a result and an optional error into one string, for example (false, "x") becomes
    // "false: x" and (true, "") becomes "true", so that all cases compare the same way.
    const auto outcome = [](bool ok, const std::string& error) {
        return std::string(ok ? "true" : "false") + (error.empty() ? "" : ": " + error);
    };
    struct Case {
        const char* name;
        std::function<std::string()> run;
        std::string expected;
    } cases[] = {
        {"dependency",
         [&] {
             std::string e;
             return outcome(add_dependency_to_config(pipe, {"Qt", "", "", false}, &e), e);
         },
         cannot_open},
        {"fact",
         [&] {
             std::string e;
             return outcome(add_fact_to_config(pipe, {"License", "MIT", "", ""}, &e), e);
         },
         cannot_open},
        {"topic",
         [&] {
             std::string e;
             return outcome(add_topic_to_manifest(pipe, {"intro", "", "", "", "i.md"}, &e), e);
         },
         cannot_open},
        {"orphan project", [&] { return outcome(add_project_to_site_config(pipe, "p"), ""); },
         "false"},
        {"remove item", [&] { return outcome(remove_array_item(pipe, "facts", 0), ""); }, "false"},
        {"remove topic", [&] { return outcome(remove_build_topic(pipe, 0), ""); }, "false"},
        {"home section",
         [&] { return outcome(add_home_section_to_config(pipe, ordered_json::object()), ""); },
         "false"},
        {"section types",
         [&] { return std::to_string(home_section_types(pipe).size()) + " types"; }, "0 types"},
        {"unique id", [&] { return unique_home_section_id(pipe, "faq"); }, "faq"},
        {"manifest",
         [&] {
             nlohmann::json doc;
             std::string e;
             return outcome(read_manifest_file(pipe, doc, &e), e);
         },
         "false: No .scribenta manifest at " + pipe +
             " \xE2\x80\x94 the project's source root declares its own build block "
             "(readme/topics/includes) there"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(test_support::run_limited(
            [&] {
                const std::string got = c.run();
                // Prints the actual outcome, because only pass or fail gets back from the child.
                if (got != c.expected) fprintf(stderr, "%s gave: %s\n", c.name, got.c_str());
                return got == c.expected;
            },
            {2}))
            << c.name;
    }
}
