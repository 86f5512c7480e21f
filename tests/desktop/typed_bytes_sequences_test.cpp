// Random files of mixed line ends, or none at all, edited through the real
// multi-line editor by random keys, selections, pastes (plain, Markdown,
// HTML), text moved as a drop moves it, cuts and copies pasted back, Undo
// and Redo. After every step the
// bytes it gives must be the ones this test's own record of the edits
// says: every read character and line end still there keeps its bytes, a
// typed break is the file's usual end, and the bytes read back as exactly
// the lines the editor shows. TYPED_BYTES_CASES=N runs N cases (seeds 1 to
// N), TYPED_BYTES_CASES=A-B seeds A to B (to share a long run among
// processes), TYPED_BYTES_SEED=K case K alone.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ext/ostrel/desktop/editor_widget.h"
#include "ext/ostrel/engine/node_style.h"
#include "tests/desktop/harness.h"

namespace Ostrel {
namespace {

constexpr char16_t kBreak = 0x2029;
constexpr char16_t kLineBreak = 0x2028;
const std::string kBom = "\xEF\xBB\xBF";

// One character of the document as this test knows it: typed, or read with
// the bytes it was read from (a line end's own bytes for a break).
struct Char {
    char16_t c;
    bool read;
    std::string bytes;  // read only
};
using Doc = std::vector<Char>;

std::string utf8(char16_t c) {
    return QString(QChar(c)).toUtf8().toStdString();
}

struct File {
    std::string bytes;
    Doc doc;  // as read
    std::string usual;
};

// A random file: words, blank and look-alike lines, U+2028 inside lines,
// every kind of line end, sometimes a byte order mark or no final end.
File random_file(std::mt19937& rng) {
    const char* words[] = {"",
                           "",
                           "a",
                           "a",
                           "ab",
                           "x y",
                           "\xC3\xA9",
                           "a\xE2\x80\xA8"
                           "b",
                           "10\xC2\xA0MB",
                           "  "};
    const char* ends[] = {"\n", "\r\n", "\r", "\xE2\x80\xA9"};
    File file;
    file.usual = "\n";
    if (rng() % 8 == 0) return file;  // empty
    if (rng() % 6 == 0) file.bytes += kBom;
    const int lines = 1 + static_cast<int>(rng() % 7);
    const int mix = static_cast<int>(rng() % 5);  // 0-3: mostly that end; 4: any
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < lines; ++i) {
        const std::string word = words[rng() % std::size(words)];
        file.bytes += word;
        for (QChar c : QString::fromStdString(word)) {
            file.doc.push_back({c.unicode(), true, utf8(c.unicode())});
        }
        const bool last = i + 1 == lines;
        if (last && rng() % 2 == 0) break;
        int e = mix < 4 && rng() % 4 != 0 ? mix : static_cast<int>(rng() % 4);
        if (e == 0 && !file.bytes.empty() && file.bytes.back() == '\r')
            e = 1;  // "\r" "\n" is one end, not two
        if (e < 3) ++counts[e];
        file.bytes += ends[e];
        file.doc.push_back({kBreak, true, ends[e]});
    }
    // The end used most; LF on a tie with it, then CRLF before CR.
    int best = 0;
    for (int e = 1; e < 3; ++e) {
        if (counts[e] > counts[best]) best = e;
    }
    file.usual = ends[best];
    return file;
}

QString shown(const Doc& doc) {
    QString text;
    for (const Char& ch : doc) text += QChar(ch.c);
    return text;
}

// The bytes this test expects for `doc`.
std::string expected_bytes(const File& file, const Doc& doc) {
    if (shown(doc) == shown(file.doc)) return file.bytes;
    std::string out;
    for (std::size_t i = 0; i < file.bytes.size() && file.bytes.compare(i, 3, kBom) == 0; i += 3)
        out += kBom;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const Char& ch = doc[i];
        const bool is_break = ch.c == kBreak || (!ch.read && ch.c == kLineBreak);
        std::string bytes = ch.read ? ch.bytes : is_break ? file.usual : utf8(ch.c);
        if (!ch.read && QChar::isHighSurrogate(ch.c) && i + 1 < doc.size()) {
            const QChar pair[] = {QChar(ch.c), QChar(doc[++i].c)};
            bytes = QString(pair, 2).toUtf8().toStdString();
        }
        // A lone CR then an LF would read back as one CRLF.
        if (is_break && bytes[0] == '\n' && !out.empty() && out.back() == '\r') bytes = "\r\n";
        out += bytes;
    }
    return out;
}

