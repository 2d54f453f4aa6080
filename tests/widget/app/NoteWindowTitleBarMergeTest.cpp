// Dragging a lone note window by its title bar onto another: the movement threshold, the preview
// and its size, arming after a rest, the release, Escape and the other ways a drag is called off,
// and the move that runs after the drag has ended.
#include "NoteWindowHarness.h"
#include "app/NoteTabDropPreview.h"
#include "app/NoteTitleBarMerge.h"
#include "platform/windows/TabGroup.h"
#include "platform/windows/TitleBar.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowButton.h"
#include "platform/windows/WindowFrame.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Two shown notes: `into` lies at the back, `dragged` (the drag's source) in front of it.
struct MergeFixture {
    MergeFixture() {
        // The document controller owns the notes and closes what is left at the end.
        for (int i = 0; i < 2; ++i) harness.controller.openUntitledDocument(true, nullptr);
        into = harness.windows.at(0);
        dragged = harness.windows.at(1);
        into->noteWindow()->setTitle(QStringLiteral("Into"));
        dragged->noteWindow()->setTitle(QStringLiteral("Dragged"));
        const QRect intoGeometry(100, 100, 600, 400);
        const QRect draggedGeometry(400, 350, 500, 300);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frameOf(into)));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frameOf(dragged)));
        frameOf(into)->setGeometry(intoGeometry);
        frameOf(dragged)->setGeometry(draggedGeometry);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return frameOf(into)->geometry() == intoGeometry && frameOf(dragged)->geometry() == draggedGeometry;
        }));
        QCoreApplication::processEvents();
    }
    ~MergeFixture() {
        merge.reset();
        for (const QPointer<QDialog> &sheet : std::as_const(sheets))
            if (sheet) sheet->reject();
    }

    static WindowFrame *frameOf(const NoteWindowController *note) { return note->noteWindow()->frame(); }
    // Where the content of `note` sits on the screen.
    static QRect contentOf(const NoteWindowController *note) {
        const QWidget *content = note->noteWindow()->contentView();
        return QRect(content->mapToGlobal(QPoint(0, 0)), content->size());
    }
    // The dragged window is on top wherever it is; `into` is found under it by its frame.
    Window *lookUp(const QPoint &global, const Window *below) const {
        if (!below && draggedOnTop) return dragged->noteWindow();
        return frameOf(into)->geometry().contains(global) ? into->noteWindow() : nullptr;
    }
    // A drag of `dragged` as the controller starts it, on the fake screen and clock.
    NoteTitleBarMerge *begin() {
        dragged->beginTitleBarMerge();
        NoteTitleBarMerge *running = dragged->titleBarMerge();
        if (!running) return nullptr;
        running->setWindowLookup([this](const QPoint &global, const Window *below) { return lookUp(global, below); });
        running->setClock([this] { return now; });
        running->setPointerSource([this] { return pointer; });
        // Held down away from every window until the test moves it.
        pointer = {true, QPoint(-1000, -1000)};
        return running;
    }
    // The pointer held at a point at a time, as the poll and a direct tick both see it.
    void hold(NoteTitleBarMerge *running, const QPoint &at, double seconds) {
        pointer = {true, at};
        now = t0 + seconds;
        running->tick(true, at, now);
    }
    // A drag of `dragged` that has rested on the preview long enough: a release now merges.
    NoteTitleBarMerge *armed() {
        NoteTitleBarMerge *running = begin();
        if (!running) return nullptr;
        moveDragged(QPoint(10, 0));
        hold(running, expectedPreview().center(), 0);
        hold(running, expectedPreview().center(), 0.3);
        return running;
    }
    void release(NoteTitleBarMerge *running, const QPoint &at, double seconds) {
        pointer = {false, at};
        now = t0 + seconds;
        running->tick(false, at, now);
    }
    // A drag of `dragged` that the test owns, for the parts the controller does not take part in.
    NoteTitleBarMerge *own() {
        merge = std::make_unique<NoteTitleBarMerge>(
            *dragged, [this](const QPoint &global, const Window *below) { return lookUp(global, below); },
            [this] { ++finished; });
        return merge.get();
    }
    void moveDragged(const QPoint &by) {
        const QPoint to = frameOf(dragged)->pos() + by;
        frameOf(dragged)->move(to);
        EXPECT_TRUE(QTest::qWaitFor([&] { return frameOf(dragged)->pos() == to; }));
        QCoreApplication::processEvents();
    }
    void openSheet(NoteWindowController *note) {
        auto *sheet = new QDialog;
        sheets.append(sheet);
        frameOf(note)->beginSheet(sheet);
    }
    // The preview `into` shows, and a point inside it.
    QRect expectedPreview() const {
        const QRect content = contentOf(into);
        const int width = std::min(content.width() - 24, 240);
        return QRect(content.x() + (content.width() - width) / 2, content.y() + 8, width, 30);
    }
    bool merged() const {
        return into && dragged && into->noteWindow()->tabGroup() == dragged->noteWindow()->tabGroup();
    }

    NoteWindowHarness harness;
    // Closing a note lets its controller go.
    QPointer<NoteWindowController> into;
    QPointer<NoteWindowController> dragged;
    QList<QPointer<QDialog>> sheets;
    bool draggedOnTop = true;
    static constexpr double t0 = 100;
    double now = t0;
    NoteTitleBarMerge::Pointer pointer;
    std::unique_ptr<NoteTitleBarMerge> merge;
    int finished = 0;
};

