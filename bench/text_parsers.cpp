// Parsers that read text from outside on the main thread or at start-up, on their worst inputs: label markup
// made of unclosed "<" and the pathological sheet (4,000 columns over 4,000 near-empty rows, about 50 KB).
// Both must take time in proportion to the text.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/ui/RichText.h"
#include "frame/sheets/CSVLoader.h"

namespace {

void BM_RichTextUnclosedOpeners(benchmark::State& state) {
    const std::string markup(static_cast<std::size_t>(state.range(0)), '<');
    for (auto _ : state) benchmark::DoNotOptimize(engine::RichText::Parse(markup, engine::TextStyle{}));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RichTextUnclosedOpeners)->Arg(64 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

void BM_RichTextOrdinaryLabel(benchmark::State& state) {
    std::string markup;
    while (markup.size() < static_cast<std::size_t>(state.range(0)))
        markup += "<b>Win</b> <color=#ff677a>{0}</color> &lt;coins&gt; <sprite=3> x < y\n";
    for (auto _ : state) benchmark::DoNotOptimize(engine::RichText::Parse(markup, engine::TextStyle{}));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RichTextOrdinaryLabel)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

std::string WideSparseSheet(std::size_t columns, std::size_t rows) {
    const std::string field(CSVLoader::EntrySeparator);
    const std::string line(CSVLoader::LineSeparator);
    std::string text;
    for (std::size_t j = 0; j < columns; ++j) text += (j ? field : "") + "c" + std::to_string(j);
    text += line;
    for (std::size_t i = 0; i < rows; ++i) text += "x" + field + line;
    return text;
}

// Refused at its header now; given every row a cell per column before.
void BM_SheetLoadWideSparse(benchmark::State& state) {
    const std::string text = WideSparseSheet(4000, 4000);
    state.counters["bytes"] = static_cast<double>(text.size());
    for (auto _ : state) benchmark::DoNotOptimize(CSVLoader::LoadFromBinary(text));
}
BENCHMARK(BM_SheetLoadWideSparse)->Unit(benchmark::kMillisecond);

// The widest sheet still loaded: the column limit over 4,000 one-cell rows.
void BM_SheetLoadWidestAllowed(benchmark::State& state) {
    const std::string text = WideSparseSheet(CSVLoader::MaxColumns, 4000);
    for (auto _ : state) benchmark::DoNotOptimize(CSVLoader::LoadFromBinary(text));
}
BENCHMARK(BM_SheetLoadWidestAllowed)->Unit(benchmark::kMillisecond);

}  // namespace
