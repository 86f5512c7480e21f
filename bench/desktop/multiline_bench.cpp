// A keystroke in a multi-line editor holding a large file: the key through
// the text edit, and the value the editor reports for it. Each iteration
// types a letter or erases it again, so the text keeps its length. The file
// is one of mixed line ends, as it is, after a paste of 2,500 lines at its
// top, and after every line was replaced.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <string>

#include "ext/ostrel/desktop/editor_widget.h"
#include "ext/ostrel/engine/node_style.h"

namespace {

QApplication& bench_qt() {
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "multiline-bench";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

// `lines` lines of prose, every third ending in CRLF, the others in LF.
std::string mixed_file(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += "Line " + std::to_string(i) + " of a long guide, with some words in it.";
        text += i % 3 == 0 ? "\r\n" : "\n";
    }
    return text;
}

void key_click(QWidget* target, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

enum class Before { Nothing, Paste, ReplaceAll };

void keystrokes(benchmark::State& state, int lines, Before before) {
    bench_qt();
    Ostrel::EditorWidget editor;
    Ostrel::NodeStyle style;
    style.multiline = true;
    style.wrap = true;
    Ostrel::configure_editor(&editor, style, "", "", true);
    editor.resize(800, 600);
    std::size_t reported = 0;
    editor.on_change = [&](const std::string& value) { reported += value.size(); };
    editor.follow_value(mixed_file(lines));
    QTextEdit* edit = editor.text_edit;
    QTextCursor cursor(edit->document());
    if (before == Before::Paste) {
        QString pasted;
        for (int i = 0; i < 2500; ++i) pasted += "Pasted line " + QString::number(i) + "\n";
        edit->setTextCursor(cursor);
        edit->insertPlainText(pasted);
    } else if (before == Before::ReplaceAll) {
        QString all;
        for (int i = 0; i < lines; ++i) all += "Replacement " + QString::number(i) + "\n";
        edit->selectAll();
        edit->insertPlainText(all);
    }
    cursor.movePosition(QTextCursor::End);
    edit->setTextCursor(cursor);
    bool erase = false;
    for (auto _ : state) {
        if (erase) {
            key_click(edit, Qt::Key_Backspace, QString());
        } else {
            key_click(edit, Qt::Key_A, QStringLiteral("a"));
        }
        erase = !erase;
    }
    benchmark::DoNotOptimize(reported);
}

void BM_MultilineKeystroke(benchmark::State& state) {
    keystrokes(state, static_cast<int>(state.range(0)), Before::Nothing);
}
BENCHMARK(BM_MultilineKeystroke)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MultilineKeystrokeAfterPaste(benchmark::State& state) {
    keystrokes(state, 100000, Before::Paste);
}
BENCHMARK(BM_MultilineKeystrokeAfterPaste)->Unit(benchmark::kMillisecond);

void BM_MultilineKeystrokeAllReplaced(benchmark::State& state) {
    keystrokes(state, 30000, Before::ReplaceAll);
}
BENCHMARK(BM_MultilineKeystrokeAllReplaced)->Unit(benchmark::kMillisecond);

}  // namespace