// The lines a file's bytes read back as, as the editor would show them.
QString read_back(const std::string& bytes) {
    std::string body = bytes;
    while (body.compare(0, 3, kBom) == 0) body.erase(0, 3);
    QString text = QString::fromUtf8(body.data(), static_cast<qsizetype>(body.size()));
    QString lines;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        const bool end = c == u'\r' || c == u'\n' || c == QChar(kBreak);
        lines += end ? QChar(kBreak) : c;
    }
    return lines;
}

class Sequence {
public:
    Sequence(EditorWidget& editor, std::mt19937& rng) : editor_(editor), rng_(rng) {}

    // `fill` false: the editor is left as it is, never filled (the file is
    // empty then).
    void start(const File& file, bool fill) {
        file_ = &file;
        if (fill) editor_.set_multiline_bytes(file.bytes);
        doc_ = file.doc;
        QGuiApplication::clipboard()->setText("c");
        clipboard_ = pasted("c");
        history_ = {{doc_, steps()}};
        at_ = 0;
    }

    // One random step; returns what it did, for the failure message.
    std::string step() {
        QTextEdit* edit = editor_.text_edit;
        const int length = static_cast<int>(doc_.size());
        QTextCursor cursor = edit->textCursor();
        int anchor = static_cast<int>(rng_() % (length + 1));
        int position = anchor;
        if (rng_() % 3 == 0) position = static_cast<int>(rng_() % (length + 1));
        // Keys never place the cursor inside a surrogate pair.
        const auto whole = [&](int at) {
            return at > 0 && QChar::isHighSurrogate(doc_[at - 1].c) ? at - 1 : at;
        };
        anchor = whole(anchor);
        position = whole(position);
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
        const int from = std::min(anchor, position);
        const int to = std::max(anchor, position);
        const std::string where = " @" + std::to_string(anchor) + "-" + std::to_string(position);

        switch (rng_() % 16) {
            case 0:
            case 1: {
                const char* texts[] = {"q", "a", " ", "ab", "\xC3\xA9"};
                const QString text = QString::fromUtf8(texts[rng_() % std::size(texts)]);
                for (QChar c : text) {
                    // Letters beyond ASCII come as a key with text only.
                    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c),
                                        Qt::NoModifier);
                }
                Doc typed;
                for (QChar c : text) typed.push_back({c.unicode(), false, {}});
                replace(from, to, typed);
                return "type " + text.toStdString() + where;
            }
            case 2:
                QTest::keyClick(edit, Qt::Key_Return);
                replace(from, to, {{kBreak, false, {}}});
                return "Enter" + where;
            case 3:
                QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
                replace(from, to, {{kLineBreak, false, {}}});
                return "Shift+Enter" + where;
            case 4:
                QTest::keyClick(edit, Qt::Key_Backspace);
                if (from != to) {
                    replace(from, to, {});
                } else if (from > 0) {
                    const bool pair = from > 1 && QChar::isLowSurrogate(doc_[from - 1].c);
                    replace(from - (pair ? 2 : 1), from, {});
                }
                return "Backspace" + where;
            case 5:
                QTest::keyClick(edit, Qt::Key_Delete);
                if (from != to) {
                    replace(from, to, {});
                } else if (from < length) {
                    const bool pair = QChar::isHighSurrogate(doc_[from].c);
                    replace(from, from + (pair ? 2 : 1), {});
                }
                return "Delete" + where;
            case 6: {
                const char* pieces[] = {"p", "\n", "\r\n", "\r", "x", "q ", "\xF0\x9F\x98\x80"};
                std::string text;
                const int count = 1 + static_cast<int>(rng_() % 4);
                for (int i = 0; i < count; ++i) text += pieces[rng_() % std::size(pieces)];
                QGuiApplication::clipboard()->setText(QString::fromStdString(text));
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
                clipboard_ = pasted(text);
                replace(from, to, clipboard_);
                return "paste " + escaped(text) + where;
            }
            case 10:
                return offer(from, to);
            case 11:
            case 12: {
                if (from == to) return "nothing to take" + where;
                const bool cut = rng_() % 2 == 0;
                QTest::keyClick(edit, cut ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
                clipboard_.assign(doc_.begin() + from, doc_.begin() + to);
                if (cut) replace(from, to, {});
                return (cut ? "cut" : "copy") + where;
            }
            case 13:
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
                replace(from, to, clipboard_);
                return "paste what was taken" + where;
            case 14: {
                if (from == to) return "nothing to move" + where;
                const int dest = whole(static_cast<int>(rng_() % (length + 1)));
                desktop_test::drop_selection(edit, dest);
                moved(from, to, dest);
                return "move to " + std::to_string(dest) + where;
            }
            case 7:
            case 8:
                return undo_or_redo(true);
            default:
                return undo_or_redo(false);
        }
    }

    void check(const std::string& what) {
        const std::string bytes = editor_.multiline_bytes();
        const QString document = editor_.text_edit->document()->toRawText();
        ASSERT_EQ(document, shown(doc_)) << what << ": the document is not what was typed";
        EXPECT_EQ(escaped(bytes), escaped(expected_bytes(*file_, doc_))) << what;
        // A typed Shift+Enter shows a break, and reads back as one, but
        // in a text typed back to the file's, which is the file itself.
        const bool typed_back = shown(doc_) == shown(file_->doc);
        QString lines;
        for (const Char& ch : doc_) {
            lines += QChar(!typed_back && !ch.read && ch.c == kLineBreak ? kBreak : ch.c);
        }
        EXPECT_EQ(read_back(bytes), lines) << what << ": reads back as other lines";
    }

    static std::string escaped(const std::string& bytes) {
        std::string out;
        for (unsigned char c : bytes) {
            if (c == '\r') {
                out += "\\r";
            } else if (c == '\n') {
                out += "\\n";
            } else if (c < 0x20 || c >= 0x80) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out += hex;
            } else {
                out += static_cast<char>(c);
            }
        }
        return out;
    }

