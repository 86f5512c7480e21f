// Save in a file editor merges the editor's text into the bytes that were
// read (text_merge.h); the JSON view does the same on every keystroke to
// judge the text as Save would write it. Texts of mixed line ends, with one
// line typed in, and with a run of lines replaced (more than the exact
// search takes, so the merge falls back at its cap).

#include <benchmark/benchmark.h>

#include <string>

#include "app/json_status.h"
#include "app/text_lines.h"
#include "app/text_merge.h"

using namespace Scribenta;

namespace {

// `lines` lines of prose, every third ending in CRLF, the others in LF.
std::string mixed_file(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += "Line " + std::to_string(i) + " of a long guide, with some words in it.";
        text += i % 3 == 0 ? "\r\n" : "\n";
    }
    return text;
}

// The editor's text for `file` with `changed` lines from the middle on
// replaced by typed ones.
std::string typed_into(const std::string& file, int lines, int changed) {
    std::string edited;
    const std::string shown = editor_text(file);
    std::size_t start = 0;
    for (int i = 0; i < lines; ++i) {
        const std::size_t end = shown.find('\n', start);
        const bool typed = i >= lines / 2 && i < lines / 2 + changed;
        edited += typed ? "Typed line " + std::to_string(i) : shown.substr(start, end - start);
        edited += '\n';
        start = end + 1;
    }
    return edited;
}

void BM_SaveOneTypedLine(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const std::string file = mixed_file(lines);
    const std::string edited = typed_into(file, lines, 1);
    for (auto _ : state) benchmark::DoNotOptimize(merged_text(file, edited));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_SaveOneTypedLine)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SaveManyTypedLines(benchmark::State& state) {
    const int lines = 10000;
    const int changed = static_cast<int>(state.range(0));
    const std::string file = mixed_file(lines);
    const std::string edited = typed_into(file, lines, changed);
    for (auto _ : state) benchmark::DoNotOptimize(merged_text(file, edited));
}
BENCHMARK(BM_SaveManyTypedLines)->Arg(100)->Arg(500)->Arg(3000)->Unit(benchmark::kMillisecond);

// A site of `projects` project entries, as the JSON view shows it, with one
// letter typed into a title: the status check of that keystroke.
void BM_JsonViewKeystroke(benchmark::State& state) {
    std::string config = "{\r\n  \"format\": 1,\r\n  \"title\": \"Docs\",\r\n  \"projects\": [\r\n";
    for (int i = 0; i < state.range(0); ++i) {
        config += "    {\r\n      \"config\": \"./projects/p" + std::to_string(i) +
                  "/.scribenta-project\"\r\n    },\r\n";
    }
    config += "    {}\r\n  ]\r\n}\r\n";
    std::string edited = editor_text(config);
    edited.replace(edited.find("Docs"), 4, "Docsa");
    for (auto _ : state) {
        std::string status;
        benchmark::DoNotOptimize(check_json_text(merged_text(config, edited), status));
    }
}
BENCHMARK(BM_JsonViewKeystroke)->Arg(50)->Arg(1000)->Unit(benchmark::kMicrosecond);

// 2,500 lines pasted at the top of a 100,000-line file and a letter typed
// at its end: Save after a large paste.
void BM_SaveLargePaste(benchmark::State& state) {
    const int lines = 100000;
    const std::string file = mixed_file(lines);
    std::string edited;
    for (int i = 0; i < 2500; ++i) edited += "Pasted line " + std::to_string(i) + "\n";
    edited += editor_text(file) + "x";
    for (auto _ : state) benchmark::DoNotOptimize(merged_text(file, edited));
}
BENCHMARK(BM_SaveLargePaste)->Unit(benchmark::kMillisecond);

// Every line of a 30,000-line file replaced (select all, paste).
void BM_SaveAllReplaced(benchmark::State& state) {
    const int lines = 30000;
    const std::string file = mixed_file(lines);
    std::string edited;
    for (int i = 0; i < lines; ++i) edited += "Replacement " + std::to_string(i) + "\n";
    for (auto _ : state) benchmark::DoNotOptimize(merged_text(file, edited));
}
BENCHMARK(BM_SaveAllReplaced)->Unit(benchmark::kMillisecond);

}  // namespace
