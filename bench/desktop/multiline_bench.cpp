// A keystroke in a multi-line editor holding a large file: the key through
// the text edit, and the value the editor reports for it. Each iteration
// types a letter or erases it again, so the text keeps its length. The file
// is one of mixed line ends, as it is, after a paste of 2,500 lines at its
// top, after every line was replaced, and after many separate edits (each
// its own undo step), with the memory those edits left held ("held_MB":
// the heap in use after them less before them, Qt's own undo steps
// included), and an Undo after them.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <string>

#include "bench/mixed_file.h"
#include "bench/qt_app.h"
#include "ext/ostrel/desktop/editor_widget.h"
#include "ext/ostrel/engine/node_style.h"

namespace {

enum class Before { Nothing, Paste, ReplaceAll, SeparateEdits };

double heap_mb() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// A wrapping multi-line editor holding `lines` lines of mixed ends, adding
// the size of every value it reports to `reported`.
void fill_editor(Ostrel::EditorWidget& editor, int lines, std::size_t& reported) {
    Ostrel::NodeStyle style;
    style.multiline = true;
    style.wrap = true;
    Ostrel::configure_editor(&editor, style, "", "", true);
    editor.resize(800, 600);
    editor.on_change = [&reported](const std::string& value) { reported += value.size(); };
    editor.follow_value(bench_text::mixed_file(lines));
}

// `count` letters, each typed at the start of another line, far from the
// last, so that each is an undo step of its own.
void separate_edits(QTextEdit* edit, int lines, int count) {
    QTextDocument* document = edit->document();
    for (int i = 0; i < count; ++i) {
        const int line = static_cast<int>((static_cast<long long>(i) * 7919) % lines);
        QTextCursor cursor(document->findBlockByNumber(line));
        edit->setTextCursor(cursor);
        bench_qt::key_click(edit, Qt::Key_E, QStringLiteral("e"));
    }
}

void keystrokes(benchmark::State& state, int lines, Before before, int edits = 0) {
    bench_qt::offscreen_app();
    Ostrel::EditorWidget editor;
    std::size_t reported = 0;
    fill_editor(editor, lines, reported);
    QTextEdit* edit = editor.text_edit;
    QTextCursor cursor(edit->document());
    if (before == Before::Paste) {
        QString pasted;
        for (int i = 0; i < 2500; ++i) pasted += "Pasted line " + QString::number(i) + "\n";
        edit->setTextCursor(cursor);
        edit->insertPlainText(pasted);
    } else if (before == Before::SeparateEdits) {
        const double start = heap_mb();
        separate_edits(edit, lines, edits);
        state.counters["held_MB"] = heap_mb() - start;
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

void BM_MultilineKeystrokeAfterSeparateEdits(benchmark::State& state) {
    keystrokes(state, 30000, Before::SeparateEdits, static_cast<int>(state.range(0)));
}
// The edits are made once per run, not once per estimate of the iterations.
BENCHMARK(BM_MultilineKeystrokeAfterSeparateEdits)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// Undo of the last of many separate edits, then Redo of it.
void BM_MultilineUndoAfterSeparateEdits(benchmark::State& state) {
    bench_qt::offscreen_app();
    Ostrel::EditorWidget editor;
    std::size_t reported = 0;
    fill_editor(editor, 30000, reported);
    separate_edits(editor.text_edit, 30000, static_cast<int>(state.range(0)));
    QTextDocument* document = editor.text_edit->document();
    for (auto _ : state) {
        document->undo();
        document->redo();
    }
    benchmark::DoNotOptimize(reported);
}
BENCHMARK(BM_MultilineUndoAfterSeparateEdits)
    ->Arg(1000)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

}  // namespace