private:
    // A paste whose first format is Markdown: its plain text when offered,
    // else its source; or HTML alone, its source.
    std::string offer(int from, int to) {
        const char* sources[] = {"| a |\n|---|\n", "![i](i.png)\r\nx", "<b>b</b>"};
        const std::string source = sources[rng_() % std::size(sources)];
        const int kind = static_cast<int>(rng_() % 3);
        auto* data = new QMimeData;
        std::string text = source;
        if (kind == 2) {
            data->setData("text/html", QByteArray::fromStdString(source));
        } else {
            data->setData("text/markdown", QByteArray::fromStdString(source));
            if (kind == 1) {
                text = "plain\n";
                data->setData("text/plain", QByteArray::fromStdString(text));
            }
        }
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keyClick(editor_.text_edit, Qt::Key_V, Qt::ControlModifier);
        clipboard_ = pasted(text);
        replace(from, to, clipboard_);
        return "offer " + std::to_string(kind) + " " + escaped(source) + " @" +
               std::to_string(from) + "-" + std::to_string(to);
    }

    // The moved characters keep what they were read from; a drop inside
    // the selection, or a move that shows the same text, changes nothing.
    void moved(int from, int to, int dest) {
        clipboard_.assign(doc_.begin() + from, doc_.begin() + to);
        history_.resize(at_ + 1);
        Doc after = doc_;
        after.erase(after.begin() + from, after.begin() + to);
        const int at = dest <= from ? dest : dest >= to ? dest - (to - from) : from;
        after.insert(after.begin() + at, clipboard_.begin(), clipboard_.end());
        if (shown(after) != shown(doc_)) doc_ = std::move(after);
        push(steps());
    }

    // A paste's text as the document takes it: each line end one break.
    static Doc pasted(const std::string& bytes) {
        const QString text = QString::fromStdString(bytes);
        Doc doc;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
            const bool end = text[i] == u'\r' || text[i] == u'\n';
            doc.push_back({end ? kBreak : text[i].unicode(), false, {}});
        }
        return doc;
    }

    int steps() const { return editor_.text_edit->document()->availableUndoSteps(); }

    int count_at(std::size_t i) const {
        const int steps = history_[i].steps;
        if (steps >= 0) return steps;
        return i > 0 ? count_at(i - 1) + 1 : 0;
    }

    void push(int steps) {
        history_.push_back({doc_, steps});
        ++at_;
    }

    void replace(int from, int to, const Doc& typed) {
        history_.resize(at_ + 1);
        // A selection replaced by the same text is no change: typed back.
        if (shown(Doc(doc_.begin() + from, doc_.begin() + to)) == shown(typed)) {
            push(steps());
            return;
        }
        doc_.erase(doc_.begin() + from, doc_.begin() + to);
        // The selection's removal may be an Undo step of its own.
        if (from != to && !typed.empty()) push(-1);
        doc_.insert(doc_.begin() + from, typed.begin(), typed.end());
        push(steps());
    }

    // Undo and Redo step through this test's own record to the state the
    // document's undo stack returned to, found by its count of steps (Qt
    // joins typing into one step, so a text alone can be ambiguous).
    std::string undo_or_redo(bool undo) {
        QTextEdit* edit = editor_.text_edit;
        const int before = steps();
        QTest::keyClick(edit, Qt::Key_Z,
                        undo ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        const int after = steps();
        const char* name = undo ? "Undo" : "Redo";
        if (after == before) return std::string(name) + " (nothing)";
        const QString now = edit->document()->toRawText();
        // Qt's steps are not always the ones recorded (an Enter may be two,
        // and Undo may take one of them back): the nearest state at or
        // below the count that shows this text. Two states can show one
        // text, so a state whose count is unknown counts one more than the
        // state before it.
        const auto fits = [&](std::size_t i) {
            return count_at(i) <= after && shown(history_[i].doc) == now;
        };
        std::optional<std::size_t> found;
        if (undo) {
            for (std::size_t i = at_ + 1; i-- > 0 && !found;) {
                if (fits(i)) found = i;
            }
        } else {
            for (std::size_t i = at_; i < history_.size(); ++i) {
                if (fits(i)) found = i;
            }
        }
        if (found && shown(history_[*found].doc) == now) {
            at_ = *found;
            doc_ = history_[at_].doc;
            return name;
        }
        std::string known;
        for (std::size_t i = 0; i < history_.size(); ++i) {
            known += (i == at_ ? "\n  * " : "\n    ") + std::to_string(history_[i].steps) + " " +
                     escaped(shown(history_[i].doc).toStdString());
        }
        ADD_FAILURE() << name << " went to a text never shown: " << after << " "
                      << escaped(now.toStdString()) << known;
        return "lost";
    }

    EditorWidget& editor_;
    std::mt19937& rng_;
    const File* file_ = nullptr;
    Doc doc_;
    struct State {
        Doc doc;
        int steps;  // the document's undo steps after it; -1 unknown
    };
    std::vector<State> history_;
    std::size_t at_ = 0;
    Doc clipboard_;  // what a paste puts in
};