TEST(NoteTitleBarMerge, RestingOnThePreviewArmsItAndTheReleaseMergesOnTheNextTurn) {
    MergeFixture f;
    f.into->togglePinned();
    NoteTitleBarMerge *merge = f.begin();
    ASSERT_NE(merge, nullptr);
    const QPoint onPreview = f.expectedPreview().center();

    // Three points of movement are not a drag yet: nothing is targeted.
    f.moveDragged(QPoint(3, 0));
    f.hold(merge, onPreview, 0);
    EXPECT_FALSE(merge->didMove());
    EXPECT_EQ(merge->destination(), nullptr);
    EXPECT_EQ(merge->previewPanel(), nullptr);
    f.moveDragged(QPoint(0, 3)); // now 3 by 3 from the start: more than 4 points
    EXPECT_TRUE(merge->didMove());

    // Over the preview: targeted at once, shown where expected, not armed yet.
    f.hold(merge, onPreview, 0);
    EXPECT_EQ(merge->destination(), f.into);
    ASSERT_NE(merge->previewPanel(), nullptr);
    EXPECT_TRUE(merge->previewPanel()->isVisible());
    EXPECT_EQ(merge->previewPanel()->geometry(), f.expectedPreview());
    ASSERT_NE(merge->preview(), nullptr);
    EXPECT_EQ(merge->preview()->incomingTitle(), QStringLiteral("Dragged"));
    EXPECT_EQ(merge->preview()->destinationTitle(), QStringLiteral("Into"));
    EXPECT_FALSE(merge->isArmed());
    EXPECT_FALSE(merge->preview()->isHighlighted());

    f.hold(merge, onPreview, 0.2);
    EXPECT_FALSE(merge->isArmed());
    f.hold(merge, onPreview + QPoint(10, 0), 0.25);
    EXPECT_TRUE(merge->isArmed());
    EXPECT_TRUE(merge->preview()->isHighlighted());

    // The release ends the drag at once; the move waits for the next turn of the event loop.
    f.release(merge, onPreview, 0.3);
    EXPECT_EQ(f.dragged->titleBarMerge(), nullptr);
    EXPECT_FALSE(f.merged());
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.merged());
    TabGroup *group = f.into->noteWindow()->tabGroup();
    EXPECT_EQ(group->windows(), (QList<Window *>{f.into->noteWindow(), f.dragged->noteWindow()}));
    EXPECT_EQ(group->selectedWindow(), f.dragged->noteWindow());
    EXPECT_TRUE(f.dragged->isPinned());
}

