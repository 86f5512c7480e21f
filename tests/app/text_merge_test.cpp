/*
 * Tests the text handling behind the configuration text view: editor_text turns file bytes into
 * the editor's text with every line end as LF, merged_text maps edited text back to bytes,
 * kept_lines finds the lines two texts share, and is_utf8 and displayable_utf8 check and repair
 * UTF-8. merged_text relies on line matching: lines the user left alone keep their original bytes
 * and line ends, and only the edited lines take new ones. The cases pin down byte-order marks,
 * lone CRs, Unicode separators and bytes that are not UTF-8, whose displayed form differs from the
 * stored one.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/line_diff.h"

#include "app/text_lines.h"
#include "app/text_merge.h"
#include "app/utf8_text.h"

namespace Scribenta {
namespace {

struct EditorTextCase {
    const char* name;
    std::string bytes;
    std::string shown;
};

TEST(EditorText, ShowsEveryLineEndAsLineFeed) {
    // CR, CRLF, U+2029 and the noncharacters U+FDD0 and U+FDD1 each become LF, U+2028 stays as it
    // is, a leading BOM is dropped, and a byte that is not UTF-8 becomes U+FFFD; in "cr before
    // crlf" the lone CR and the following CRLF give two line ends.
    const EditorTextCase cases[] = {
        {"empty", "", ""},
        {"lf", "a\nb\n", "a\nb\n"},
        {"crlf", "a\r\nb\r\n", "a\nb\n"},
        {"lone cr", "a\rb", "a\nb"},
        {"cr before crlf", "a\r\r\nb", "a\n\nb"},
        {"paragraph separator",
         "a\xE2\x80\xA9"
         "b",
         "a\nb"},
        {"line separator stays",
         "a\xE2\x80\xA8"
         "b",
         "a\xE2\x80\xA8"
         "b"},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "a\r\n",
         "a\n"},
        {"tab and form feed", "a\tb\fc", "a\tb\fc"},
        {"frame marks",
         "a\xEF\xB7\x90"
         "b\xEF\xB7\x91"
         "c",
         "a\nb\nc"},
        {"latin-1 byte", "caf\xE9\r\n", "caf\xEF\xBF\xBD\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(editor_text(c.bytes), c.shown) << c.name;
}

struct MergeCase {
    const char* name;
    std::string original;
    std::string edited;  // the editor's text, "\n" ends
    std::string written;
};

const std::string kMixed = "# Privacy\n\nMixed\r\nends\nhere\rlone CR\ttab\n";

TEST(MergedText, KeepsTheBytesOfLinesNobodyTyped) {
    // An edited line keeps the end of the line it replaces (b! keeps CRLF, B keeps LF), deleting a
    // line end deletes its original bytes, and a line typed after an unterminated last line is
    // joined with LF.
    const MergeCase cases[] = {
        {"untouched mixed", kMixed, editor_text(kMixed), kMixed},
        {"letter at the very end", kMixed, editor_text(kMixed) + "X", kMixed + "X"},
        {"changed crlf line keeps crlf", kMixed, "# Privacy\n\nMixed!\nends\nhere\nlone CR\ttab\n",
         "# Privacy\n\nMixed!\r\nends\nhere\rlone CR\ttab\n"},
        {"new line gets the usual end", "a\r\nb\r\nc\n", "a\nnew\nb\nc\n", "a\r\nnew\r\nb\r\nc\n"},
        {"new line in lf file", "a\nb\r\n", "a\nb\nc\n", "a\nb\r\nc\n"},
        {"line removed", "a\r\nb\nc\r", "a\nc\n", "a\r\nc\r"},
        {"final end removed", "a\r\n", "a", "a"},
        {"line after an unterminated last", "a", "a\nb", "a\nb"},
        {"empty file typed into", "", "one\ntwo\n", "one\ntwo\n"},
        {"all cr file", "a\rb\rc\r", "a\nb\nB\nc\n", "a\rb\rB\rc\r"},
        {"byte order mark kept",
         "\xEF\xBB\xBF"
         "a\r\nb\r\n",
         "a\nb!\n",
         "\xEF\xBB\xBF"
         "a\r\nb!\r\n"},
        {"paragraph separator kept",
         "a\xE2\x80\xA9"
         "b\n",
         "a\nb\nc",
         "a\xE2\x80\xA9"
         "b\nc"},
        {"repeated lines", "x\r\nx\nx\r\n", "x\nx\ny\nx\n", "x\r\nx\ny\r\nx\r\n"},
        {"everything replaced", "a\r\nb\r\n", "c\nd\n", "c\r\nd\r\n"},
        {"emptied", "a\r\nb\r\n", "", ""},
        {"latin-1 line untouched", "caf\xE9\r\nb\n", "caf\xEF\xBF\xBD\nB\n", "caf\xE9\r\nB\n"},
        {"latin-1 line retyped", "caf\xE9\r\nb\n", "caf\xC3\xA9\nb\n", "caf\xC3\xA9\r\nb\n"},
    };
    // Case names go to the failure message, so a mismatch reports which case failed.
    for (const auto& c : cases) EXPECT_EQ(merged_text(c.original, c.edited), c.written) << c.name;
}

TEST(MergedText, TypingBackGivesTheFileAsRead) {
    // Each file must round-trip unchanged even when it has a BOM, a lone CR, no content, only line
    // ends, or bytes that are not UTF-8, which the editor shows as U+FFFD.
    const std::string files[] = {kMixed,
                                 "\xEF\xBB\xBF"
                                 "x\r\n",
                                 "a\rb",
                                 "",
                                 "\r\n\r\n\n",
                                 "na\xEFve\r\n\xE2\x80\n"};
    for (const std::string& file : files) {
        EXPECT_EQ(merged_text(file, editor_text(file)), file);
    }
}

TEST(MergedText, LargeEditsKeepTheLinesAroundThem) {
    // More changed lines than the exact search takes: the lines before and
    // after the change still keep their ends.
    std::string original = "head\r\n";
    std::string edited = "head\n";
    std::string written = "head\r\n";
    // 3000 lines replaced one for one: each new line takes the CRLF of the line it replaces, while
    // head keeps CRLF and tail keeps LF.
    for (int i = 0; i < 3000; ++i) {
        original += "old " + std::to_string(i) + "\r\n";
        edited += "new " + std::to_string(i) + "\n";
        written += "new " + std::to_string(i) + "\r\n";
    }
    original += "tail\n";
    edited += "tail\n";
    written += "tail\n";
    EXPECT_EQ(merged_text(original, edited), written);
}

// The length of a longest common subsequence, the slow sure way.
std::size_t common_length(const std::vector<std::string_view>& a,
                          const std::vector<std::string_view>& b) {
    // t[i][j] is the common length of the suffixes a[i..] and b[j..]; the extra row and column
    // stay 0 so both loops can read one past the end.
    std::vector<std::vector<std::size_t>> t(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = a.size(); i-- > 0;) {
        for (std::size_t j = b.size(); j-- > 0;) {
            // Equal lines extend the diagonal by one, otherwise the better of skipping either side
            // is taken; for a = {a, b} and b = {b, a}, t[0][0] comes out as 1.
            t[i][j] = a[i] == b[j] ? t[i + 1][j + 1] + 1 : std::max(t[i + 1][j], t[i][j + 1]);
        }
    }
    return t[0][0];
}

TEST(KeptLines, FindsALongestRunOfEqualLines) {
    // A fixed seed keeps every round repeatable; three words over up to eleven lines give many
    // repeats, and sizes of zero cover empty inputs.
    std::mt19937 random(7);
    const std::string_view words[] = {"a", "b", "c"};
    for (int round = 0; round < 500; ++round) {
        std::vector<std::string_view> before(random() % 12), after(random() % 12);
        for (auto& line : before) line = words[random() % 3];
        for (auto& line : after) line = words[random() % 3];
        const auto kept = kept_lines(before, after);
        // Only the length is compared, since several longest runs can exist; the checks below
        // require equal lines at strictly increasing indices on both sides.
        ASSERT_EQ(kept.size(), common_length(before, after)) << round;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(before[kept[i].first], after[kept[i].second]) << round;
            if (i > 0) {
                EXPECT_LT(kept[i - 1].first, kept[i].first) << round;
                EXPECT_LT(kept[i - 1].second, kept[i].second) << round;
            }
        }
    }
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
    std::string shown;
};

TEST(Utf8Text, TellsWellFormedText) {
    // Each rejected byte becomes one U+FFFD, as the cases show: the overlong pair gives two, the
    // surrogate three, the value above U+10FFFF four, and the cut-off sequence two.
    const Utf8Case cases[] = {
        {"ascii", "plain", true, "plain"},
        {"two, three and four bytes", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true,
         "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"latin-1", "caf\xE9 na\xEFve", false, "caf\xEF\xBF\xBD na\xEF\xBF\xBDve"},
        {"overlong slash", "\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate", "\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false,
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"cut short", "ab\xE2\x82", false, "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_utf8(c.bytes), c.valid) << c.name;
        EXPECT_EQ(displayable_utf8(c.bytes), c.shown) << c.name;
    }
}

}  // namespace
}  // namespace Scribenta
