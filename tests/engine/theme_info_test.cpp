/*
 * Checks that parse_theme_json reads the first theme of a JSON text into a ThemeInfo. It covers
 * the display name, the metadata, how each kind of variable is converted, repeated keys and
 * numbers, and which texts are rejected without touching the record. The shipped theme files serve
 * as a reference: nlohmann::ordered_json parses them, read_theme_info reads the result, and
 * parse_theme_json must agree with it. Other tests check that very deep nesting is skipped rather
 * than followed, and that parse cost, measured in per-thread CPU time, grows roughly in step with
 * input size. Each test builds its own ThemeInfo, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "ext/ostrel/engine/theme_info.h"
#include "tests/support/cpu_time.h"

namespace {

using Layers::LValue;
using Ostrel::ThemeInfo;
using Variables = std::map<std::string, LValue>;

// Compares the five fields one by one rather than the whole record, so a failure names the field
// that differs; where is the case label appended to every message.
void expect_theme(const ThemeInfo& got, const ThemeInfo& want, const std::string& where) {
    EXPECT_EQ(got.name, want.name) << where;
    EXPECT_EQ(got.publisher, want.publisher) << where;
    EXPECT_EQ(got.uuid, want.uuid) << where;
    EXPECT_EQ(got.type, want.type) << where;
    EXPECT_EQ(got.variables, want.variables) << where;
}

struct DisplayNameCase {
    const char* text;
    const char* display_name;
};

// The display name is the theme's key followed by the publisher in parentheses, or else the uuid,
// or else nothing. A publisher that is not a string (7) is not used. A top-level list is read
// through its first item, named by its index "0". A bare string still parses, with an empty name.
TEST(ThemeInfo, DisplayNamePrefersPublisherThenUuid) {
    const DisplayNameCase cases[] = {
        {R"({"Midnight": {"_meta": {"publisher": "acme", "uuid": "u1"}}})", "Midnight (acme)"},
        {R"({"Midnight": {"_meta": {"uuid": "u1"}}})", "Midnight (u1)"},
        {R"({"Midnight": {"_meta": {"publisher": 7}}})", "Midnight"},
        {R"({"Midnight": {}})", "Midnight"},
        {R"(["x"])", "0"},
        {R"("just text")", ""},
    };
    for (const auto& c : cases) {
        ThemeInfo info;
        ASSERT_TRUE(Ostrel::parse_theme_json(c.text, info)) << c.text;
        EXPECT_EQ(info.display_name(), c.display_name) << c.text;
    }
}

// Only the first top-level member, T, is read, so Ignored never reaches the record. Of T's seven
// keys, _meta holds metadata, which leaves six variables. Strings stay strings, a list keeps only
// its string items (3 is dropped), booleans stay booleans, and the integer 2 becomes the double
// 2.0. Null and objects become the empty kind.
TEST(ThemeInfo, VariablesConvertByKindAndMetaIsNoVariable) {
    ThemeInfo info;
    ASSERT_TRUE(Ostrel::parse_theme_json(
        R"({"T": {"Primary": "#111", "Gradient": ["0:#000", 3, "1:#fff"], "Accent": true,
                  "Size": 2, "Nothing": null, "Obj": {"a": 1},
                  "_meta": {"publisher": "p", "type": "dark", "extra": 1}},
            "Ignored": {"Primary": "#222"}})",
        info));
    EXPECT_EQ(info.name, "T");
    EXPECT_EQ(info.type, "dark");
    EXPECT_EQ(info.variables.size(), 6u);
    EXPECT_EQ(info.variables.at("Primary"), LValue(std::string("#111")));
    EXPECT_EQ(info.variables.at("Gradient"), LValue(std::vector<std::string>{"0:#000", "1:#fff"}));
    EXPECT_EQ(info.variables.at("Accent"), LValue(true));
    EXPECT_EQ(info.variables.at("Size"), LValue(2.0));
    EXPECT_EQ(info.variables.at("Nothing").index(), Layers::kEmpty);
    EXPECT_EQ(info.variables.at("Obj").index(), Layers::kEmpty);
    // string_var gives the text of a string variable and "" both for a non-string variable
    // (Gradient) and for a missing name; find_var returns nullptr for a missing name.
    EXPECT_EQ(info.string_var("Primary"), "#111");
    EXPECT_EQ(info.string_var("Gradient"), "");
    EXPECT_EQ(info.string_var("Missing"), "");
    EXPECT_EQ(info.find_var("Missing"), nullptr);
}

// Each text is malformed, has no first member, or has content after the first value (" x" or a
// second object). In every case the call returns false, and the prefilled name shows the record
// was left as it was.
TEST(ThemeInfo, TextsWithoutAFirstItemLeaveTheRecordUnchanged) {
    for (const char* text :
         {"", "{", "null", "{}", "[]", "not json", "{\"a\": }", "{\"T\": {}} x", "{\"T\": {}}{}"}) {
        ThemeInfo info;
        info.name = "kept";
        EXPECT_FALSE(Ostrel::parse_theme_json(text, info)) << text;
        EXPECT_EQ(info.name, "kept") << text;
    }
}

TEST(ThemeInfo, ValuesNestedThousandsDeepAreLeftOutAndTheRestLoads) {
    // Parsed whole, this overflowed the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    ThemeInfo info;
    ASSERT_TRUE(Ostrel::parse_theme_json(
        R"({"T": {"Primary": "#111", "Deep": )" + deep + R"(, "Secondary": "#222"}})", info));
    EXPECT_EQ(info.name, "T");
    EXPECT_EQ(info.string_var("Primary"), "#111");
    EXPECT_EQ(info.string_var("Secondary"), "#222");
    EXPECT_EQ(info.variables.at("Deep"), LValue(std::vector<std::string>{}));
}

// In the first case the record holds the later T's variables, and within it A's later value #4
// replaces #3. Both metadata fields come from the last _meta. Every number, up to the largest
// unsigned 64-bit value, becomes a double. A top-level list whose first item is itself a list ([1,
// 2]) yields no variables.
TEST(ThemeInfo, RepeatedKeysNumbersAndTopLevelListsReadAsBefore) {
    const struct {
        const char* text;
        // Positional initialisers fill name, publisher, uuid, type and variables, the order
        // expect_theme compares them in.
        ThemeInfo expected;
    } cases[] = {
        // A repeated key keeps its first place and takes the last value.
        {R"({"T": {"A": "#1"}, "U": {}, "T": {"A": "#3", "B": 2, "A": "#4"}})",
         {"T", "", "", "", Variables{{"A", std::string("#4")}, {"B", 2.0}}}},
        {R"({"T": {"_meta": {"type": "light"}, "_meta": {"type": "dark", "publisher": "p"}}})",
         {"T", "p", "", "dark", Variables{}}},
        {R"({"T": {"U": 1, "I": -2, "F": 1.5, "E": 1e2, "Max": 18446744073709551615}})",
         {"T", "", "", "",
          Variables{
              {"U", 1.0}, {"I", -2.0}, {"F", 1.5}, {"E", 100.0}, {"Max", 18446744073709551615.0}}}},
        {R"([{"A": "#1"}, {"B": "#2"}])", {"0", "", "", "", Variables{{"A", std::string("#1")}}}},
        {R"([[1, 2]])", {"0", "", "", "", Variables{}}},
    };
    for (const auto& c : cases) {
        ThemeInfo info;
        ASSERT_TRUE(Ostrel::parse_theme_json(c.text, info)) << c.text;
        expect_theme(info, c.expected, c.text);
    }
}

// Each .json file in OSTREL_THEMES_DIR is parsed twice from the same text. ordered_json keeps
// members in file order, so doc.begin() is the first theme, and read_theme_info on it gives the
// reference. The record from parse_theme_json must then match it field by field.
TEST(ThemeInfo, ShippedThemesReadAsTheLibraryParsesThem) {
    int themes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(OSTREL_THEMES_DIR)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const auto doc = nlohmann::ordered_json::parse(text.str());
        ASSERT_TRUE(doc.is_object() && !doc.empty()) << entry.path();
        const ThemeInfo expected = Ostrel::read_theme_info(doc.begin().key(), doc.begin().value());
        ThemeInfo info;
        ASSERT_TRUE(Ostrel::parse_theme_json(text.str(), info)) << entry.path();
        expect_theme(info, expected, entry.path().string());
        EXPECT_FALSE(info.variables.empty()) << entry.path();
        ++themes;
    }
    // Requiring at least two themes stops the test passing when the directory holds none.
    EXPECT_GE(themes, 2);
}

// `count` copies of `item` in a list that is the theme's one variable.
std::string theme_with_list(const std::string& item, int count) {
    std::string list;
    // Commas go only between items, so count 3 of "{}" gives "{},{},{}", and count 0 gives an
    // empty list.
    for (int i = 0; i < count; ++i) list += (i == 0 ? "" : ",") + item;
    return R"({"T": {"Primary": "#111", "List": [)" + list + "]}}";
}

std::string list_of_empty_objects(int count) {
    return theme_with_list("{}", count);
}

std::string list_of_nested_objects(int count) {
    return theme_with_list(R"({"a": [{"b": {}}, {}]})", count);
}

std::string theme_with_variables(int count) {
    std::string members;
    // Each member is prefixed with a comma after Primary, so count 2 appends ,"V0": 1,"V1": 1,
    // with every name distinct.
    for (int i = 0; i < count; ++i) members += R"(,"V)" + std::to_string(i) + R"(": 1)";
    return R"({"T": {"Primary": "#111")" + members + "}}";
}

// Only this thread's CPU seconds around one parse are counted, so other threads and waiting add
// nothing.
double parse_cost(const std::string& text) {
    ThemeInfo info;
    const double start = test_support::thread_cpu_seconds();
    EXPECT_TRUE(Ostrel::parse_theme_json(text, info));
    return test_support::thread_cpu_seconds() - start;
}

TEST(ThemeInfo, CostOfCraftedThemesGrowsInStepWithTheirSize) {
    // Four times the text should cost about four times as much; a cost
    // growing with the square of the size makes it sixteen. Each parse
    // takes milliseconds; on a busy machine a round may come out high, so
    // the best of up to five rounds counts. Both sizes are measured in
    // memory the first, unmeasured parse of the larger one has touched, so
    // neither pays page faults the other does not.
    const test_support::FreedMemoryKept kept;
    const struct {
        const char* shape;
        std::string (*make)(int count);
        int count;
    } cases[] = {
        {"empty objects in a list", list_of_empty_objects, 80000},
        {"nested objects in a list", list_of_nested_objects, 12000},
        {"variables", theme_with_variables, 15000},
    };
    // A bound of 8 lies between the ratio of 4 for linear growth and 16 for quadratic growth.
    constexpr double kBound = 8.0;
    for (const auto& c : cases) {
        const std::string small = c.make(c.count);
        const std::string large = c.make(4 * c.count);
        parse_cost(large);
        // Both costs start at infinity; infinity < 8 × infinity is false, so the loop always runs
        // at least one round.
        double small_cost = std::numeric_limits<double>::infinity();
        double large_cost = small_cost;
        // Each side keeps its minimum across rounds, and the loop stops as soon as the ratio is
        // under the bound. For example, costs of 0.010 s and 0.036 s give 3.6 and end it after one
        // round.
        for (int round = 0; round < 5 && !(large_cost < kBound * small_cost); ++round) {
            small_cost = std::min(small_cost, parse_cost(small));
            large_cost = std::min(large_cost, parse_cost(large));
        }
        EXPECT_LT(large_cost / small_cost, kBound)
            << c.shape << ": " << small_cost << " s for " << small.size() << " bytes, "
            << large_cost << " s for " << large.size();
    }
}

// The five defaults come back sorted by name, and every value is checked except Primary's, at
// index 2.
TEST(ThemeInfo, DefaultVariablesInOrder) {
    const auto& defaults = Ostrel::default_theme_variables();
    ASSERT_EQ(defaults.size(), 5u);
    const char* names[] = {"Foreground", "Gradient", "Primary", "Secondary", "Tertiary"};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(defaults[i].name, names[i]);
    EXPECT_EQ(defaults[0].value, LValue(std::string("#e3e3e3")));
    EXPECT_EQ(defaults[1].value, LValue(std::vector<std::string>{"0:#3a3c42", "1:#42454d"}));
    EXPECT_EQ(defaults[3].value, LValue(std::string("#2f3136")));
    EXPECT_EQ(defaults[4].value, LValue(std::string("#25272b")));
}

}  // namespace