TEST(NoteTitleBarMerge, ThePreviewMustHoldThePointerForTheWholeDelay) {
    MergeFixture f;
    NoteTitleBarMerge *merge = f.begin();
    ASSERT_NE(merge, nullptr);
    f.moveDragged(QPoint(10, 0));
    const QRect preview = f.expectedPreview();
    // In the title bar, above the preview: targeted but never armed.
    const QPoint titleBar(preview.center().x(), f.frameOf(f.into)->y() + 10);

    f.hold(merge, preview.center(), 0);
    f.hold(merge, titleBar, 0.2);
    EXPECT_EQ(merge->destination(), f.into);
    EXPECT_FALSE(merge->isArmed());
    ASSERT_NE(merge->previewPanel(), nullptr);
    EXPECT_TRUE(merge->previewPanel()->isVisible());
    // Back on it: the wait starts over.
    f.hold(merge, preview.center(), 0.3);
    f.hold(merge, preview.center(), 0.5);
    EXPECT_FALSE(merge->isArmed());
    f.hold(merge, titleBar + QPoint(0, 1000), 0.6); // below the window: nothing targeted
    EXPECT_EQ(merge->destination(), nullptr);
    EXPECT_EQ(merge->previewPanel(), nullptr);

    // A release before the delay is over leaves both windows as they were.
    f.hold(merge, preview.center(), 1);
    f.release(merge, preview.center(), 1.2);
    EXPECT_EQ(f.dragged->titleBarMerge(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.merged());
}

TEST(NoteTitleBarMerge, ThePreviewIsCentredAtTheTopOfTheContentAndAtMost240Wide) {
    MergeFixture f;
    NoteTitleBarMerge *merge = f.own();
    const struct {
        int contentWidth;
        int previewWidth;
    } cases[] = {{200, 176}, {263, 239}, {264, 240}, {900, 240}, {150, 126}};
    for (const auto &c : cases) {
        WindowFrame *frame = f.frameOf(f.into);
        frame->resize(frame->frameSizeForContentSize(QSize(c.contentWidth, 300)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.contentOf(f.into).width() == c.contentWidth; }))
            << f.contentOf(f.into).width();
        const QRect content = f.contentOf(f.into);
        const std::optional<NoteDropTarget> hit = merge->findDropTarget(content.topLeft() + QPoint(5, 5));
        ASSERT_TRUE(hit.has_value()) << c.contentWidth;
        EXPECT_EQ(hit->controller, f.into);
        EXPECT_EQ(hit->preview.width(), c.previewWidth) << c.contentWidth;
        EXPECT_EQ(hit->preview.height(), 30);
        EXPECT_EQ(hit->preview.top(), content.top() + 8);
        EXPECT_EQ(hit->preview.left() - content.left(), content.right() - hit->preview.right()) << c.contentWidth;
    }

    // The pointer targets from the title bar down to the preview's lower edge, inside the frame.
    const QRect content = f.contentOf(f.into);
    const QRect frame = f.frameOf(f.into)->geometry();
    const struct {
        QPoint at;
        bool targets;
    } points[] = {{QPoint(content.center().x(), frame.top() + 2), true},
                  {QPoint(content.left() + 1, content.top() + 37), true},
                  {QPoint(content.left() + 1, content.top() + 38), false},
                  {QPoint(frame.left() - 1, frame.top() + 10), false}};
    for (const auto &p : points) EXPECT_EQ(merge->findDropTarget(p.at).has_value(), p.targets) << p.at.y();

    // Only another note window counts: the dragged one with nothing under it targets nothing.
    f.frameOf(f.into)->move(2000, 2000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.frameOf(f.into)->pos() == QPoint(2000, 2000); }));
    EXPECT_FALSE(merge->findDropTarget(content.topLeft() + QPoint(5, 5)).has_value());
}

TEST(NoteTitleBarMerge, EscapeAndTheWindowsChangingCallTheDragOff) {
    const struct {
        const char *name;
        std::function<void(MergeFixture &)> happen;
    } causes[] = {
        {"Escape", [](MergeFixture &f) { QTest::keyClick(f.frameOf(f.dragged)->titleBar(), Qt::Key_Escape); }},
        {"destination closes", [](MergeFixture &f) { f.into->noteWindow()->performClose(); }},
        {"destination minimised", [](MergeFixture &f) { f.frameOf(f.into)->showMinimized(); }},
        {"sheet on the destination", [](MergeFixture &f) { f.openSheet(f.into); }},
        {"sheet on the dragged window", [](MergeFixture &f) { f.openSheet(f.dragged); }},
    };
    for (const auto &cause : causes) {
        SCOPED_TRACE(cause.name);
        MergeFixture f;
        NoteTitleBarMerge *merge = f.armed();
        ASSERT_NE(merge, nullptr);
        ASSERT_TRUE(merge->isArmed());
        const QPoint onPreview = f.expectedPreview().center();

        cause.happen(f);
        QCoreApplication::processEvents();
        EXPECT_TRUE(merge->isCancelled());
        EXPECT_FALSE(merge->isArmed());
        EXPECT_EQ(merge->destination(), nullptr);
        EXPECT_EQ(merge->previewPanel(), nullptr);
        // Nothing is targeted any more, and the release only ends the drag.
        f.hold(merge, onPreview, 1);
        EXPECT_EQ(merge->previewPanel(), nullptr);
        f.release(merge, onPreview, 1.1);
        EXPECT_EQ(f.dragged->titleBarMerge(), nullptr);
        QCoreApplication::processEvents();
        EXPECT_FALSE(f.merged());
    }
}

