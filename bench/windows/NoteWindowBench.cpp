// Times note windows as a user waits for them.
//
//   note_window_bench [OPENS] [STARTS]   defaults: 30 15
//   note_window_bench open [MB] [RUNS]   defaults: 100 5
//
// Opening a further note window: the main thread's time from making the window until it has been
// shown and painted, with one window already open. Cold start: this program started again as a
// fresh process that builds the note window as main() does (stores, document controller, an empty
// note) and reports its first paint, against a fresh process that shows a bare Qt window holding a
// QPlainTextEdit; the two alternate, and the medians are compared.
//
// Opening a large note: a fresh process opens a file of MB of prose as the application opens a
// file given on its command line, with every statistic shown, and reports the time from its start
// until the window has painted; then its resident memory once the statistics are shown, and again
// after typing in the middle of the note.
#include "app/AppServices.h"
#include "app/NoteWindowController.h"
#include "app/QuilletDocumentController.h"
#include "document/NoteDocument.h"
#include "platform/core/UserDefaults.h"
#include "preferences/DocumentStatisticsPreferences.h"
#include "support/NoteStack.h"
#include "support/ProseText.h"
#include "support/ResidentMemory.h"
#include "platform/documents/MessageBoxDocumentInteraction.h"
#include "platform/text/core/TextStorage.h"
#include "platform/text/view/TextView.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using benchnotes::NoteStack;

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Prints the time since the process started once the watched widget has painted, then quits.
class FirstPaint final : public QObject {
public:
    // Quits loop when given; else the application (which in Qt 6 closes its windows first).
    explicit FirstPaint(qint64 startedAtMs, QEventLoop *loop = nullptr) : m_startedAtMs(startedAtMs), m_loop(loop) {}
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    std::printf("%.3f\n", double(QDateTime::currentMSecsSinceEpoch() - m_startedAtMs));
                    std::fflush(stdout);
                    if (m_loop)
                        m_loop->quit();
                    else
                        QApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    qint64 m_startedAtMs;
    QEventLoop *m_loop;
    bool m_done = false;
};

// The child of a cold start: one window, its first paint reported on stdout.
int coldStart(bool note, qint64 startedAtMs) {
    FirstPaint paint(startedAtMs);
    std::unique_ptr<NoteStack> stack;
    QPointer<NoteDocument> document; // closes and deletes itself when its window goes at quit
    std::unique_ptr<QPlainTextEdit> bare;
    if (note) {
        stack = std::make_unique<NoteStack>();
        document = new NoteDocument;
        document->makeWindowControllers();
        document->windows().value(0)->installEventFilter(&paint);
        document->showWindows();
    } else {
        bare = std::make_unique<QPlainTextEdit>();
        bare->resize(660, 480);
        bare->installEventFilter(&paint);
        bare->show();
    }
    const int status = QApplication::exec();
    delete document.data();
    return status;
}

// Runs the event loop for a while, so counts, timers and repaints get their turn.
void settle(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The child of a large open: first paint, then memory settled, then memory after typing.
int coldOpen(const QString &path, qint64 startedAtMs) {
    NoteStack stack;
    DocumentStatisticsPreferences(stack.defaults).setMetrics(allStatisticsMetrics);
    QWidget *window = nullptr;
    stack.controller.openDocument(QUrl::fromLocalFile(path), true,
                                  [&](Document *document, bool, const std::optional<Error> &error) {
                                      if (!document) {
                                          std::fprintf(stderr, "open failed: %s\n",
                                                       error ? qPrintable(error->localizedDescription) : "");
                                          return;
                                      }
                                      window = document->windows().value(0);
                                  });
    if (!window) return 1;
    auto *view = window->findChild<TextView *>();
    if (!view) return 1;
    // The text is on screen when the editor's viewport has painted.
    QEventLoop loop;
    FirstPaint paint(startedAtMs, &loop);
    view->viewport()->installEventFilter(&paint);
    loop.exec();
    view->viewport()->removeEventFilter(&paint);
    settle(8000);
    const double settledMb = benchmemory::residentBytes() / 1048576;
    view->setSelectedRange({view->textStorage()->length() / 2, 0});
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(view, Qt::Key_X);
        settle(40);
    }
    settle(8000);
    std::printf("%.1f %.1f\n", settledMb, benchmemory::residentBytes() / 1048576);
    std::fflush(stdout);
    for (Document *document : stack.controller.documents()) document->close();
    return 0;
}

