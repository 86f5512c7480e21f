/*
 * Tests the helpers that read and edit the "home" section list of a site config, and the HTML
 * fragment file a custom section points to. Each test writes JSON text into a TempDir as
 * ".scribenta-site", calls a helper with that path, then checks the result and the file
 * afterwards. The readers, home_section_types and unique_home_section_id, give an empty or default
 * answer when the file is missing or has no usable list. The writers, add_home_section_to_config,
 * move_home_section and create_home_fragment, return false or "" when they change nothing, leave
 * the file byte-for-byte as it was, and can report the reason through an optional error string.
 * run_with_file_size_limit caps file size so that a write fails part-way.
 */
#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "config/scribenta_config.h"
#include "file_json.h"
#include "size_limit.h"
#include "temp_dir.h"

using namespace Scribenta;
using ordered_json = nlohmann::ordered_json;
using Strings = std::vector<std::string>;

namespace {

// A shared fixture with three object sections in a known order, plus keys before and after "home",
// so an edit can be checked for keeping the rest of the object in place.
const char* const kThreeSections =
    R"({"title":"Docs","home":{"sections":[{"type":"description"},{"type":"projects"},)"
    R"({"type":"socials"}]},"footer_links":[]})";

}  // namespace

// Each object entry gives one string, and "" when its "type" is absent or not a string. Non-object
// entries such as "x" give nothing, so four entries in the second case give three strings.
TEST(HomeSections, TypesOfObjectSectionsInListOrder) {
    struct Case {
        const char* text;
        Strings types;
    } cases[] = {
        {kThreeSections, {"description", "projects", "socials"}},
        {R"({"home": {"sections": ["x", {"id": "a"}, {"type": 3}, {"type": "custom"}]}})",
         {"", "", "custom"}},
        {R"({"home": {"sections": {"type": "x"}}})", {}},
        {R"({"home": "text"})", {}},
        {R"({"title": "no home"})", {}},
        {R"([{"type": "x"}])", {}},
        {R"({"home": {"sections": [{"type": "x"})", {}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        // Every case rewrites the same file name in one folder, and the streamed text names the
        // failing input.
        EXPECT_EQ(home_section_types(dir.write(".scribenta-site", c.text).string()), c.types)
            << c.text;
    }
    // A missing file gives an empty list rather than an error.
    EXPECT_EQ(home_section_types((dir / "missing").string()), Strings{});
}

// The base is used if it is free, and otherwise the first free "base-N" counting from 2. With faq
// and faq-3 taken, the answer is faq-2, filling the gap. Matching is case-sensitive, and ids that
// are not strings are ignored. An empty base becomes "section".
TEST(HomeSections, UniqueIdCountsUpFromTwo) {
    struct Case {
        const char* text;
        const char* base;
        const char* id;
    } cases[] = {
        {R"({"home":{"sections":[{"id":"faq"},{"id":"faq-2"}]}})", "faq", "faq-3"},
        {R"({"home":{"sections":[{"id":"faq-2"}]}})", "faq", "faq"},
        {R"({"home":{"sections":[{"id":"faq"},{"id":"faq-3"}]}})", "faq", "faq-2"},
        {kThreeSections, "", "section"},
        {R"({"home":{"sections":[{"id":"section"}]}})", "", "section-2"},
        {R"({"home":{"sections":[{"id":"Faq"},{"id":7},"faq"]}})", "faq", "faq"},
        {R"({"home":"faq"})", "faq", "faq"},
        // A file cut short still names the ids read before the break.
        {R"({"home":{"sections":[{"id":"faq"},{"id":)", "faq", "faq-2"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        EXPECT_EQ(unique_home_section_id(dir.write(".scribenta-site", c.text).string(), c.base),
                  c.id)
            << c.text;
    }
    EXPECT_EQ(unique_home_section_id((dir / "missing").string(), "faq"), "faq");
}

// The fragment goes to content-fragments/<id>_home.html, and the returned reference starts with a
// slash from the site root.
TEST(HomeSections, FragmentIsCreatedOnceWithItsPlaceholder) {
    TempDir dir;
    const auto fragment = dir / "content-fragments" / "faq_home.html";
    EXPECT_EQ(create_home_fragment(dir.path(), "faq"), "/content-fragments/faq_home.html");
    EXPECT_EQ(TempDir::read(fragment),
              "<section>\n  <div class=\"section_content slim\">\n    <p>New custom section "
              "\xE2\x80\x94 edit content-fragments/faq_home.html.</p>\n  </div>\n</section>\n");

    // This stands in for a user's edit. The second call must return the same reference and leave
    // the edited text alone.
    dir.write("content-fragments/faq_home.html", "<p>edited</p>");
    EXPECT_EQ(create_home_fragment(dir.path(), "faq"), "/content-fragments/faq_home.html");
    EXPECT_EQ(TempDir::read(fragment), "<p>edited</p>");
}

// A regular file named content-fragments blocks the folder, so nothing can be written and the
// result is "".
TEST(HomeSections, FragmentThatCannotBeWrittenGivesNoReferenceAndNoFile) {
    TempDir dir;
    dir.write("content-fragments", "a file where the folder should be");
    EXPECT_EQ(create_home_fragment(dir.path(), "faq"), "");

    TempDir other;
    // Under a 16-byte cap the placeholder cannot be written in full. The folder may remain, but no
    // fragment or temporary file may.
    EXPECT_FALSE(run_with_file_size_limit(
        16, [&] { return !create_home_fragment(other.path(), "faq").empty(); }));
    EXPECT_FALSE(std::filesystem::exists(other / "content-fragments" / "faq_home.html"));
    EXPECT_EQ(other.entry_count(), 1u) << "only the folder, no half-written fragment";
}

// An id that is refused must create nothing at all, not even content-fragments inside the site.
TEST(HomeSections, FragmentIdMustBeOnePlainFileName) {
    // The site lies one level down so that an escape would land inside the
    // temporary folder, where it can be seen.
    TempDir dir;
    const auto site = dir / "site";
    std::filesystem::create_directories(site);
    for (const std::string& id :
         Strings{"../../outside", "../faq", "a/b", "a\\b", "..", ".", "", std::string("x\0y", 3)}) {
        EXPECT_EQ(create_home_fragment(site, id), "") << id;
    }
    EXPECT_EQ(dir.entry_count(), 1u) << "nothing is created, inside the site or outside it";

    // A dot inside a plain name is allowed.
    EXPECT_EQ(create_home_fragment(site, "faq.v2"), "/content-fragments/faq.v2_home.html");
}

// The copy goes at the end of "sections". A "home" that is not an object is replaced in its own
// position by {"sections":[...]}, a null list is replaced, and a missing "home" is added as the
// last key.
TEST(HomeSections, AddAppendsACopyMakingTheListWhereNeeded) {
    const ordered_json custom = {{"type", "custom"},
                                 {"id", "faq"},
                                 {"label", "FAQ"},
                                 {"body", "/content-fragments/faq_home.html"}};
    const std::string added =
        R"({"type":"custom","id":"faq","label":"FAQ","body":"/content-fragments/faq_home.html"})";
    struct Case {
        const char* before;
        std::string after;
    } cases[] = {
        {kThreeSections,
         R"({"title":"Docs","home":{"sections":[{"type":"description"},{"type":"projects"},)"
         R"({"type":"socials"},)" +
             added + R"(]},"footer_links":[]})"},
        {R"({"home":"text","x":1})", R"({"home":{"sections":[)" + added + R"(]},"x":1})"},
        {R"({"home":{"hero":1,"sections":null}})",
         R"({"home":{"hero":1,"sections":[)" + added + "]}}"},
        {R"({"title":"T"})", R"({"title":"T","home":{"sections":[)" + added + "]}}"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        auto site = dir.write(".scribenta-site", c.before);
        EXPECT_TRUE(add_home_section_to_config(site.string(), custom)) << c.before;
        EXPECT_EQ(compact(site), c.after) << c.before;
    }
    TempDir dir;
    // A root array, a truncated object and an empty file are all refused, and each is left exactly
    // as written.
    for (const char* bad : {"[]", "{", ""}) {
        auto site = dir.write(".scribenta-site", bad);
        EXPECT_FALSE(add_home_section_to_config(site.string(), custom)) << bad;
        EXPECT_EQ(TempDir::read(site), bad);
    }
    EXPECT_FALSE(add_home_section_to_config((dir / "missing").string(), custom));
}

// The section at index is swapped with the one at index+delta. A delta of 0 on a valid index
// counts as moved with no change. size_t(-1) plus one wraps to 0 in unsigned arithmetic, so that
// case checks the move is still refused.
TEST(HomeSections, MoveSwapsNeighboursInsideTheList) {
    struct Case {
        std::size_t index;
        int delta;
        bool moved;
        Strings types;
    } cases[] = {
        {0, +1, true, {"projects", "description", "socials"}},
        {2, -1, true, {"description", "socials", "projects"}},
        {1, 0, true, {"description", "projects", "socials"}},
        {0, -1, false, {}},
        {2, +1, false, {}},
        {3, -1, false, {}},
        {static_cast<std::size_t>(-1), +1, false, {}},
        {static_cast<std::size_t>(INT64_MAX), +1, false, {}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        auto site = dir.write(".scribenta-site", kThreeSections);
        // On refusal the file must match the compact original, which a rewrite with indentation
        // would not.
        EXPECT_EQ(move_home_section(site.string(), c.index, c.delta), c.moved) << c.index;
        if (c.moved) {
            EXPECT_EQ(home_section_types(site.string()), c.types) << c.index;
        } else {
            EXPECT_EQ(TempDir::read(site), kThreeSections) << c.index;
        }
    }
    TempDir dir;
    auto no_list = dir.write(".scribenta-site", R"({"home":{}})");
    // Without a sections array, even a do-nothing move at position 0 is refused.
    EXPECT_FALSE(move_home_section(no_list.string(), 0, 0));
    EXPECT_EQ(TempDir::read(no_list), R"({"home":{}})");
}

// Every writer says why it changed nothing; moving the first section up or
// the last down is no failure and gives no reason.
TEST(HomeSections, WritersSayWhyNothingChanged) {
    TempDir dir;
    const std::string missing = (dir / "missing").string();
    using Write = std::function<bool(const std::string& site, std::string* error)>;
    // Write gives both writers one signature so they can share the table.
    const Write add = [](auto& site, auto* e) {
        return add_home_section_to_config(site, {{"type", "socials"}}, e);
    };
    // The lambda captures by value, so each Write keeps its own index and delta after move
    // returns.
    const auto move = [](std::size_t index, int delta) {
        return Write([=](auto& site, auto* e) { return move_home_section(site, index, delta, e); });
    };
    struct Case {
        const char* name;
        std::string text;  // "": no file
        Write write;
        // The position in the message is one-based: index 3 is reported as section 4. Moving past
        // either end returns false with no reason.
        std::string error;
    } cases[] = {
        {"add, missing file", "", add, "Cannot open config file: " + missing},
        {"add, root a list", "[]", add, "Config root is not a JSON object."},
        {"add, cut short", "{", add,
         "Parse error: [json.exception.parse_error.101] parse error at line 1, column 2: syntax "
         "error while parsing object key - unexpected end of input; expected string literal"},
        {"move, missing file", "", move(0, 1), "Cannot open config file: " + missing},
        {"move, home a list", R"({"home":[{"sections":[1,2]}]})", move(0, 1),
         "It lists no home sections."},
        {"move, sections an object", R"({"home":{"sections":{}}})", move(0, 1),
         "It lists no home sections."},
        {"move, position past the list", kThreeSections, move(3, -1),
         "It lists no home section 4."},
        {"move the first up", kThreeSections, move(0, -1), ""},
        {"move the last down", kThreeSections, move(2, +1), ""},
    };
    for (const auto& c : cases) {
        // An empty text means the missing path is used and no file is written.
        const std::string site =
            c.text.empty() ? missing : dir.write(".scribenta-site", c.text).string();
        std::string error;
        EXPECT_FALSE(c.write(site, &error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        if (!c.text.empty()) {
            EXPECT_EQ(TempDir::read(site), c.text) << c.name;
        }
    }

    // The fragment: an id that is no file name, a folder that can't be made.
    std::string error;
    // A refused id is quoted back. A folder that cannot be made is reported with the fragment's
    // full path and the system's reason.
    EXPECT_EQ(create_home_fragment(dir.path(), "../x", &error), "");
    EXPECT_EQ(error, "Cannot use '../x' as a section id.");
    dir.write("content-fragments", "a file where the folder should be");
    EXPECT_EQ(create_home_fragment(dir.path(), "faq", &error), "");
    EXPECT_EQ(error, "Could not write " + (dir / "content-fragments/faq_home.html").string() +
                         ": cannot create its folder (Not a directory)");
}

// Both writers fail under a 16-byte cap, yet the config keeps its text, and a single entry shows
// no temporary file is left.
TEST(HomeSections, AFailedWriteLeavesTheSiteConfigAsItWas) {
    TempDir dir;
    const std::string site = dir.write(".scribenta-site", kThreeSections).string();
    EXPECT_FALSE(run_with_file_size_limit(16, [&] { return move_home_section(site, 0, 1); }));
    EXPECT_FALSE(run_with_file_size_limit(16, [&] {
        return add_home_section_to_config(site, {{"type", "socials"}});
    }));
    EXPECT_EQ(TempDir::read(site), kThreeSections);
    EXPECT_EQ(dir.entry_count(), 1u);
    // The write's own reason is the one said.
    for (const auto& write : std::vector<std::function<bool(std::string*)>>{
             [&](std::string* e) { return move_home_section(site, 0, 1, e); },
             [&](std::string* e) {
                 return add_home_section_to_config(site, {{"type", "x"}}, e);
             },
             [&](std::string* e) { return !create_home_fragment(dir.path(), "faq", e).empty(); }}) {
        // The prefix check (rfind at 0) shows the reason comes from the failed write itself, not
        // from reading or looking up the config.
        EXPECT_TRUE(run_with_file_size_limit(16, [&] {
            std::string error;
            return !write(&error) && error.rfind("Could not write ", 0) == 0;
        }));
    }
    EXPECT_EQ(TempDir::read(site), kThreeSections);
}