TEST(NoteTitleBarMerge, AWindowWithTabsOrWithoutADestinationStartsNoDrag) {
    MergeFixture f;
    EXPECT_TRUE(f.dragged->canStartTitleBarMerge());
    f.dragged->newTab();
    EXPECT_FALSE(f.dragged->canStartTitleBarMerge());
    f.dragged->beginTitleBarMerge();
    EXPECT_EQ(f.dragged->titleBarMerge(), nullptr);

    // The other, lone window starts one while there is a window to go to, and not once it is gone.
    EXPECT_TRUE(f.into->canStartTitleBarMerge());
    f.into->beginTitleBarMerge();
    ASSERT_NE(f.into->titleBarMerge(), nullptr);
    f.into->titleBarMerge()->tearDown();
    EXPECT_EQ(f.into->titleBarMerge(), nullptr);
    for (Window *window : f.dragged->noteWindow()->tabGroup()->windows()) window->close();
    f.into->beginTitleBarMerge();
    EXPECT_EQ(f.into->titleBarMerge(), nullptr);
}

TEST(NoteTitleBarMerge, TheMoveIsSkippedWhenTheDraggedWindowGainedTabsMeanwhile) {
    MergeFixture f;
    NoteTitleBarMerge *merge = f.armed();
    ASSERT_NE(merge, nullptr);
    f.release(merge, f.expectedPreview().center(), 0.3);
    // Before the deferred move runs, the dragged window becomes a tab group of its own.
    f.dragged->newTab();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.merged());
    EXPECT_EQ(f.into->noteWindow()->tabGroup()->count(), 1);
    EXPECT_EQ(f.dragged->noteWindow()->tabGroup()->count(), 2);
}

TEST(NoteTitleBarMerge, ThePollAndTheReleaseEventDriveTheDragAndItEndsOnce) {
    MergeFixture f;
    NoteTitleBarMerge *merge = f.own();
    merge->setClock([&f] { return f.now; });
    merge->setPointerSource([&f] { return f.pointer; });
    f.pointer = {true, QPoint(-1000, -1000)};
    merge->start();
    f.moveDragged(QPoint(10, 0));
    merge->windowDidMove();
    f.pointer = {true, f.expectedPreview().center()};
    QTest::qWait(50);
    EXPECT_EQ(merge->destination(), f.into);
    f.now += 0.25;
    QTest::qWait(50);
    EXPECT_TRUE(merge->isArmed());

    // A release anywhere in the application ends it, before the poll sees the button up.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(f.pointer.global), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.frameOf(f.dragged)->titleBar(), &release);
    EXPECT_EQ(f.finished, 1);
    EXPECT_FALSE(merge->isRunning());
    f.pointer.leftButtonDown = false;
    QTest::qWait(50);
    EXPECT_EQ(f.finished, 1);
    EXPECT_TRUE(f.merged());
}

