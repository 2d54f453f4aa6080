// Types into the middle of a large note, saved on disk and kept by the recovery folder, while
// autosave and the recovery copy run on short delays. Each keystroke is due at a fixed time; its
// latency runs from then to the end of the edit, so time the main thread spends writing counts
// against every key that waited for it.
//
//   saving_bench [MEGABYTES] [KEYSTROKES] [INTERVAL_MS] [--snapshot-first]   defaults: 100 100 30
//
// --snapshot-first takes one snapshot of the text before typing, as the statistics do when shown:
// the first snapshot of a long text copies it into shared chunks once.
#include "document/NoteDocument.h"
#include "document/NoteTextStorage.h"
#include "platform/documents/DocumentInteraction.h"
#include "platform/documents/DocumentRecovery.h"
#include "support/ProseText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Nobody to ask: a benchmark never sees a question.
class Silent final : public DocumentInteraction {
public:
    ReviewAnswer reviewChanges(Document &, QWidget *) override { return ReviewAnswer::Cancel; }
    DiskChangeAnswer fileChangedOnDisk(Document &, QWidget *) override { return DiskChangeAnswer::Cancel; }
    bool confirmRevert(Document &, QWidget *) override { return false; }
    std::optional<QUrl> chooseSaveLocation(Document &, QWidget *) override { return std::nullopt; }
    void presentError(const Error &error, QWidget *) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(error.localizedDescription));
    }
    void presentErrors(const QList<Error> &errors, QWidget *parent) override {
        for (const Error &error : errors) presentError(error, parent);
    }
};

double percentile(std::vector<double> sorted, double p) {
    if (sorted.empty()) return 0;
    const auto index = std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5));
    return sorted[index];
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype megabytes = args.size() > 1 ? args[1].toLongLong() : 100;
    const int keystrokes = args.size() > 2 ? args[2].toInt() : 100;
    const int intervalMs = args.size() > 3 ? args[3].toInt() : 30;
    const bool snapshotFirst = args.contains(QStringLiteral("--snapshot-first"));

    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("note.txt"));
    {
        QFile file(path);
        const std::vector<const char *> words{"the", "quiet", "river", "carried",  "small",   "boats", "past",
                                              "old", "mills", "while", "children", "watched", "from",  "bridges"};
        if (!file.open(QIODevice::WriteOnly) || file.write(benchtext::makeProse(megabytes * 1'000'000, words, 7)) < 0)
            return 1;
    }

    Silent interaction;
    NoteDocument document;
    document.setInteraction(&interaction);
    const QUrl url = QUrl::fromLocalFile(path);
    Error error;
    if (!document.readFromUrl(url, &error)) return 1;
    document.setFileUrl(url);
    DocumentRecovery recovery(scratch.filePath(QStringLiteral("Recovery")), interaction);
    recovery.setWriteDelay(200);
    recovery.track(&document);
    Document::setAutosaveDelay(300);

    int saves = 0;
    int copies = 0;
    QObject::connect(&document, &Document::didSave, [&] { ++saves; });
    QObject::connect(&recovery, &DocumentRecovery::didWrite, [&] { ++copies; });

    NoteTextStorage &storage = *document.textStorage();
    if (snapshotFirst) (void)storage.snapshot();
    const qsizetype middle = storage.length() / 2;
    std::vector<double> latencies;
    QElapsedTimer clock;
    clock.start();
    QTimer keys;
    keys.setTimerType(Qt::PreciseTimer);
    keys.setInterval(1);
    QObject::connect(&keys, &QTimer::timeout, [&] {
        const int next = int(latencies.size());
        const double due = double(next) * intervalMs;
        if (double(clock.nsecsElapsed()) / 1e6 < due) return;
        document.replaceText(TextRange{middle + next, 0}, AttributedString(QStringLiteral("x")),
                             QStringLiteral("Typing"));
        latencies.push_back(double(clock.nsecsElapsed()) / 1e6 - due);
        if (int(latencies.size()) == keystrokes) app.quit();
    });
    keys.start();
    app.exec();
    keys.stop();
    const int savesWhileTyping = saves;
    const int copiesWhileTyping = copies;

    QElapsedTimer finish;
    finish.start();
    document.autosave();
    recovery.writeNow();
    const double finishMs = double(finish.nsecsElapsed()) / 1e6;

    std::vector<double> sorted = latencies;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%lld MB note, %d keystrokes every %d ms, autosave after 300 ms, recovery copy after 200 ms\n",
                static_cast<long long>(megabytes), keystrokes, intervalMs);
    std::printf("key latency ms: median %.2f  p90 %.2f  p99 %.2f  max %.2f\n", percentile(sorted, 0.5),
                percentile(sorted, 0.9), percentile(sorted, 0.99), sorted.empty() ? 0 : sorted.back());
    std::printf("autosaves during typing: %d, recovery writes: %d; final save and copy: %.0f ms\n", savesWhileTyping,
                copiesWhileTyping, finishMs);
    return 0;
}
