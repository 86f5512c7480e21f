// What Save writes is the bytes the multi-line editor gives for its text:
// the bytes it was filled with, but where the user typed (written_bytes.h).
// The editor works them out on every keystroke and Save writes them as
// they are; the JSON view checks them as JSON on every keystroke. Texts of
// mixed line ends: one line typed in, runs of lines replaced, 2,500 lines
// pasted at the top of a large file, and every line replaced.

#include <benchmark/benchmark.h>

#include <QString>
#include <string>

#include "app/json_status.h"
#include "bench/mixed_file.h"
#include "ext/ostrel/desktop/read_text.h"
#include "ext/ostrel/desktop/text_pieces.h"
#include "ext/ostrel/desktop/written_bytes.h"

using namespace Ostrel;
using bench_text::mixed_file;

namespace {

// A document of `read` with lines [first, first + count) replaced by typed
// ones, as the editor's pieces and text.
struct Edited {
    TextPieces pieces;
    QString document;
};

Edited replaced_lines(const ReadText& read, int first, int count) {
    const qsizetype from = read.lines[first].shown_start;
    const ReadLine& last = read.lines[first + count - 1];
    const qsizetype to = last.shown_start + last.shown_length;
    QString typed;
    for (int i = 0; i < count; ++i) {
        if (i > 0) typed += QChar(0x2029);
        typed += "Typed line " + QString::number(first + i);
    }
    Edited edited{TextPieces(read.shown.size()), read.shown};
    edited.pieces.replace(from, to - from, typed.size());
    edited.document.replace(from, to - from, typed);
    return edited;
}

void BM_SaveOneTypedLine(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const ReadText read = read_text(mixed_file(lines));
    const Edited edited = replaced_lines(read, lines / 2, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(written_bytes(read, edited.pieces, edited.document));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * read.bytes.size()));
}
BENCHMARK(BM_SaveOneTypedLine)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SaveManyTypedLines(benchmark::State& state) {
    const int lines = 10000;
    const ReadText read = read_text(mixed_file(lines));
    const Edited edited = replaced_lines(read, lines / 2, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(written_bytes(read, edited.pieces, edited.document));
    }
}
BENCHMARK(BM_SaveManyTypedLines)->Arg(100)->Arg(500)->Arg(3000)->Unit(benchmark::kMillisecond);

// 2,500 lines pasted at the top of a 100,000-line file and a letter typed
// at its end: Save after a large paste.
void BM_SaveLargePaste(benchmark::State& state) {
    const ReadText read = read_text(mixed_file(100000));
    QString pasted;
    for (int i = 0; i < 2500; ++i) pasted += "Pasted line " + QString::number(i) + QChar(0x2029);
    TextPieces pieces(read.shown.size());
    pieces.replace(0, 0, pasted.size());
    pieces.replace(pieces.length(), 0, 1);
    const QString document = pasted + read.shown + "x";
    for (auto _ : state) benchmark::DoNotOptimize(written_bytes(read, pieces, document));
}
BENCHMARK(BM_SaveLargePaste)->Unit(benchmark::kMillisecond);

// Every line of a 30,000-line file replaced (select all, paste).
void BM_SaveAllReplaced(benchmark::State& state) {
    const int lines = 30000;
    const ReadText read = read_text(mixed_file(lines));
    QString document;
    for (int i = 0; i < lines; ++i) document += "Replacement " + QString::number(i) + QChar(0x2029);
    TextPieces pieces(read.shown.size());
    pieces.replace(0, read.shown.size(), document.size());
    for (auto _ : state) benchmark::DoNotOptimize(written_bytes(read, pieces, document));
}
BENCHMARK(BM_SaveAllReplaced)->Unit(benchmark::kMillisecond);

// A site of `projects` project entries in the JSON view, with one letter
// typed into its title: the bytes of that keystroke and their JSON check.
void BM_JsonViewKeystroke(benchmark::State& state) {
    std::string config = "{\r\n  \"format\": 1,\r\n  \"title\": \"Docs\",\r\n  \"projects\": [\r\n";
    for (int i = 0; i < state.range(0); ++i) {
        config += "    {\r\n      \"config\": \"./projects/p" + std::to_string(i) +
                  "/.scribenta-project\"\r\n    },\r\n";
    }
    config += "    {}\r\n  ]\r\n}\r\n";
    const ReadText read = read_text(config);
    const qsizetype at = read.shown.indexOf("Docs") + 4;
    TextPieces pieces(read.shown.size());
    pieces.replace(at, 0, 1);
    QString document = read.shown;
    document.insert(at, u'a');
    for (auto _ : state) {
        std::string status;
        benchmark::DoNotOptimize(
            Scribenta::check_json_text(written_bytes(read, pieces, document), status));
    }
}
BENCHMARK(BM_JsonViewKeystroke)->Arg(50)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