// What the platform delivers for a press, a double click's second press, moves and a release.
void sendMouse(QWidget *to, QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(to->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

void dragFrom(QWidget *on, const QPoint &from) {
    for (int step = 1; step <= 4; ++step) sendMouse(on, QEvent::MouseMove, from + QPoint(step * 8, 0), Qt::LeftButton);
}

TEST(NoteTitleBarMerge, TheTitleBarStartsADragOnlyFromASingleClickOnItsEmptyParts) {
    MergeFixture f;
    TitleBar *bar = f.frameOf(f.dragged)->titleBar();
    const QPoint empty(bar->width() / 2, bar->height() / 2);

    // The second press of a double click, held and moved.
    sendMouse(bar, QEvent::MouseButtonPress, empty, Qt::LeftButton);
    sendMouse(bar, QEvent::MouseButtonRelease, empty, Qt::NoButton);
    sendMouse(bar, QEvent::MouseButtonDblClick, empty, Qt::LeftButton);
    dragFrom(bar, empty);
    EXPECT_EQ(f.dragged->titleBarMerge(), nullptr);
    sendMouse(bar, QEvent::MouseButtonRelease, empty, Qt::NoButton);
    if (f.frameOf(f.dragged)->isZoomed()) f.frameOf(f.dragged)->zoom();

    // A window button.
    WindowButton *minimize = bar->minimizeButton();
    sendMouse(minimize, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    dragFrom(minimize, QPoint(2, 2));
    EXPECT_EQ(f.dragged->titleBarMerge(), nullptr);
    sendMouse(minimize, QEvent::MouseButtonRelease, QPoint(40, 2), Qt::NoButton);

    // A single press on the bar itself, moved past the drag distance; the release ends it.
    sendMouse(bar, QEvent::MouseButtonPress, empty, Qt::LeftButton);
    dragFrom(bar, empty);
    ASSERT_NE(f.dragged->titleBarMerge(), nullptr);
    sendMouse(bar, QEvent::MouseButtonRelease, empty + QPoint(32, 0), Qt::NoButton);
    EXPECT_EQ(f.dragged->titleBarMerge(), nullptr);
}

TEST(NoteTitleBarMerge, WindowAtPointLooksFromFloatingFramesDownAndSkipsDownToBelow) {
    MergeFixture f;
    f.frameOf(f.into)->activateWindow();
    f.frameOf(f.into)->raise();
    f.frameOf(f.dragged)->activateWindow();
    QCoreApplication::processEvents();
    const QPoint overlap(450, 400);
    Window *front = NoteTitleBarMerge::windowAtPoint(overlap, nullptr);
    ASSERT_NE(front, nullptr);
    Window *back = front == f.into->noteWindow() ? f.dragged->noteWindow() : f.into->noteWindow();
    EXPECT_EQ(NoteTitleBarMerge::windowAtPoint(overlap, front), back);
    EXPECT_EQ(NoteTitleBarMerge::windowAtPoint(overlap, back), nullptr);
    EXPECT_EQ(NoteTitleBarMerge::windowAtPoint(QPoint(120, 120), nullptr), f.into->noteWindow());
    EXPECT_EQ(NoteTitleBarMerge::windowAtPoint(QPoint(5, 5), nullptr), nullptr);

    // A pinned window floats above the rest, whichever was activated last.
    NoteWindowController::forWindow(back)->togglePinned();
    EXPECT_EQ(NoteTitleBarMerge::windowAtPoint(overlap, nullptr), back);
    // A minimised one is not there.
    back->miniaturize();
    QCoreApplication::processEvents();
    EXPECT_EQ(NoteTitleBarMerge::windowAtPoint(overlap, nullptr), front);
}

TEST(NoteTabDropPreview, ChipsNameTheirWindowsAndLightUpInTheAccentColour) {
    NoteTabDropPreview preview(QStringLiteral("notes.txt"), QStringLiteral("Untitled"));
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    palette.setColor(QPalette::Mid, QColor(200, 200, 200));
    palette.setColor(QPalette::Highlight, QColor(0, 100, 250));
    preview.setPalette(palette);
    preview.resize(176, 30);
    EXPECT_EQ(preview.objectName(), QStringLiteral("Quillet.TabDropPreview"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&preview);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Grouping);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Drop to add notes.txt as a tab"));

    // Destination first, equal halves with 3 points between them, full height.
    EXPECT_EQ(preview.destinationChip(), QRect(0, 0, 86, 30));
    EXPECT_EQ(preview.incomingChip(), QRect(90, 0, 86, 30));
    // Without a compositor the panel is cut to the chips: nothing between them or at their corners.
    const QRegion shape = NoteTabDropPreview::shape(preview.size());
    EXPECT_TRUE(shape.contains(QPoint(43, 15)));
    EXPECT_TRUE(shape.contains(QPoint(133, 15)));
    EXPECT_FALSE(shape.contains(QPoint(87, 15)));
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(175, 29)));

    const NoteTabDropPreview::ChipStyle destination = preview.destinationStyle();
    EXPECT_EQ(destination.background, QColor(255, 255, 255));
    EXPECT_EQ(destination.border, QColor(200, 200, 200));
    EXPECT_EQ(destination.borderWidth, 1);
    NoteTabDropPreview::ChipStyle incoming = preview.incomingStyle();
    EXPECT_EQ(incoming.background, QColor(255, 255, 255));
    EXPECT_EQ(incoming.border, QColor(0, 100, 250));
    EXPECT_EQ(incoming.borderWidth, 1);

    preview.setHighlighted(true);
    incoming = preview.incomingStyle();
    // A fifth of the way toward the accent.
    EXPECT_EQ(incoming.background, QColor(204, 224, 254));
    EXPECT_EQ(incoming.border, QColor(0, 100, 250));
    EXPECT_EQ(incoming.borderWidth, 2);
    EXPECT_EQ(preview.destinationStyle().background, QColor(255, 255, 255));
}

} // namespace
