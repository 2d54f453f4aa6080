// Auto Paste on a real note editor:
//   autopaste_bench latency [COPIES]          another process copies; time until the text is in
//                                             the note's storage (needs an X display)
//   autopaste_bench idle [SECONDS]            CPU of this process with Auto Paste off, with an empty
//                                             timer as often as its poll, then on, nothing copied
//                                             (needs an X display)
//   autopaste_bench append [NOTE_MB] [TEXT_MB] main-thread time to capture TEXT_MB into a note of
//                                             NOTE_MB, as one undoable step
//   autopaste_bench owner TEXT                the copying process the latency run starts
// Defaults: 40 copies, 60 s, 100 MB and 10 MB.
#include "autopaste/AutoPasteCoordinator.h"
#include "autopaste/AutoPasteTarget.h"
#include "document/NoteDocument.h"
#include "document/NoteTextStorage.h"
#include "editor/NoteEditorViewController.h"
#include "platform/core/Error.h"
#include "platform/core/Localization.h"
#include "platform/core/SystemPasteboard.h"
#include "platform/core/UndoManager.h"
#include "platform/core/UserDefaults.h"
#include "preferences/AppearancePreferences.h"
#include "preferences/AutoPastePreferences.h"
#include "preferences/DocumentStatisticsPreferences.h"
#include "preferences/EditorFontPreferences.h"
#include "support/ProseText.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <numeric>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

// CLOCK_MONOTONIC is one clock for every process on the machine, so the copier's stamp and the
// capture's can be subtracted.
qint64 monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

// Checks every 2 ms: the latencies measured are tens of milliseconds.
bool waitFor(const std::function<bool()> &condition, int timeoutMs) {
    return benchwait::waitFor(condition, timeoutMs, 2, Qt::PreciseTimer);
}

// Only the application's own timers and events wake the thread meanwhile.
void runEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

QByteArray makeText(qsizetype bytes, quint32 seed) {
    return benchtext::makeProse(bytes, {"note",  "text", "quill", "line",  "paper",  "ink",    "margin",
                                        "word",  "a",    "the",   "of",    "copied", "pasted", "kept",
                                        "draft", "café", "naïve", "don't", "3.14",   "e-mail"},
                                seed);
}

// Records how long each outermost event delivery keeps the main thread.
class TimedApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override {
        if (m_depth > 0 || !recording) {
            ++m_depth;
            const bool handled = QApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        QElapsedTimer timer;
        timer.start();
        ++m_depth;
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        eventMilliseconds.push_back(double(timer.nsecsElapsed()) / 1e6);
        return handled;
    }

    bool recording = false;
    std::vector<double> eventMilliseconds;

private:
    int m_depth = 0;
};

// The note window's part in Auto Paste: hands captures to the editor, and notes when each landed.
class BenchTarget final : public QObject, public AutoPasteTarget {
public:
    explicit BenchTarget(NoteEditorViewController &editor) : m_editor(editor) {}

    void setAutoPasteActive(bool) override {}
    void appendAutoPasteText(const QString &text, const QString &separator) override {
        m_editor.appendCapturedText(text, separator);
        captures.push_back({text, monotonicNanoseconds()});
    }
    void showClipboardAccessAlert() override {}
    QObject *autoPasteTargetObject() override { return this; }

    struct Capture {
        QString text;
        qint64 at;
    };
    std::vector<Capture> captures;

private:
    NoteEditorViewController &m_editor;
};

// A note editor on screen with the services it needs; the preferences are this run's own.
struct Editor {
    UserDefaults defaults;
    AppearancePreferences appearance{defaults};
    EditorFontPreferences fonts{defaults};
    DocumentStatisticsPreferences statistics{defaults};
    AutoPastePreferences autoPaste{defaults};
    NoteDocument document;
    std::unique_ptr<NoteEditorViewController> controller;

    bool load(const QByteArray &text) {
        Error error;
        if (!document.readFromData(text, QString(), &error)) {
            std::fprintf(stderr, "could not load the note: %s\n", qPrintable(error.localizedDescription));
            return false;
        }
        controller = std::make_unique<NoteEditorViewController>(document, appearance, fonts, statistics);
        QWidget *view = controller->view();
        view->resize(900, 700);
        view->show();
        runEventLoopFor(500);
        return true;
    }
};

