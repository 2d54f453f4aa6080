// Text storage costs on a 100 MB ASCII note (2 M lines): load, keystrokes, line lookups, snapshots.
#include "platform/text/core/LineBreaks.h"
#include "platform/text/core/TextStorage.h"
#include "support/ResidentMemory.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

constexpr qsizetype kNoteLength = 100'000'000;

// Lines of 20 to 79 characters ending in LF, with a CR LF every 16th line. spare: extra capacity,
// as a decoder that reserves room leaves it.
QString makeNote(qsizetype length, qsizetype spare = 0) {
    QString text;
    text.reserve(length + spare);
    text.resize(length);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    std::mt19937 rng(7);
    qsizetype at = 0;
    for (int line = 0; at < length; ++line) {
        const qsizetype lineLength = 20 + qsizetype(rng() % 60);
        for (qsizetype i = 0; i < lineLength && at < length; ++i, ++at) out[at] = char16_t(u'a' + (at + line) % 26);
        if (line % 16 == 15 && at < length) out[at++] = u'\r';
        if (at < length) out[at++] = u'\n';
    }
    return text;
}

// One loaded note shared by the editing benchmarks; each leaves the text as it found it.
TextStorage &sharedNote() {
    static std::unique_ptr<TextStorage> storage = [] {
        auto s = std::make_unique<TextStorage>();
        s->replaceCharacters({0, 0}, makeNote(kNoteLength));
        return s;
    }();
    return *storage;
}

void BM_LoadTakingOverTheString(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        QString text = makeNote(kNoteLength);
        auto storage = std::make_unique<TextStorage>();
        state.ResumeTiming();
        storage->replaceCharacters({0, 0}, text);
        state.PauseTiming();
        text = QString();
        state.counters["lines"] = double(storage->lineCount());
        // The whole process, the storage being the only large thing in it.
        state.counters["rss_MB"] = benchmemory::residentBytes() / 1e6;
        storage.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadTakingOverTheString)->Unit(benchmark::kMillisecond)->Iterations(3);

