// Note document costs: opening and saving a 100 MB note, line clean-up over a million lines.
#include "document/LineRemoval.h"
#include "document/NoteDocument.h"
#include "document/NoteTextStorage.h"
#include "platform/core/UndoManager.h"
#include "support/ResidentMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

constexpr qsizetype kFileBytes = 100'000'000;
constexpr int kCleanupLines = 1'000'000;

// Lines of 20 to 79 characters ending in LF, CR LF every 16th line and CR every 29th. With
// mixed set, about one character in eight is é, €, or an emoji outside the BMP.
QByteArray makeUtf8Note(qsizetype bytes, bool mixed) {
    QByteArray out;
    out.reserve(bytes + 8);
    std::mt19937 rng(11);
    for (int line = 0; out.size() < bytes; ++line) {
        const int length = 20 + int(rng() % 60);
        for (int i = 0; i < length; ++i) {
            const unsigned pick = rng() % 64;
            if (mixed && pick < 3)
                out += "\xC3\xA9";
            else if (mixed && pick < 6)
                out += "\xE2\x82\xAC";
            else if (mixed && pick < 8)
                out += "\xF0\x9F\x98\x80";
            else
                out += char('a' + (pick % 26));
        }
        if (line % 16 == 15)
            out += "\r\n";
        else if (line % 29 == 28)
            out += '\r';
        else
            out += '\n';
    }
    return out;
}

// A million lines: a tenth blank, the rest drawn from half a million distinct lines.
QString makeCleanupNote() {
    QString text;
    std::mt19937 rng(5);
    for (int line = 0; line < kCleanupLines; ++line) {
        if (rng() % 10 == 0)
            text += line % 3 ? QStringLiteral("   ") : QString();
        else
            text += QStringLiteral("line number %1 of the note").arg(rng() % 500'000);
        text += line % 16 == 15 ? QStringLiteral("\r\n") : QStringLiteral("\n");
    }
    return text;
}

const QTemporaryDir &scratch() {
    static QTemporaryDir dir;
    return dir;
}

QString noteFile(bool mixed) {
    const QString path = scratch().filePath(mixed ? QStringLiteral("mixed.txt") : QStringLiteral("ascii.txt"));
    if (!QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(makeUtf8Note(kFileBytes, mixed)) < 0) std::abort();
    }
    return path;
}

// Reading the file, strict decoding and loading into the storage, as opening a note does.
void BM_OpenNote(benchmark::State &state) {
    const bool mixed = state.range(0) != 0;
    const QUrl url = QUrl::fromLocalFile(noteFile(mixed));
    for (auto _ : state) {
        auto document = std::make_unique<NoteDocument>();
        Error error;
        if (!document->readFromUrl(url, &error)) state.SkipWithError("read failed");
        state.PauseTiming();
        state.counters["rss_MB"] = benchmemory::residentBytes() / 1e6;
        state.counters["utf16_units"] = double(document->textStorage()->length());
        document.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_OpenNote)->ArgName("mixed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Encoding and the atomic write of the whole note, as saving does.
void BM_SaveNote(benchmark::State &state) {
    const bool mixed = state.range(0) != 0;
    NoteDocument document;
    if (!document.readFromUrl(QUrl::fromLocalFile(noteFile(mixed)), nullptr)) std::abort();
    const QUrl target = QUrl::fromLocalFile(scratch().filePath(QStringLiteral("saved.txt")));
    for (auto _ : state) {
        Error error;
        if (!document.writeToUrl(target, &error)) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_SaveNote)->ArgName("mixed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Finding the lines alone: the scan, blank tests and duplicate keys.
void BM_FindLinesToRemove(benchmark::State &state) {
    const auto kind = LineCleanupKind(state.range(0));
    const QString text = makeCleanupNote();
    qsizetype removed = 0;
    for (auto _ : state) removed = LineRemoval::rangesToRemove(text, kind, {}).size();
    state.counters["ranges"] = double(removed);
    state.SetItemsProcessed(state.iterations() * kCleanupLines);
}
BENCHMARK(BM_FindLinesToRemove)
    ->ArgName("duplicates")
    ->Arg(int(LineCleanupKind::emptyLines))
    ->Arg(int(LineCleanupKind::duplicateLines))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The whole command on a note: finding, keeping the removed text for undo, removing range by
// range; then the undo that puts every line back.
void BM_RemoveLinesAndUndo(benchmark::State &state) {
    const auto kind = LineCleanupKind(state.range(0));
    const QByteArray file = makeCleanupNote().toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        NoteDocument document;
        if (!document.readFromData(file, {}, nullptr)) std::abort();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const qsizetype ranges = document.removeLines(kind, {}).size();
        const auto removedAt = std::chrono::steady_clock::now();
        document.undoManager()->undo();
        const auto undoneAt = std::chrono::steady_clock::now();
        state.PauseTiming();
        state.counters["ranges"] = double(ranges);
        state.counters["remove_ms"] = std::chrono::duration<double, std::milli>(removedAt - start).count();
        state.counters["undo_ms"] = std::chrono::duration<double, std::milli>(undoneAt - removedAt).count();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemoveLinesAndUndo)
    ->ArgName("duplicates")
    ->Arg(int(LineCleanupKind::emptyLines))
    ->Arg(int(LineCleanupKind::duplicateLines))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
