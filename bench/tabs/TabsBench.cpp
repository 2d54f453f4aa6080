// Times tabs as a user waits for them, in real note windows on the display.
//
//   tabs_bench [NEW_TABS] [SWITCHES] [LARGE_MB]   defaults: 30 40 100
//
// New tab: the main thread's time from newTab() until the new tab's editor has painted and the
// group's refresh has run, in a window that already holds a tab. Switching: a window holding 20
// notes opened from files, one of them LARGE_MB of prose; the main thread's time from selecting a
// tab until its editor has painted and its refresh has run, to the large tab and to small ones.
// A switch must not lay the large note out again nor copy it: the bench counts the large view's
// relayouts (layoutInvalidated) and resizes, and the resident memory a switch to it adds.
#include "app/AppServices.h"
#include "app/NoteWindowController.h"
#include "app/QuilletDocumentController.h"
#include "document/NoteDocument.h"
#include "editor/NoteEditorViewController.h"
#include "editor/NoteTextView.h"
#include "platform/core/Error.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/MessageBoxDocumentInteraction.h"
#include "platform/text/view/TextLayoutManager.h"
#include "platform/windows/TabGroup.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowFrame.h"
#include "support/NoteStack.h"
#include "support/ProseText.h"
#include "support/ResidentMemory.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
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

using benchnotes::NoteStack;

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double maximum(const std::vector<double> &values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Counts what one widget receives: paints of the editor's viewport, resizes of the view.
class EventCounter final : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Resize) ++resizes;
        if (event->type() != QEvent::Paint) return QObject::eventFilter(watched, event);
        ++paints;
        if (onPaint) onPaint();
        return QObject::eventFilter(watched, event);
    }
    int paints = 0;
    int resizes = 0;
    std::function<void()> onPaint;
};

using benchwait::waitFor;

// The time from the action until the controller's editor has painted and the work queued by then
// (the group refreshes) has run, in ms. Nothing in between waits on a timer.
double timeUntilShown(NoteWindowController *controller, const std::function<void()> &action) {
    QElapsedTimer timer;
    timer.start();
    action();
    QWidget *viewport = controller->editor()->textView()->viewport();
    EventCounter counter;
    QEventLoop loop;
    counter.onPaint = [&] { QTimer::singleShot(0, &loop, &QEventLoop::quit); };
    viewport->installEventFilter(&counter);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    if (counter.paints == 0) std::fprintf(stderr, "a tab did not paint in time\n");
    QCoreApplication::processEvents();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    viewport->removeEventFilter(&counter);
    return ms;
}

NoteWindowController *openAsTab(NoteStack &stack, const QString &path, Window *anchor) {
    Document *opened = nullptr;
    stack.controller.openDocument(QUrl::fromLocalFile(path), false,
                                  [&](Document *document, bool, std::optional<Error> error) {
                                      if (error) std::fprintf(stderr, "could not open %s\n", qPrintable(path));
                                      opened = document;
                                  });
    waitFor([&] { return opened != nullptr; }, 120000);
    if (!opened) return nullptr;
    opened->makeWindowControllers();
    NoteWindowController *anchorController = NoteWindowController::forWindow(anchor);
    NoteWindowController *adopted = anchorController->adoptDocumentAsTab(*opened, anchor);
    opened->showWindows();
    return adopted;
}

void benchNewTabs(NoteStack &stack, int count) {
    auto *first = new NoteDocument;
    first->makeWindowControllers();
    first->showWindows();
    auto *controller = NoteWindowController::forDocument(first);
    if (!QTest::qWaitForWindowExposed(first->windows().value(0)->window())) std::fprintf(stderr, "not exposed\n");
    QApplication::processEvents();
    std::vector<double> times;
    for (int i = 0; i <= count; ++i) {
        const int before = int(controller->noteWindow()->tabGroup()->count());
        NoteWindowController *made = nullptr;
        QElapsedTimer timer;
        timer.start();
        controller->newTab();
        TabGroup *group = controller->noteWindow()->tabGroup();
        if (group->count() != before + 1) {
            std::fprintf(stderr, "newTab added no tab\n");
            return;
        }
        made = NoteWindowController::forWindow(group->selectedWindow());
        const double called = double(timer.nsecsElapsed()) / 1e6;
        const double shown = called + timeUntilShown(made, [] {});
        // The first new tab makes the tab bar and its buttons appear; every later one shares them.
        if (i > 0) times.push_back(shown);
        // Keep the window at a few tabs, so each new one meets the same bar.
        if (group->count() > 4) NoteWindowController::forWindow(group->windows().at(1))->noteWindow()->performClose();
        QApplication::processEvents();
    }
    std::printf("new tab, %d tabs (median ms): until painted and refreshed %.2f, max %.2f\n", count, median(times),
                maximum(times));
    stack.controller.discardAllDocuments();
    QApplication::processEvents();
}