// The line-start scan alone, the part of a load that reads every character.
void BM_ScanLineStarts(benchmark::State &state) {
    const QString text = makeNote(kNoteLength);
    std::vector<qsizetype> starts;
    for (auto _ : state) {
        starts.clear();
        LineBreaks::appendLineStarts(text, 0, 0, starts);
        benchmark::DoNotOptimize(starts.data());
    }
    state.SetBytesProcessed(state.iterations() * kNoteLength * 2);
}
BENCHMARK(BM_ScanLineStarts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadCopyingAView(benchmark::State &state) {
    const QString text = makeNote(kNoteLength);
    for (auto _ : state) {
        auto storage = std::make_unique<TextStorage>();
        storage->replaceCharacters({0, 0}, QStringView(text));
        benchmark::DoNotOptimize(storage->lineCount());
        state.PauseTiming();
        storage.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadCopyingAView)->Unit(benchmark::kMillisecond)->Iterations(3);

// The gap starts at the end after a load; the first edit in the middle moves half the text,
// after growing the buffer (range(0) == 0) or using the capacity the string came with.
void BM_FirstEditInTheMiddleAfterLoad(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto storage = std::make_unique<TextStorage>();
        storage->replaceCharacters({0, 0}, makeNote(kNoteLength, state.range(0)));
        state.ResumeTiming();
        storage->replaceCharacters({kNoteLength / 2, 0}, u"x");
        state.PauseTiming();
        storage.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstEditInTheMiddleAfterLoad)->Arg(0)->Arg(kNoteLength / 8)->Unit(benchmark::kMillisecond)->Iterations(3);

// Typing and deleting one character in the middle: each iteration is two edits.
void BM_KeystrokeInTheMiddle(benchmark::State &state) {
    TextStorage &storage = sharedNote();
    const qsizetype middle = storage.length() / 2;
    storage.replaceCharacters({middle, 0}, u"x");
    storage.replaceCharacters({middle, 1}, u"");
    for (auto _ : state) {
        storage.replaceCharacters({middle, 0}, u"x");
        storage.replaceCharacters({middle, 1}, u"");
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KeystrokeInTheMiddle);

// Return typed in the middle and taken back: adds and removes a line start.
void BM_LineBreakInTheMiddle(benchmark::State &state) {
    TextStorage &storage = sharedNote();
    const qsizetype middle = storage.length() / 2;
    for (auto _ : state) {
        storage.replaceCharacters({middle, 0}, u"\n");
        storage.replaceCharacters({middle, 1}, u"");
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_LineBreakInTheMiddle);

// Typing through the middle, one character after the other, in a session per keystroke.
void BM_TypingAWordInTheMiddle(benchmark::State &state) {
    TextStorage &storage = sharedNote();
    const qsizetype middle = storage.length() / 2;
    for (auto _ : state) {
        for (qsizetype i = 0; i < 8; ++i) {
            storage.beginEditing();
            storage.replaceCharacters({middle + i, 0}, u"w");
            storage.endEditing();
        }
        state.PauseTiming();
        storage.replaceCharacters({middle, 8}, u"");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_TypingAWordInTheMiddle);

// The worst case of a gap buffer: edits alternating between two places range(0) apart.
void BM_EditsAlternatingFarApart(benchmark::State &state) {
    TextStorage &storage = sharedNote();
    const qsizetype distance = state.range(0);
    const qsizetype first = storage.length() / 4;
    bool atFirst = true;
    for (auto _ : state) {
        const qsizetype at = atFirst ? first : first + distance;
        storage.replaceCharacters({at, 0}, u"x");
        storage.replaceCharacters({at, 1}, u"");
        atFirst = !atFirst;
    }
}
BENCHMARK(BM_EditsAlternatingFarApart)->Arg(1'000)->Arg(1'000'000)->Arg(50'000'000)->Unit(benchmark::kMicrosecond);

void BM_LineForOffset(benchmark::State &state) {
    TextStorage &storage = sharedNote();
    std::mt19937 rng(3);
    std::uniform_int_distribution<qsizetype> offsets(0, storage.length());
    for (auto _ : state) benchmark::DoNotOptimize(storage.lineForOffset(offsets(rng)));
}
BENCHMARK(BM_LineForOffset);

// A lookup right after an edit far above, which leaves a step pending over most lines.
void BM_LineForOffsetAfterEdit(benchmark::State &state) {
    TextStorage &storage = sharedNote();
    std::mt19937 rng(4);
    std::uniform_int_distribution<qsizetype> offsets(0, storage.length());
    for (auto _ : state) {
        storage.replaceCharacters({1000, 0}, u"x");
        benchmark::DoNotOptimize(storage.lineForOffset(offsets(rng)));
        storage.replaceCharacters({1000, 1}, u"");
    }
}
BENCHMARK(BM_LineForOffsetAfterEdit);

// The whole text as a string after an edit (what saving and counting read). Once warm, the
// memory of the previous, released snapshot is filled again; range(0) == 1 holds every snapshot
// so each one needs fresh memory.
void BM_StringAfterEdit(benchmark::State &state) {
    TextStorage &storage = sharedNote();
    const qsizetype middle = storage.length() / 2;
    const bool hold = state.range(0) == 1;
    QString held;
    storage.replaceCharacters({middle, 0}, u"x");
    benchmark::DoNotOptimize(storage.string());
    storage.replaceCharacters({middle, 1}, u"");
    for (auto _ : state) {
        storage.replaceCharacters({middle, 0}, u"x");
        // Assigned after the new snapshot is made, so a held one is still referenced then.
        QString snapshot = storage.string();
        benchmark::DoNotOptimize(snapshot.constData());
        storage.replaceCharacters({middle, 1}, u"");
        state.PauseTiming();
        if (hold) held = std::move(snapshot);
        snapshot = QString();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StringAfterEdit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// What a background count takes: a snapshot after each keystroke, the previous one still held
// (as by a count still running). The first call, outside the loop, builds the chunks.
void BM_SnapshotAfterEdit(benchmark::State &state) {
    TextStorage &storage = sharedNote();
    const qsizetype middle = storage.length() / 2;
    TextSnapshot held = storage.snapshot();
    for (auto _ : state) {
        storage.replaceCharacters({middle, 0}, u"x");
        TextSnapshot snapshot = storage.snapshot();
        benchmark::DoNotOptimize(snapshot.length());
        storage.replaceCharacters({middle, 1}, u"");
        held = std::move(snapshot);
    }
    state.counters["pieces"] = double(held.pieces().size());
}
BENCHMARK(BM_SnapshotAfterEdit)->Unit(benchmark::kMicrosecond);

// A keystroke once the chunks exist and a snapshot holds the touched chunk: the edit remakes it.
void BM_KeystrokeWithSnapshotHeld(benchmark::State &state) {
    TextStorage &storage = sharedNote();
    const qsizetype middle = storage.length() / 2;
    TextSnapshot held = storage.snapshot();
    for (auto _ : state) {
        storage.replaceCharacters({middle, 0}, u"x");
        storage.replaceCharacters({middle, 1}, u"");
        state.PauseTiming();
        held = storage.snapshot();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KeystrokeWithSnapshotHeld)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
