// Times note windows as a user waits for them.
//
//   note_window_bench [OPENS] [STARTS]   defaults: 30 15
//
// Opening a further note window: the main thread's time from making the window until it has been
// shown and painted, with one window already open. Cold start: this program started again as a
// fresh process that builds the note window as main() does (stores, document controller, an empty
// note) and reports its first paint, against a fresh process that shows a bare Qt window holding a
// QPlainTextEdit; the two alternate, and the medians are compared.
#include "app/AppServices.h"
#include "app/NoteWindowController.h"
#include "app/QuilletDocumentController.h"
#include "document/NoteDocument.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/MessageBoxDocumentInteraction.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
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

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Prints the time since the process started once the watched widget has painted, then quits.
class FirstPaint final : public QObject {
public:
    explicit FirstPaint(qint64 startedAtMs) : m_startedAtMs(startedAtMs) {}
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    std::printf("%.3f\n", double(QDateTime::currentMSecsSinceEpoch() - m_startedAtMs));
                    std::fflush(stdout);
                    QApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    qint64 m_startedAtMs;
    bool m_done = false;
};

struct NoteStack {
    NoteStack() : services(defaults), interaction(defaults), controller(interaction) {
        NoteDocument::setWindowControllerFactory([this](NoteDocument &document) {
            return std::make_unique<NoteWindowController>(document, services, controller);
        });
    }
    ~NoteStack() { NoteDocument::setWindowControllerFactory({}); }
    UserDefaults defaults;
    AppServices services;
    MessageBoxDocumentInteraction interaction;
    QuilletDocumentController controller;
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

double runChild(const QString &mode) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NOTE_WINDOW_BENCH_STARTED"),
                       QString::number(QDateTime::currentMSecsSinceEpoch()));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {mode});
    if (!child.waitForFinished(60000)) return -1;
    return QString::fromUtf8(child.readAllStandardOutput()).trimmed().toDouble();
}

} // namespace

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.value(1) == QStringLiteral("--child-note") || arguments.value(1) == QStringLiteral("--child-bare"))
        return coldStart(arguments.value(1) == QStringLiteral("--child-note"),
                         qgetenv("NOTE_WINDOW_BENCH_STARTED").toLongLong());

    const int opens = std::max(1, arguments.value(1, QStringLiteral("30")).toInt());
    const int starts = std::max(1, arguments.value(2, QStringLiteral("15")).toInt());
    // The children and this run keep their settings apart from the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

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
                "ratio %.2f (goal <= 1.30)\n",
                starts, noteMs, bareMs, bareMs > 0 ? noteMs / bareMs : 0.0);
    return 0;
}
