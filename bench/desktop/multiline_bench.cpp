// A keystroke in a multi-line editor holding a large file: the key through
// the text edit, and the value the editor reports for it. Each iteration
// types a letter or erases it again, so the text keeps its length. The file
// is one of mixed line ends, as it is, after a paste of 2,500 lines at its
// top, and after every line was replaced.

#include <benchmark/benchmark.h>

#include <QTextCursor>
#include <QTextEdit>
#include <string>

#include "bench/mixed_file.h"
#include "bench/qt_app.h"
#include "ext/ostrel/desktop/editor_widget.h"
#include "ext/ostrel/engine/node_style.h"

namespace {

enum class Before { Nothing, Paste, ReplaceAll };

void keystrokes(benchmark::State& state, int lines, Before before) {
    bench_qt::offscreen_app();
    Ostrel::EditorWidget editor;
    Ostrel::NodeStyle style;
    style.multiline = true;
    style.wrap = true;
    Ostrel::configure_editor(&editor, style, "", "", true);
    editor.resize(800, 600);
    std::size_t reported = 0;
    editor.on_change = [&](const std::string& value) { reported += value.size(); };
    editor.follow_value(bench_text::mixed_file(lines));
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
        bench_qt::type_or_erase(edit, erase);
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
