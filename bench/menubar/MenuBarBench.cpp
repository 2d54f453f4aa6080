// Times the tray's document panel and typing while the capture bubble animates, with the real
// tray controller over real note windows (needs an X display with a tray host:
// run_menubar_bench.sh starts one).
//
//   menubar_bench panel [OPENS] [NOTES]         defaults: 30 50
//   menubar_bench typing [KEYS] [NOTE_MB]       defaults: 200 100
//
// panel: NOTES notes opened from files (their windows made, not shown) and as many recent files
// besides them; the main thread's time from the item's click until the panel has painted, and
// from "Open Recent…" until the recent list has painted.
// typing: a note of NOTE_MB in its window, a key every 40 ms in the middle of it, each posted as
// the window system would; the time from posting the key until the editor has painted it. Once
// without captures, once with a capture whenever the bubble has gone, so a bubble is always
// dropping, holding, flying or pulsing; keys are sorted by what the bubble did when they came.
#include "app/AppServices.h"
#include "app/MenuBarNotes.h"
#include "app/NoteWindowController.h"
#include "app/QuilletDocumentController.h"
#include "document/NoteDocument.h"
#include "editor/NoteEditorViewController.h"
#include "editor/NoteTextView.h"
#include "menubar/MenuBarClipboardFeedbackPresenter.h"
#include "menubar/MenuBarController.h"
#include "menubar/MenuBarPanel.h"
#include "menubar/MenuBarPanelController.h"
#include "platform/core/Error.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/MessageBoxDocumentInteraction.h"
#include "platform/text/core/TextRange.h"
#include "platform/text/core/TextStorage.h"
#include "support/ProseText.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

const std::vector<const char *> &words() {
    static const std::vector<const char *> list{"note", "text", "quill", "line", "paper", "ink", "margin", "word",
                                                "a",    "the",  "of",    "kept", "draft", "café", "naïve", "3.14"};
    return list;
}

// Notes the end of every paint of one widget (or of any widget in it, when it is a window), after
// the widget has drawn.
class PaintWatchingApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override {
        const bool handled = QApplication::notify(receiver, event);
        if (watched && event->type() == QEvent::Paint && receiver->isWidgetType() &&
            (receiver == watched || static_cast<QWidget *>(receiver)->window() == watched)) {
            ++paints;
            if (onPainted) onPainted();
        }
        return handled;
    }

    QObject *watched = nullptr;
    int paints = 0;
    std::function<void()> onPainted;
};

PaintWatchingApplication *app() { return static_cast<PaintWatchingApplication *>(QCoreApplication::instance()); }

using benchwait::waitFor;

// Runs the event loop until the widget has painted once; false on time-out. Nothing in between
// waits on a timer.
bool waitForPaint(QObject *widget) {
    QEventLoop loop;
    app()->watched = widget;
    app()->paints = 0;
    app()->onPainted = [&] { loop.quit(); };
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    app()->onPainted = {};
    app()->watched = nullptr;
    return app()->paints > 0;
}

void runEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Stack {
    explicit Stack(MenuBarVisibility visibility)
        : services(defaults), interaction(defaults), controller(interaction) {
        NoteDocument::setWindowControllerFactory([this](NoteDocument &document) {
            return std::make_unique<NoteWindowController>(document, services, controller);
        });
        controller.setRecentDocumentsDefaults(defaults);
        services.application.setMenuBarVisibility(visibility);
        menuBar = std::make_unique<MenuBarController>(controller, MenuBarController::Settings{}, services.application,
                                                      services.quickActions, services.autoPasteCoordinator,
                                                      services.autoPaste, MenuBarNotes::access(controller));
    }
    ~Stack() {
        menuBar.reset();
        controller.discardAllDocuments();
        NoteDocument::setWindowControllerFactory({});
    }
    UserDefaults defaults;
    AppServices services;
    MessageBoxDocumentInteraction interaction;
    QuilletDocumentController controller;
    std::unique_ptr<MenuBarController> menuBar;
};