QString runChild(const QStringList &arguments) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NOTE_WINDOW_BENCH_STARTED"),
                       QString::number(QDateTime::currentMSecsSinceEpoch()));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(120000)) return {};
    return QString::fromUtf8(child.readAllStandardOutput());
}

double runChild(const QString &mode) { return runChild(QStringList{mode}).trimmed().toDouble(); }

// Opens a note of the given size in fresh processes; prints the medians.
int benchOpen(int megabytes, int runs) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.txt"));
    {
        QFile file(path);
        const QByteArray prose = benchtext::makeProse(
            qsizetype(megabytes) * 1000 * 1000, {"note", "keeps", "the", "text", "of", "a", "day", "while", "typing"}, 7);
        if (!file.open(QIODevice::WriteOnly) || file.write(prose) != prose.size()) return 1;
    }
    std::vector<double> paint, settled, typed;
    for (int i = 0; i < runs; ++i) {
        const QStringList lines = runChild({QStringLiteral("--child-open"), path}).split(u'\n', Qt::SkipEmptyParts);
        if (lines.size() < 2) {
            std::fprintf(stderr, "run %d gave no result\n", i);
            continue;
        }
        paint.push_back(lines[0].toDouble());
        const QStringList memory = lines[1].split(u' ');
        settled.push_back(memory.value(0).toDouble());
        typed.push_back(memory.value(1).toDouble());
        std::printf("run %d: first paint %.0f ms, resident %.0f MB settled, %.0f MB after typing\n", i, paint.back(),
                    settled.back(), typed.back());
    }
    const double characters = double(megabytes) * 1e6;
    std::printf("open %d MB, %d runs (medians): start to text on screen %.0f ms; resident %.0f MB settled "
                "(%.2f bytes per character), %.0f MB after typing (%.2f)\n",
                megabytes, runs, median(paint), median(settled), median(settled) * 1048576 / characters,
                median(typed), median(typed) * 1048576 / characters);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.value(1) == QStringLiteral("--child-note") || arguments.value(1) == QStringLiteral("--child-bare"))
        return coldStart(arguments.value(1) == QStringLiteral("--child-note"),
                         qgetenv("NOTE_WINDOW_BENCH_STARTED").toLongLong());

    if (arguments.value(1) == QStringLiteral("--child-open"))
        return coldOpen(arguments.value(2), qgetenv("NOTE_WINDOW_BENCH_STARTED").toLongLong());

    // The children and this run keep their settings apart from the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    if (arguments.value(1) == QStringLiteral("open"))
        return benchOpen(std::max(1, arguments.value(2, QStringLiteral("100")).toInt()),
                         std::max(1, arguments.value(3, QStringLiteral("5")).toInt()));

    const int opens = std::max(1, arguments.value(1, QStringLiteral("30")).toInt());
    const int starts = std::max(1, arguments.value(2, QStringLiteral("15")).toInt());

    {
        NoteStack stack;
        std::vector<std::unique_ptr<NoteDocument>> documents;
        std::vector<double> made, shown;
        for (int i = 0; i <= opens; ++i) {
            QElapsedTimer timer;
            timer.start();
            documents.push_back(std::make_unique<NoteDocument>());
            documents.back()->makeWindowControllers();
            const double madeMs = double(timer.nsecsElapsed()) / 1e6;
            documents.back()->showWindows();
            QWidget *window = documents.back()->windows().value(0);
            if (!QTest::qWaitForWindowExposed(window)) std::fprintf(stderr, "window %d not exposed\n", i);
            QApplication::processEvents();
            // The first window pays for the fonts, icons and menus every later one shares.
            if (i == 0) continue;
            made.push_back(madeMs);
            shown.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (documents.size() > 4) documents.erase(documents.begin() + 1); // keep a handful open
        }
        std::printf("further note window, %d opens (median ms): made %.2f, shown and painted %.2f\n", opens,
                    median(made), median(shown));
    }

    std::vector<double> note, bare;
    for (int i = 0; i < starts; ++i) {
        note.push_back(runChild(QStringLiteral("--child-note")));
        bare.push_back(runChild(QStringLiteral("--child-bare")));
    }
    const double noteMs = median(note), bareMs = median(bare);
    std::printf("cold start to first paint, %d starts each (median ms): note window %.1f, bare QPlainTextEdit %.1f, "
                "ratio %.2f (goal <= 1.20)\n",
                starts, noteMs, bareMs, bareMs > 0 ? noteMs / bareMs : 0.0);
    return 0;
}