int runOwner(const QString &text) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    // On X11 setting the text claims the selection at once; from here on the copy is made.
    std::printf("%lld\n", qlonglong(monotonicNanoseconds()));
    std::fflush(stdout);
    QObject::connect(clipboard, &QClipboard::dataChanged, [clipboard] {
        if (!clipboard->ownsClipboard()) QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}

int runLatency(int copies) {
    Editor editor;
    if (!editor.load("captures")) return 1;
    BenchTarget target(*editor.controller);
    AutoPasteCoordinator coordinator(SystemPasteboard::general(), editor.autoPaste);
    if (!coordinator.activate(target)) return 1;

    std::vector<double> latencies;
    std::vector<std::unique_ptr<QProcess>> owners;
    int missed = 0;
    for (int i = 0; i < copies; ++i) {
        const QString text = QStringLiteral("copy %1 %2").arg(i).arg(QRandomGenerator::global()->generate());
        auto owner = std::make_unique<QProcess>();
        owner->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        owner->start(QCoreApplication::applicationFilePath(), {QStringLiteral("owner"), text});
        qint64 copiedAt = 0;
        const auto captured = [&] {
            return std::find_if(target.captures.begin(), target.captures.end(),
                                [&](const BenchTarget::Capture &capture) { return capture.text == text; });
        };
        const bool done = waitFor(
            [&] {
                if (!copiedAt && owner->canReadLine()) copiedAt = owner->readLine().trimmed().toLongLong();
                return copiedAt && captured() != target.captures.end();
            },
            5000);
        if (done)
            latencies.push_back(double(captured()->at - copiedAt) / 1e6);
        else
            ++missed;
        owners.push_back(std::move(owner));
        // The next copy at a random point of the poll's period.
        runEventLoopFor(100 + QRandomGenerator::global()->bounded(200));
    }
    coordinator.deactivate();
    for (auto &owner : owners) {
        owner->kill();
        owner->waitForFinished(2000);
    }
    const QString stored = editor.document.textStorage()->string();
    bool inOrder = true;
    qsizetype from = 0;
    for (const BenchTarget::Capture &capture : target.captures) {
        from = stored.indexOf(capture.text, from);
        if (from < 0) inOrder = false;
    }
    std::printf("copies %d, captured %zu, missed %d, every capture in the note in order: %s\n", copies,
                latencies.size(), missed, inOrder ? "yes" : "no");
    std::printf(
        "copy to text in the note's storage, ms: min %.1f, median %.1f, p90 %.1f, max %.1f (poll every %d ms)\n",
        percentile(latencies, 0), percentile(latencies, 0.5), percentile(latencies, 0.9), percentile(latencies, 1),
        AutoPasteCoordinator::pollIntervalMs);
    return missed == 0 && inOrder ? 0 : 2;
}

int runIdle(int seconds) {
    Editor editor;
    if (!editor.load("a short note")) return 1;
    BenchTarget target(*editor.controller);
    AutoPasteCoordinator coordinator(SystemPasteboard::general(), editor.autoPaste);

    const auto measure = [&](const char *label) {
        QElapsedTimer wall;
        wall.start();
        const double cpuBefore = cpuSeconds();
        runEventLoopFor(seconds * 1000);
        const double cpu = cpuSeconds() - cpuBefore;
        const double elapsed = double(wall.nsecsElapsed()) / 1e9;
        std::printf("Auto Paste %s: %.3f s CPU in %.1f s, %.3f %% of a core\n", label, cpu, elapsed,
                    cpu / elapsed * 100);
        return cpu / elapsed * 100;
    };
    const double off = measure("off");
    // The floor for any 50 ms poll: the event loop waking for a timer that does nothing.
    QTimer bare;
    bare.setTimerType(Qt::CoarseTimer);
    QObject::connect(&bare, &QTimer::timeout, [] {});
    bare.start(AutoPasteCoordinator::pollIntervalMs);
    const double timerOnly = measure("off, an empty 50 ms timer running");
    bare.stop();
    if (!coordinator.activate(target)) return 1;
    const double on = measure("on ");
    std::printf("watching costs %.3f %% of a core, an empty timer as often %.3f %%; captures while idle: %zu\n",
                on - off, timerOnly - off, target.captures.size());
    return target.captures.empty() ? 0 : 2;
}

int runAppend(TimedApplication &app, qsizetype noteMegabytes, qsizetype textMegabytes) {
    Editor editor;
    QElapsedTimer clock;
    clock.start();
    if (!editor.load(makeText(noteMegabytes * 1000 * 1000, 7))) return 1;
    NoteTextStorage &storage = *editor.document.textStorage();
    UndoManager &undo = *editor.document.undoManager();
    const qsizetype before = storage.length();
    const QString text = QString::fromUtf8(makeText(textMegabytes * 1000 * 1000, 11));
    std::printf("note: %lld MB, %lld UTF-16 units, loaded and shown in %.0f ms; capture: %lld UTF-16 units\n",
                qlonglong(noteMegabytes), qlonglong(before), double(clock.nsecsElapsed()) / 1e6,
                qlonglong(text.size()));

    // What a capture costs on the main thread: the document's undoable step, plain attributes,
    // selection and scroll kept, drawing. The first into a freshly opened note also grows the
    // storage; a second one, after undoing the first, finds the room already there.
    const auto capture = [&](double *captureMs, double *undoMs, double *laterMs, double *longestMs) {
        app.eventMilliseconds.clear();
        app.recording = true;
        clock.restart();
        editor.controller->appendCapturedText(text, QStringLiteral("\n"));
        *captureMs = double(clock.nsecsElapsed()) / 1e6;
        runEventLoopFor(1000);
        app.recording = false;
        *laterMs = std::accumulate(app.eventMilliseconds.begin(), app.eventMilliseconds.end(), 0.0);
        *longestMs = percentile(app.eventMilliseconds, 1);
        const bool oneStep =
            storage.length() == before + 1 + text.size() && undo.undoActionName() == QStringLiteral("Auto Paste");
        clock.restart();
        undo.undo();
        *undoMs = double(clock.nsecsElapsed()) / 1e6;
        return oneStep && storage.length() == before && !undo.canUndo();
    };
    double firstMs = 0, firstUndoMs = 0, firstLaterMs = 0, firstLongestMs = 0;
    double secondMs = 0, secondUndoMs = 0, secondLaterMs = 0, secondLongestMs = 0;
    const bool first = capture(&firstMs, &firstUndoMs, &firstLaterMs, &firstLongestMs);
    runEventLoopFor(500);
    const bool second = capture(&secondMs, &secondUndoMs, &secondLaterMs, &secondLongestMs);

    std::printf("capture into the opened note: %.0f ms, then events for %.1f ms (longest %.1f ms); undo %.0f ms\n",
                firstMs, firstLaterMs, firstLongestMs, firstUndoMs);
    std::printf("capture again after undo:     %.0f ms, then events for %.1f ms (longest %.1f ms); undo %.0f ms\n",
                secondMs, secondLaterMs, secondLongestMs, secondUndoMs);
    std::printf("each one undoable \"Auto Paste\" step, undone whole: %s\n", first && second ? "yes" : "no");
    return first && second ? 0 : 2;
}

} // namespace

int main(int argc, char **argv) {
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool needsDisplay = mode != QStringLiteral("append");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", needsDisplay ? "xcb" : "offscreen");
    if (mode == QStringLiteral("owner")) {
        QGuiApplication app(argc, argv);
        return runOwner(QGuiApplication::arguments().value(2));
    }
    TimedApplication app(argc, argv);
    Localization::install(QLocale(QLocale::English));
    const QStringList arguments = app.arguments();
    if (mode == QStringLiteral("latency")) return runLatency(arguments.size() > 2 ? arguments.at(2).toInt() : 40);
    if (mode == QStringLiteral("idle")) return runIdle(arguments.size() > 2 ? arguments.at(2).toInt() : 60);
    if (mode == QStringLiteral("append"))
        return runAppend(app, arguments.size() > 2 ? arguments.at(2).toLongLong() : 100,
                         arguments.size() > 3 ? arguments.at(3).toLongLong() : 10);
    std::fprintf(stderr, "usage: autopaste_bench latency [COPIES] | idle [SECONDS] | append [NOTE_MB] [TEXT_MB]\n");
    return 2;
}
