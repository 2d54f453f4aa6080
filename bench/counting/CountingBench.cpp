// Counting throughput in memory (UTF-16, no file reading or decoding): each metric alone and all
// three, against the plain ICU computation the tests compare with.
#include "statistics/StatisticsCounter.h"
#include "unit/statistics/CountingTexts.h"
#include "unit/statistics/PlainIcuStatistics.h"

#include <benchmark/benchmark.h>

namespace {

constexpr size_t textLength = 8'000'000; // UTF-16 code units

// Builds each kind's text on first request and keeps it until the process ends, so the benchmarks
// of one kind share the same units. Map nodes stay put on insertion, so references handed out
// earlier remain valid when another kind is added.
const std::u16string &text(countingtexts::Kind kind) {
    static std::map<countingtexts::Kind, std::u16string> texts;
    auto found = texts.find(kind);
    if (found == texts.end()) found = texts.emplace(kind, countingtexts::generate(kind, 1, textLength)).first;
    return found->second;
}

// Fetching the text before the loop keeps its generation out of the timing. The view passes the
// units without copying them.
void fast(benchmark::State &state, countingtexts::Kind kind, int metrics) {
    const std::u16string &units = text(kind);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            countStatistics(QStringView(units.data(), qsizetype(units.size())), StatisticsMetrics::fromInt(metrics)));
    // Uses the text's real size: 10 iterations over 8,000,000 units count as 80,000,000 items.
    state.SetItemsProcessed(state.iterations() * int64_t(units.size()));
}

// Takes the same text and metric bits as fast, so rows with the same capture name compare
// directly.
void plain(benchmark::State &state, countingtexts::Kind kind, int metrics) {
    const std::u16string &units = text(kind);
    for (auto _ : state) benchmark::DoNotOptimize(plainicu::count(units, StatisticsMetrics::fromInt(metrics)));
    state.SetItemsProcessed(state.iterations() * int64_t(units.size()));
}

using countingtexts::Kind;
// Items per second are UTF-16 code units per second.
BENCHMARK_CAPTURE(fast, prose_all, Kind::AsciiProse, 7)->Unit(benchmark::kMillisecond);
// The last argument is a bit set: 1 words, 2 characters, 4 lines, so 7 asks for all three.
BENCHMARK_CAPTURE(fast, prose_words, Kind::AsciiProse, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fast, prose_characters, Kind::AsciiProse, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fast, prose_lines, Kind::AsciiProse, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plain, prose_all, Kind::AsciiProse, 7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fast, mixed_all, Kind::MixedScripts, 7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fast, mixed_words, Kind::MixedScripts, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fast, mixed_characters, Kind::MixedScripts, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fast, mixed_lines, Kind::MixedScripts, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plain, mixed_all, Kind::MixedScripts, 7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fast, cjk_all, Kind::Cjk, 7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plain, cjk_all, Kind::Cjk, 7)->Unit(benchmark::kMillisecond);

} // namespace

// Texts are built lazily, so --benchmark_filter=cjk generates only that kind.
BENCHMARK_MAIN();