int benchPanel(int opens, int noteCount) {
    Stack stack(MenuBarVisibility::show);
    QTemporaryDir folder;
    // Half the names are shared by two folders, so the titles need their folder to tell them apart.
    for (int i = 0; i < noteCount * 2; ++i) {
        const QString directory = folder.filePath(i % 2 ? QStringLiteral("Work") : QStringLiteral("Home"));
        QDir().mkpath(directory);
        const QString path = directory + QStringLiteral("/note %1.txt").arg(i / 2 + (i % 4 < 2 ? 0 : 1000));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(benchtext::makeProse(2000, words(), quint32(i + 1)));
        file.close();
        const QUrl url = QUrl::fromLocalFile(path);
        stack.controller.noteNewRecentDocument(url);
        if (i >= noteCount) continue; // recent only
        Document *opened = nullptr;
        stack.controller.openDocument(url, false, [&](Document *document, bool, std::optional<Error>) {
            opened = document;
        });
        waitFor([&] { return opened != nullptr; }, 10000);
        if (!opened) {
            std::fprintf(stderr, "could not open %s\n", qPrintable(path));
            return 1;
        }
        opened->makeWindowControllers();
    }
    QApplication::processEvents();

    std::vector<double> openTimes, recentTimes;
    int rows = 0, recentRows = 0;
    for (int i = 0; i <= opens; ++i) {
        QElapsedTimer timer;
        timer.start();
        stack.menuBar->togglePanel();
        MenuBarPanelController *panel = stack.menuBar->panelController();
        if (!panel) {
            std::fprintf(stderr, "the panel did not open\n");
            return 1;
        }
        if (!waitForPaint(panel->panel())) std::fprintf(stderr, "the panel did not paint\n");
        const double opened = double(timer.nsecsElapsed()) / 1e6;
        rows = int(panel->rows().size());

        timer.restart();
        panel->showRecentDocuments();
        if (!waitForPaint(panel->panel())) std::fprintf(stderr, "the recent list did not paint\n");
        const double recent = double(timer.nsecsElapsed()) / 1e6;
        recentRows = int(panel->rows().size());

        panel->dismiss();
        runEventLoopFor(50);
        // The first opening pays for fonts and pictures every later one shares.
        if (i == 0) continue;
        openTimes.push_back(opened);
        recentTimes.push_back(recent);
    }
    std::printf("document panel, %d notes open and %d recent files, %d opens (median / p90 / max ms): until "
                "painted %.2f / %.2f / %.2f (%d rows); \"Open Recent...\" until painted %.2f / %.2f / %.2f (%d "
                "rows)\n",
                noteCount, noteCount * 2, opens, percentile(openTimes, 0.5), percentile(openTimes, 0.9),
                percentile(openTimes, 1), rows, percentile(recentTimes, 0.5), percentile(recentTimes, 0.9),
                percentile(recentTimes, 1), recentRows);
    return 0;
}

struct KeyTimes {
    std::vector<double> quiet;
    std::vector<double> animating;
    std::vector<double> holding;
};

// Posts keys every 40 ms into the middle of the note; with captures, a new one whenever the
// bubble has gone.
KeyTimes typeKeys(Stack &stack, NoteTextView *view, int keys, bool withCaptures) {
    auto &presenter = stack.menuBar->feedbackPresenter();
    KeyTimes times;
    QElapsedTimer clock;
    clock.start();
    double captureAt = -1;
    qint64 postedAt = -1;
    enum class When { quiet, animating, holding } when = When::quiet;
    app()->watched = view->viewport();
    app()->onPainted = [&] {
        if (postedAt < 0) return;
        const double ms = double(clock.nsecsElapsed() - postedAt) / 1e6;
        postedAt = -1;
        (when == When::quiet ? times.quiet : when == When::animating ? times.animating : times.holding).push_back(ms);
    };
    int sent = 0;
    QEventLoop loop;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        if (sent == keys) {
            loop.quit();
            return;
        }
        const double now = double(clock.nsecsElapsed()) / 1e9;
        if (withCaptures && presenter.phase() == MenuBarClipboardFeedbackPresenter::Phase::hidden) {
            NotificationCenter::defaultCenter().post(
                AutoPasteCoordinator::capturedTextNotification(), &stack.services.autoPasteCoordinator,
                {{AutoPasteCoordinator::capturedTextKey(), QStringLiteral("copied text number %1").arg(sent)}});
            captureAt = now;
            when = When::animating; // the notification arrives on the next turn and drops the bubble
        } else {
            using Phase = MenuBarClipboardFeedbackPresenter::Phase;
            const Phase phase = presenter.phase();
            const bool dropping =
                phase == Phase::holding && now - captureAt < MenuBarClipboardFeedbackPresenter::dropDuration;
            when = phase == Phase::hidden                                         ? When::quiet
                   : dropping || phase == Phase::departing || phase == Phase::pulsing ? When::animating
                                                                                      : When::holding;
        }
        postedAt = clock.nsecsElapsed();
        QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
        QCoreApplication::postEvent(view,
                                    new QKeyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
        ++sent;
    });
    ticker.start(40);
    loop.exec();
    runEventLoopFor(200);
    app()->onPainted = {};
    app()->watched = nullptr;
    return times;
}

