/*
 * Tests the functions that remove items from lists in JSON config, manifest and site files. Most
 * take a zero-based position, and remove_site_projects takes a set of project paths. A refusal
 * returns false, gives a message that names positions one-based, and leaves the file byte for byte
 * as it was. Successful removals check what is kept: a key whose list becomes empty, the footer
 * links tied to a removed policy, site entries matched by normalised path, and the manifest's
 * "format" key. Write failures forced in a child under a file size limit must leave the original
 * file and no extra directory entries.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "config/scribenta_config.h"
#include "file_json.h"
#include "size_limit.h"
#include "temp_dir.h"

using namespace Scribenta;
using ordered_json = nlohmann::ordered_json;

// Checks the file byte for byte after each refusal, so a refusal must not even reformat the file.
TEST(ListRemove, RefusedRemovalsLeaveTheFileByteIdentical) {
    // The closing brace is left off so that most cases can add "}" to complete the document; the
    // malformed case uses its own truncated text instead.
    const std::string config = R"({"facts": [{"label": "A"}, {"label": "B"}], "socials": {},)"
                               R"( "build": {"readme": "R.md"}, "projects": [])";
    struct Case {
        const char* name;
        std::string text;
        std::function<bool(const std::string&)> remove;
    } cases[] = {
        {"position equal to the length", config + "}",
         [](auto& p) { return remove_array_item(p, "facts", 2); }},
        {"list key missing", config + "}",
         [](auto& p) { return remove_array_item(p, "requires", 0); }},
        {"list key holds an object", config + "}",
         [](auto& p) { return remove_array_item(p, "socials", 0); }},
        {"root is an array", "[1, 2]", [](auto& p) { return remove_array_item(p, "facts", 0); }},
        {"malformed file", R"({"facts": [1,)",
         [](auto& p) { return remove_array_item(p, "facts", 0); }},
        {"manifest without topics", config + "}", [](auto& p) { return remove_build_topic(p, 0); }},
        {"manifest whose build is a list", R"({"build": [{"topics": [1]}]})",
         [](auto& p) { return remove_build_topic(p, 0); }},
        {"policy position out of range", R"({"policies": [{"slug": "a"}]})",
         [](auto& p) { return remove_policy(p, 1); }},
        {"no policies", config + "}", [](auto& p) { return remove_policy(p, 0); }},
        {"no project listed", config + "}",
         [](auto& p) { return remove_site_projects(p, {"/x/.scribenta-project"}); }},
        {"no home sections", config + "}", [](auto& p) { return remove_home_section(p, 0); }},
        {"home section position out of range", R"({"home": {"sections": [1]}})",
         [](auto& p) { return remove_home_section(p, 1); }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        auto file = dir.write("config.json", c.text);
        EXPECT_FALSE(c.remove(file.string())) << c.name;
        EXPECT_EQ(TempDir::read(file), c.text) << c.name;
    }
    TempDir dir;
    const std::string missing = (dir / "missing.json").string();
    EXPECT_FALSE(remove_array_item(missing, "facts", 0));
    EXPECT_FALSE(remove_build_topic(missing, 0));
    EXPECT_FALSE(remove_policy(missing, 0));
    EXPECT_FALSE(remove_site_projects(missing, {"a"}));
    EXPECT_FALSE(remove_home_section(missing, 0));
    // Zero entries means no remover created the missing file or any other file.
    EXPECT_EQ(dir.entry_count(), 0u);
}

// Every remover says why it removed nothing.
TEST(ListRemove, RemoversSayWhyNothingWasRemoved) {
    TempDir dir;
    const std::string missing = (dir / "missing.json").string();
    struct Case {
        const char* name;
        std::string text;  // "" for no file
        std::function<bool(const std::string&, std::string*)> remove;
        std::string error;
    } cases[] = {
        {"manifest without topics", R"({"build": {}})",
         [](auto& p, auto* e) { return remove_build_topic(p, 0, e); }, "It lists no topics."},
        {"manifest whose build is a list", R"({"build": [{"topics": [1]}]})",
         [](auto& p, auto* e) { return remove_build_topic(p, 0, e); }, "It lists no topics."},
        {"topic position out of range", R"({"build": {"topics": [1, 2]}})",
         [](auto& p, auto* e) { return remove_build_topic(p, 2, e); }, "It lists no topic 3."},
        {"manifest root is a list", "[1]",
         [](auto& p, auto* e) { return remove_build_topic(p, 0, e); },
         "Manifest root is not a JSON object."},
        {"no policies", R"({"policies": {}})",
         [](auto& p, auto* e) { return remove_policy(p, 0, e); }, "It lists no policies."},
        {"policy position out of range", R"({"policies": [{"slug": "a"}]})",
         [](auto& p, auto* e) { return remove_policy(p, 1, e); }, "It lists no policy 2."},
        {"malformed site", "{", [](auto& p, auto* e) { return remove_policy(p, 0, e); },
         "Parse error: [json.exception.parse_error.101] parse error at line 1, column 2: syntax "
         "error while parsing object key - unexpected end of input; expected string literal"},
        {"missing site", "", [](auto& p, auto* e) { return remove_policy(p, 0, e); },
         "Cannot open config file: " + missing},
        {"list key missing", R"({"socials": {}})",
         [](auto& p, auto* e) { return remove_array_item(p, "requires", 0, e); },
         "It has no \"requires\" list."},
        {"list key holds an object", R"({"socials": {}})",
         [](auto& p, auto* e) { return remove_array_item(p, "socials", 0, e); },
         "It has no \"socials\" list."},
        {"fact position out of range", R"({"facts": [1, 2]})",
         [](auto& p, auto* e) { return remove_array_item(p, "facts", 2, e); },
         "Its \"facts\" list has no entry 3."},
        {"project root is a list", "[1]",
         [](auto& p, auto* e) { return remove_array_item(p, "facts", 0, e); },
         "Config root is not a JSON object."},
        {"home that is a list", R"({"home": [{"sections": [1]}]})",
         [](auto& p, auto* e) { return remove_home_section(p, 0, e); },
         "It lists no home sections."},
        {"home section position out of range", R"({"home": {"sections": [1]}})",
         [](auto& p, auto* e) { return remove_home_section(p, 1, e); },
         "It lists no home section 2."},
        {"no projects", R"({"projects": {}})",
         [](auto& p, auto* e) { return remove_site_projects(p, {"/x/.p"}, e); },
         "It lists no projects."},
        {"no project matched", R"({"projects": [{"config": "a/.p"}]})",
         [](auto& p, auto* e) { return remove_site_projects(p, {"/x/.p"}, e); },
         "It lists none of this project's entries."},
    };
    for (const auto& c : cases) {
        // An empty text stands for no file, so the missing path is used; the other cases write
        // "c.json", overwriting the previous case's file.
        const std::string file = c.text.empty() ? missing : dir.write("c.json", c.text).string();
        std::string error;
        EXPECT_FALSE(c.remove(file, &error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

// Removing an item shifts later items down. Once the list is empty, the key stays with an empty
// array, written with two-space indent and a trailing newline.
TEST(ListRemove, ArrayItemIsErasedAndTheKeyKept) {
    TempDir dir;
    auto file = dir.write("p.json", R"({"facts": [{"label": "A"}, 2, {"label": "C"}], "x": 1})");
    // Position 1 is the bare number 2, so "A" and "C" remain.
    ASSERT_TRUE(remove_array_item(file.string(), "facts", 1));
    EXPECT_EQ(compact(file), R"({"facts":[{"label":"A"},{"label":"C"}],"x":1})");
    ASSERT_TRUE(remove_array_item(file.string(), "facts", 0));
    // After the previous removal, "C" has moved to position 0.
    ASSERT_TRUE(remove_array_item(file.string(), "facts", 0));
    EXPECT_EQ(TempDir::read(file), "{\n  \"facts\": [],\n  \"x\": 1\n}\n");
}

// If the manifest has no "format" key, "format": 1 is inserted first. If it already has one, even
// at the end, it is left where it stands.
TEST(ListRemove, BuildTopicPutsTheFormatFirst) {
    TempDir dir;
    auto file = dir.write(".scribenta", R"({"project": "p", "build": {"topics": ["a", "b"]}})");
    ASSERT_TRUE(remove_build_topic(file.string(), 0));
    EXPECT_EQ(compact(file), R"({"format":1,"project":"p","build":{"topics":["b"]}})");

    auto versioned = dir.write("v/.scribenta", R"({"build": {"topics": ["a"]}, "format": 1})");
    ASSERT_TRUE(remove_build_topic(versioned.string(), 0));
    EXPECT_EQ(compact(versioned), R"({"build":{"topics":[]},"format":1})");
}

// Removing a policy also removes every footer link whose string href equals "/" + slug + ".html",
// while other links keep their order. Footer links that are not a list, policies without a string
// slug, and hrefs that are not strings lead to no link being removed.
TEST(ListRemove, PolicyTakesItsFooterLinksAlong) {
    struct Case {
        const char* name;
        const char* before;
        std::size_t position;
        const char* after;
    } cases[] = {
        {"every link to the page goes, others keep their order",
         R"({"policies":[{"slug":"terms"},{"slug":"privacy"}],"footer_links":[)"
         R"({"href":"/privacy.html"},{"href":"/terms.html"},"x",{"href":"/privacy.html"},{}]})",
         1, R"({"policies":[{"slug":"terms"}],"footer_links":[{"href":"/terms.html"},"x",{}]})"},
        {"no footer links at all", R"({"policies":[{"slug":"privacy"}]})", 0, R"({"policies":[]})"},
        {"footer links of another type stay", R"({"policies":[{"slug":"a"}],"footer_links":{}})", 0,
         R"({"policies":[],"footer_links":{}})"},
        {"a policy without a slug removes only itself",
         R"({"policies":[{"name":"n"}],"footer_links":[{"href":"/.html"},{"href":""}]})", 0,
         R"({"policies":[],"footer_links":[{"href":"/.html"},{"href":""}]})"},
        {"a slug that is no string removes only itself",
         R"({"policies":[{"slug":7},"x"],"footer_links":[{"href":"/7.html"}]})", 0,
         R"({"policies":["x"],"footer_links":[{"href":"/7.html"}]})"},
        {"an href that is no string stays",
         R"({"policies":[{"slug":"a"}],"footer_links":[{"href":["/a.html"]}]})", 0,
         R"({"policies":[],"footer_links":[{"href":["/a.html"]}]})"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        auto file = dir.write(".scribenta-site", c.before);
        // Positions are zero-based; in the first case, 1 selects "privacy".
        EXPECT_TRUE(remove_policy(file.string(), c.position)) << c.name;
        EXPECT_EQ(compact(file), c.after) << c.name;
    }
}

// The given paths are absolute, and each listed "config" value is resolved against the site's
// folder and normalised before the comparison. Both "./projects/a/…" and "projects/a/…" are
// removed, while "projects/A/…" differs in case and stays. Entries that are not objects or have no
// string "config" are kept. Several paths are removed in one rewrite, and a path with no entry
// ("gone") does not block the others.
TEST(ListRemove, SiteProjectsMatchNormalisedPathsInOneRewrite) {
    TempDir dir;
    const auto site_folder = dir.path() / "site";
    auto site =
        dir.write("site/.scribenta-site", R"({"projects": [)"
                                          R"({"config": "./projects/a/.scribenta-project"},)"
                                          R"({"config": "projects/keep/.scribenta-project"},)"
                                          R"({"config": "projects/a/.scribenta-project"},)"
                                          R"({"config": "projects/A/.scribenta-project"},)"
                                          R"({"config": 5}, "loose", {},)"
                                          R"({"config": "projects/fam/m1/.scribenta-project"},)"
                                          R"({"config": "projects/fam/.scribenta-project"}]})");
    // Builds the absolute path of a project under the site folder, the form the remover takes.
    const auto path_of = [&](const char* rel) { return (site_folder / rel).string(); };

    ASSERT_TRUE(remove_site_projects(site.string(), {path_of("projects/a/.scribenta-project")}));
    EXPECT_EQ(compact(site),
              R"({"projects":[{"config":"projects/keep/.scribenta-project"},)"
              R"({"config":"projects/A/.scribenta-project"},{"config":5},"loose",{},)"
              R"({"config":"projects/fam/m1/.scribenta-project"},)"
              R"({"config":"projects/fam/.scribenta-project"}]})");

    ASSERT_TRUE(remove_site_projects(site.string(), {path_of("projects/fam/.scribenta-project"),
                                                     path_of("projects/fam/m1/.scribenta-project"),
                                                     path_of("projects/gone/.scribenta-project")}));
    EXPECT_EQ(compact(site),
              R"({"projects":[{"config":"projects/keep/.scribenta-project"},)"
              R"({"config":"projects/A/.scribenta-project"},{"config":5},"loose",{}]})");

    const std::string before = TempDir::read(site);
    // An empty set of paths removes nothing, so the call refuses and leaves the file unchanged.
    EXPECT_FALSE(remove_site_projects(site.string(), {}));
    EXPECT_EQ(TempDir::read(site), before);
}

// The original holds one item in every list, so each remover gets as far as writing. The small
// file size limit then makes the write fail, and the file and directory must be unchanged.
TEST(ListRemove, AFailedWriteIsReportedAndLeavesTheFileAsItWas) {
    TempDir dir;
    const std::string original =
        R"({"facts": [1], "build": {"topics": [1]}, "policies": [{"slug": "p"}],)"
        R"( "footer_links": [{"href": "/p.html"}], "projects": [{"config": "a/.p"}],)"
        R"( "home": {"sections": [1]}})";
    const std::string file = dir.write("config.json", original).string();
    // An absolute path that matches the listed "a/.p" when that entry is resolved against the
    // file's folder.
    const std::string project = (dir / "a/.p").string();
    struct Case {
        const char* name;
        std::function<bool()> remove;
    } cases[] = {
        {"array item", [&] { return remove_array_item(file, "facts", 0); }},
        {"build topic", [&] { return remove_build_topic(file, 0); }},
        {"policy", [&] { return remove_policy(file, 0); }},
        {"site projects", [&] { return remove_site_projects(file, {project}); }},
        {"home section", [&] { return remove_home_section(file, 0); }},
    };
    for (const auto& c : cases) {
        // The child returns true when the remover reports failure.
        EXPECT_TRUE(run_with_file_size_limit(16, [&] { return !c.remove(); })) << c.name;
        EXPECT_EQ(TempDir::read(file), original) << c.name;
        EXPECT_EQ(dir.entry_count(), 1u) << c.name;
    }
    // The write's own reason is the one said.
    for (const auto& remove : std::vector<std::function<bool(std::string*)>>{
             [&](std::string* e) { return remove_policy(file, 0, e); },
             [&](std::string* e) { return remove_array_item(file, "facts", 0, e); },
             [&](std::string* e) { return remove_site_projects(file, {project}, e); },
             [&](std::string* e) { return remove_home_section(file, 0, e); }}) {
        EXPECT_TRUE(run_with_file_size_limit(16, [&] {
            std::string error;
            return !remove(&error) && error.rfind("Could not write " + file + ": ", 0) == 0;
        }));
    }
}