// The seeds to run: TYPED_BYTES_SEED alone, else TYPED_BYTES_CASES as "N"
// (1 to N) or "A-B", else 1 to 300.
std::pair<int, int> seed_range() {
    if (const char* one = std::getenv("TYPED_BYTES_SEED"); one != nullptr && std::atoi(one) > 0) {
        return {std::atoi(one), std::atoi(one)};
    }
    const char* cases = std::getenv("TYPED_BYTES_CASES");
    if (cases == nullptr || *cases == '\0') return {1, 300};
    char* end = nullptr;
    const int count = static_cast<int>(std::strtol(cases, &end, 10));
    if (*end == '-') return {count, static_cast<int>(std::strtol(end + 1, nullptr, 10))};
    return {1, count};
}

TEST(TypedBytesSequences, EveryStepGivesTheBytesOfWhatWasTyped) {
    desktop_test::qt_app();
    EditorWidget editor;
    NodeStyle style;
    style.multiline = true;
    configure_editor(&editor, style, "", "", true);
    editor.resize(400, 300);
    std::optional<std::string> reported;
    editor.on_change = [&](const std::string& value) { reported = value; };
    const auto [first, last] = seed_range();
    for (int seed = first; seed <= last; ++seed) {
        std::mt19937 rng(static_cast<unsigned>(seed));
        const File file = random_file(rng);
        // An empty file, or an editor never filled at all.
        std::optional<EditorWidget> fresh;
        if (file.bytes.empty() && rng() % 2 == 0) {
            fresh.emplace();
            configure_editor(&*fresh, style, "", "", true);
            fresh->resize(400, 300);
            fresh->on_change = editor.on_change;
        }
        EditorWidget& used = fresh ? *fresh : editor;
        Sequence sequence(used, rng);
        sequence.start(file, !fresh);
        reported.reset();
        sequence.check("seed " + std::to_string(seed) + ": loading " +
                       Sequence::escaped(file.bytes));
        std::string steps = "file " + Sequence::escaped(file.bytes);
        const int count = 1 + static_cast<int>(rng() % 24);
        for (int i = 0; i < count; ++i) {
            steps += "; " + sequence.step();
            if (HasFailure()) {
                ADD_FAILURE() << "seed " << seed << ": " << steps;
                return;
            }
            sequence.check("seed " + std::to_string(seed) + ": " + steps);
            if (HasFailure()) return;
            // What the editor last told the application is what it shows.
            if (reported) {
                EXPECT_EQ(*reported, used.multiline_bytes()) << steps;
            }
        }
    }
}

}  // namespace
}  // namespace Ostrel