void report(const char *what, const std::vector<double> &times) {
    if (times.empty()) {
        std::printf("  %-40s no keys\n", what);
        return;
    }
    std::printf("  %-40s %3zu keys: median %.2f, p90 %.2f, max %.2f ms\n", what, times.size(), percentile(times, 0.5),
                percentile(times, 0.9), percentile(times, 1));
}

int benchTyping(int keys, int megabytes) {
    Stack stack(MenuBarVisibility::show);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(benchtext::makeProse(qsizetype(megabytes) * 1000 * 1000, words(), 7)) < 0) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return 1;
        }
    }
    QElapsedTimer loading;
    loading.start();
    Document *document = nullptr;
    stack.controller.openDocument(QUrl::fromLocalFile(path), true,
                                  [&](Document *opened, bool, std::optional<Error>) { document = opened; });
    if (!waitFor([&] { return document != nullptr; }, 120000)) {
        std::fprintf(stderr, "could not open %s\n", qPrintable(path));
        return 1;
    }
    auto *controller = NoteWindowController::forDocument(document);
    QWidget *window = document->windows().value(0)->window();
    if (!QTest::qWaitForWindowExposed(window)) std::fprintf(stderr, "the note window was not exposed\n");
    NoteTextView *view = controller->editor()->textView();
    controller->editor()->focusEditor();
    const qsizetype middle = view->textStorage()->length() / 2;
    view->setSelectedRange({middle, 0});
    // The first key moves the storage's gap to the middle; it is not what this bench is about.
    QTest::keyClick(view, Qt::Key_X);
    runEventLoopFor(1500);
    std::printf("a %d MB note loaded and shown in %.0f ms\n", megabytes, double(loading.nsecsElapsed()) / 1e6);

    // The bubble needs the item's place, which only a tray host gives.
    NotificationCenter::defaultCenter().post(AutoPasteCoordinator::capturedTextNotification(),
                                             &stack.services.autoPasteCoordinator,
                                             {{AutoPasteCoordinator::capturedTextKey(), QStringLiteral("a test")}});
    runEventLoopFor(100);
    if (stack.menuBar->feedbackPresenter().phase() == MenuBarClipboardFeedbackPresenter::Phase::hidden) {
        std::fprintf(stderr, "no bubble came up: run this with a tray host (see run_menubar_bench.sh)\n");
        return 1;
    }
    runEventLoopFor(2000);

    const KeyTimes quiet = typeKeys(stack, view, keys, false);
    runEventLoopFor(1000);
    const KeyTimes bubbles = typeKeys(stack, view, keys, true);
    std::printf("key posted until painted in a %d MB note, a key every 40 ms:\n", megabytes);
    report("no captures", quiet.quiet);
    report("captures: bubble dropping, flying, pulsing", bubbles.animating);
    report("captures: bubble holding still", bubbles.holding);
    report("captures: no bubble", bubbles.quiet);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // This run keeps its settings and recent files apart from the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("XDG_DATA_HOME", config.path().toUtf8());
    PaintWatchingApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.value(1) == QStringLiteral("panel"))
        return benchPanel(std::max(1, arguments.value(2, QStringLiteral("30")).toInt()),
                          std::max(1, arguments.value(3, QStringLiteral("50")).toInt()));
    if (arguments.value(1) == QStringLiteral("typing"))
        return benchTyping(std::max(1, arguments.value(2, QStringLiteral("200")).toInt()),
                           std::max(1, arguments.value(3, QStringLiteral("100")).toInt()));
    std::fprintf(stderr, "usage: menubar_bench panel [OPENS] [NOTES] | typing [KEYS] [NOTE_MB]\n");
    return 2;
}