void benchSwitching(NoteStack &stack, int switches, int largeMegabytes) {
    QTemporaryDir folder;
    const std::vector<const char *> words{"note", "text", "quill", "line", "paper", "ink", "margin", "word",
                                          "a",    "the",  "of",    "kept", "draft", "café", "naïve", "3.14"};
    constexpr int notes = 20, largeIndex = 10;
    QStringList paths;
    for (int i = 0; i < notes; ++i) {
        const QString path = folder.filePath(QStringLiteral("note-%1.txt").arg(i));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(benchtext::makeProse(i == largeIndex ? qsizetype(largeMegabytes) * 1000 * 1000 : 4000, words,
                                        quint32(i + 1)));
        paths.append(path);
    }

    // The first note in a window of its own, the others as its tabs in order.
    Document *first = nullptr;
    stack.controller.openDocument(QUrl::fromLocalFile(paths.first()), true,
                                  [&](Document *document, bool, std::optional<Error>) { first = document; });
    waitFor([&] { return first != nullptr; }, 10000);
    if (!first) return;
    QWidget *frame = first->windows().value(0)->window();
    if (!QTest::qWaitForWindowExposed(frame)) std::fprintf(stderr, "the window was not exposed\n");
    std::vector<NoteWindowController *> tabs{NoteWindowController::forDocument(first)};
    QElapsedTimer opening;
    for (int i = 1; i < notes; ++i) {
        if (i == largeIndex) opening.start();
        NoteWindowController *tab = openAsTab(stack, paths.at(i), tabs.back()->noteWindow());
        if (!tab) return;
        if (i == largeIndex) {
            // Shown once, as a person opening it would; its first paint and count are not a switch.
            timeUntilShown(tab, [] {});
            std::printf("the %d MB note opened as a tab and painted in %.0f ms\n", largeMegabytes,
                        double(opening.nsecsElapsed()) / 1e6);
        }
        tabs.push_back(tab);
    }
    TabGroup *group = tabs.front()->noteWindow()->tabGroup();
    if (group->count() != notes) {
        std::fprintf(stderr, "the window holds %d tabs, not %d\n", int(group->count()), notes);
        return;
    }
    waitFor([] { return false; }, 3000); // counts and refreshes of the opening settle

    NoteWindowController *large = tabs.at(largeIndex);
    int relayouts = 0;
    QObject::connect(large->editor()->textView()->layoutManager(), &TextLayoutManager::layoutInvalidated,
                     [&] { ++relayouts; });
    EventCounter largeView;
    large->editor()->textView()->installEventFilter(&largeView);

    std::vector<double> toLarge, toSmall, residentAdded;
    for (int i = 0; i < switches; ++i) {
        // Alternate: a small tab, then the large one, each from another tab.
        NoteWindowController *small = tabs.at((i % (notes - 1) + (i % (notes - 1) >= largeIndex ? 1 : 0)));
        toSmall.push_back(timeUntilShown(small, [&] { group->selectWindow(small->noteWindow()); }));
        const double before = benchmemory::residentBytes() / 1e6;
        toLarge.push_back(timeUntilShown(large, [&] { group->selectWindow(large->noteWindow()); }));
        residentAdded.push_back(benchmemory::residentBytes() / 1e6 - before);
    }
    std::printf("switching in a window of %d tabs, one of %d MB, %d switches each (median / max ms): to a small "
                "tab %.2f / %.2f, to the large tab %.2f / %.2f\n",
                notes, largeMegabytes, switches, median(toSmall), maximum(toSmall), median(toLarge),
                maximum(toLarge));
    std::printf("while switching, the large note's view: relaid out %d times, resized %d times; a switch to it "
                "added %.1f MB resident at most (median %.1f)\n",
                relayouts, largeView.resizes, maximum(residentAdded), median(residentAdded));
    large->editor()->textView()->removeEventFilter(&largeView);
    stack.controller.discardAllDocuments();
    QApplication::processEvents();
}

} // namespace

int main(int argc, char **argv) {
    // This run keeps its settings apart from the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const int newTabs = std::max(1, arguments.value(1, QStringLiteral("30")).toInt());
    const int switches = std::max(1, arguments.value(2, QStringLiteral("40")).toInt());
    const int largeMegabytes = std::max(1, arguments.value(3, QStringLiteral("100")).toInt());

    NoteStack stack;
    benchNewTabs(stack, newTabs);
    benchSwitching(stack, switches, largeMegabytes);
    return 0;
}
