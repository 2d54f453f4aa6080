// Each tab's copy and Auto Paste buttons: the width budget, hover and selection, the Auto Paste
// target's permanent button and its labels; and which menu a right click opens where.
#include "NoteWindowHarness.h"
#include "app/NoteTabActionsView.h"
#include "document/NoteTextStorage.h"
#include "platform/text/core/TextStorage.h"
#include "editor/NoteEditorViewController.h"
#include "editor/NoteTextView.h"
#include "platform/windows/TabGroup.h"
#include "platform/windows/TabStrip.h"
#include "platform/windows/TitleBar.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowFrame.h"
#include "preferences/QuickActionPreferences.h"
#include "titlebar/TitlebarActionButton.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHoverEvent>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using QA = QuickActionIdentifier;

QStringList strings(std::initializer_list<const char *> texts) {
    QStringList result;
    for (const char *text : texts) result.append(QString::fromUtf8(text));
    return result;
}

// One shown window of the given width with tabs 0…count-1, each holding "note <i>"; tab 0 selected.
struct TabsWindow {
    explicit TabsWindow(int count, int width = 600) {
        harness.services.quickActions.setEnabled(true, QA::copy);
        harness.services.quickActions.setEnabled(true, QA::autoPaste);
        harness.controller.openUntitledDocument(true, nullptr);
        for (int i = 1; i < count; ++i) first()->newTab();
        frame().resize(width, 400);
        for (Window *window : group().windows()) notes.append(NoteWindowController::forWindow(window));
        for (int i = 0; i < notes.size(); ++i)
            notes.at(i)->editor()->textView()->insertText(QStringLiteral("note %1").arg(i));
        group().selectWindow(first()->noteWindow());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        settle();
    }
    ~TabsWindow() { QApplication::clipboard()->clear(); }
    // Tab refreshes and store announcements arrive on the next turns of the event loop.
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    NoteWindowController *first() const { return harness.windows.front(); }
    TabGroup &group() const { return *first()->noteWindow()->tabGroup(); }
    WindowFrame &frame() const { return *group().frame(); }
    QTabBar *bar() const { return frame().tabStrip()->tabBar(); }
    NoteTabActionsView *view(int tab) const {
        return qobject_cast<NoteTabActionsView *>(notes.at(tab)->noteWindow()->tabAccessoryView());
    }
    // Which kinds each tab's view may show, as "cC" strings ('-' for a kind it may not).
    QStringList kinds() const {
        QStringList result;
        for (int i = 0; i < notes.size(); ++i) {
            const NoteTabActionsView *v = view(i);
            result.append(!v ? QStringLiteral("none")
                             : QString::fromLatin1(v->canCopy() ? "c" : "-") +
                                   QLatin1Char(v->canCapture() ? 'C' : '-'));
        }
        return result;
    }
    void hover(const QPoint &at) const {
        QHoverEvent move(QEvent::HoverMove, at, bar()->mapToGlobal(at), at);
        QApplication::sendEvent(bar(), &move);
    }
    void leave() const {
        QEvent leaving(QEvent::Leave);
        QApplication::sendEvent(bar(), &leaving);
    }

    NoteWindowHarness harness;
    QList<NoteWindowController *> notes;
};

TEST(NoteTabActionsView, EveryTabGetsItsButtonsOnlyWhileEachTabHasTheBudget) {
    TabsWindow five(5);
    // 5 × 112 = 560 fits in 600.
    EXPECT_EQ(five.kinds(), QStringList(5, QStringLiteral("cC")));
    for (int i = 0; i < 5; ++i) {
        NoteTabActionsView *view = five.view(i);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->size(), QSize(40, 20));
        // Shown inside its own tab.
        EXPECT_EQ(five.bar()->tabButton(i, QTabBar::RightSide), view);
        EXPECT_TRUE(five.bar()->tabRect(i).contains(view->geometry())) << i;
    }

    // A sixth tab makes 672: no tab offers buttons, except the Auto Paste target's.
    five.first()->newTab();
    five.notes.append(NoteWindowController::forWindow(five.group().windows().at(1)));
    five.notes.move(5, 1);
    TabsWindow::settle();
    EXPECT_EQ(five.kinds(), QStringList(6, QStringLiteral("--")));
    five.notes.at(3)->toggleAutoPaste();
    TabsWindow::settle();
    EXPECT_EQ(five.kinds(), strings({"--", "--", "--", "-C", "--", "--"}));
    EXPECT_TRUE(five.view(3)->captureButton()->isVisible());
    EXPECT_EQ(five.view(3)->width(), 20);
    EXPECT_TRUE(five.bar()->tabRect(3).contains(five.view(3)->geometry()));

    // Widening the window gives every tab its buttons back; closing down to one removes them.
    five.frame().resize(700, 400);
    TabsWindow::settle();
    EXPECT_EQ(five.kinds(), QStringList(6, QStringLiteral("cC")));
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(five.bar()->tabRect(i).contains(five.view(i)->geometry())) << i;
    for (int i = 5; i >= 1; --i) five.notes.at(i)->noteWindow()->close();
    TabsWindow::settle();
    EXPECT_EQ(five.view(0), nullptr);
    five.notes.at(3)->toggleAutoPaste();
}

TEST(NoteTabActionsView, HidingCopyInTheSettingsPutsAutoPasteAtTheLeftEdge) {
    TabsWindow tabs(2);
    ASSERT_NE(tabs.view(1), nullptr);
    EXPECT_EQ(tabs.view(1)->captureButton()->x(), 20);
    const int tabWidth = tabs.bar()->tabRect(1).width();
    tabs.harness.services.quickActions.setEnabled(false, QA::copy);
    TabsWindow::settle();
    EXPECT_EQ(tabs.bar()->tabRect(1).width(), tabWidth - 20);
    for (int i = 0; i < 2; ++i) {
        NoteTabActionsView *view = tabs.view(i);
        EXPECT_FALSE(view->canCopy());
        EXPECT_FALSE(view->copyButton()->isVisibleTo(view));
        EXPECT_EQ(view->captureButton()->pos(), QPoint(0, 0));
        EXPECT_EQ(view->size(), QSize(20, 20));
        // The tab follows its narrower view.
        EXPECT_TRUE(tabs.bar()->tabRect(i).contains(view->geometry())) << i;
    }
    // Neither kind: the view keeps 1 point so the tab keeps it.
    tabs.harness.services.quickActions.setEnabled(false, QA::autoPaste);
    TabsWindow::settle();
    EXPECT_EQ(tabs.view(1)->size(), QSize(1, 20));
    EXPECT_EQ(tabs.bar()->tabButton(1, QTabBar::RightSide), tabs.view(1));
}

TEST(NoteTabActionsView, TheSelectedTabShowsItsButtonsOthersOnlyUnderThePointer) {
    TabsWindow tabs(3);
    const auto shown = [&](int tab) {
        const NoteTabActionsView *view = tabs.view(tab);
        return view->copyButton()->isVisibleTo(view) && view->captureButton()->isVisibleTo(view);
    };
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    EXPECT_FALSE(tabs.view(1)->captureButton()->isVisibleTo(tabs.view(1)));

    // Over tab 1 (on its title, away from the buttons), then over tab 2, then out of the bar.
    tabs.hover(tabs.bar()->tabRect(1).topLeft() + QPoint(8, 4));
    EXPECT_TRUE(shown(1));
    EXPECT_FALSE(shown(2));
    tabs.hover(tabs.bar()->tabRect(2).center());
    EXPECT_FALSE(shown(1));
    EXPECT_TRUE(shown(2));
    tabs.leave();
    EXPECT_FALSE(shown(2));
    EXPECT_TRUE(shown(0));

    // Selection moves the permanent buttons along, once the tabs have refreshed.
    tabs.group().selectWindow(tabs.notes.at(2)->noteWindow());
    TabsWindow::settle();
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(2));
}

TEST(NoteTabActionsView, AutoPasteRelabelsTheTabsButtonAndKeepsItShown) {
    TabsWindow tabs(2);
    TitlebarActionButton *capture = tabs.view(1)->captureButton();
    EXPECT_EQ(capture->accessibleName(), QStringLiteral("Start Auto Paste for this note"));
    EXPECT_EQ(capture->toolTip(), QStringLiteral("Toggle Auto Paste"));
    EXPECT_EQ(tabs.view(1)->copyButton()->accessibleName(), QStringLiteral("Copy Note"));
    EXPECT_EQ(tabs.view(1)->copyButton()->toolTip(), QStringLiteral("Copy Note"));

    // The tab's own button starts Auto Paste for its note, which need not be the selected one.
    tabs.hover(tabs.bar()->tabRect(1).center());
    capture->click();
    EXPECT_TRUE(tabs.notes.at(1)->isAutoPasteTarget());
    EXPECT_EQ(capture->accessibleName(), QStringLiteral("Stop Auto Paste for this note"));
    tabs.leave();
    EXPECT_TRUE(capture->isVisibleTo(tabs.view(1)));
    EXPECT_FALSE(tabs.view(1)->copyButton()->isVisibleTo(tabs.view(1)));

    // Another note taking over stops this one: relabelled, and hidden again off hover.
    tabs.notes.at(0)->toggleAutoPaste();
    TabsWindow::settle();
    EXPECT_EQ(capture->accessibleName(), QStringLiteral("Start Auto Paste for this note"));
    EXPECT_FALSE(capture->isVisibleTo(tabs.view(1)));
    EXPECT_EQ(tabs.view(0)->captureButton()->accessibleName(), QStringLiteral("Stop Auto Paste for this note"));
    tabs.notes.at(0)->toggleAutoPaste();
    TabsWindow::settle();
    EXPECT_EQ(tabs.view(0)->captureButton()->accessibleName(), QStringLiteral("Start Auto Paste for this note"));

    // The copy button copies its own tab's note.
    tabs.view(1)->copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("note 1"));
}

// The menu a right click at a point of a widget brings up (closed again), as item titles; an
// empty list when none came up.
QStringList menuForRightClick(QWidget *widget, const QPoint &at) {
    QStringList items;
    // A blocking menu (the editor's) is read and closed from inside its own loop.
    const auto readAndClose = [&items] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) return;
        for (const QAction *item : menu->actions())
            if (!item->isSeparator()) items.append(item->text());
        menu->close();
    };
    // Gone with this call, so a menu that did not block leaves no reader behind.
    QObject reading;
    QTimer::singleShot(0, &reading, readAndClose);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    if (items.isEmpty()) readAndClose();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return items;
}

TEST(NoteTabActionsView, RightClicksOpenTheMenuOfWhatIsUnderThePointer) {
    TabsWindow tabs(3);
    Document *other = tabs.harness.controller.openUntitledDocument(true, nullptr);
    ASSERT_NE(other, nullptr);
    tabs.frame().activateWindow();
    tabs.group().selectWindow(tabs.notes.at(0)->noteWindow());
    TabsWindow::settle();
    const QString open = QStringLiteral("Open\u2026");
    const QString move = QStringLiteral("Move to Window");

    // A tab that is not selected: its own menu, with Move to Window and without Open….
    QStringList menu = menuForRightClick(tabs.bar(), tabs.bar()->tabRect(2).topLeft() + QPoint(8, 4));
    EXPECT_FALSE(menu.contains(open));
    EXPECT_TRUE(menu.contains(move));
    EXPECT_EQ(menu.mid(0, 3), strings({"Open in New Tab\u2026", "New Tab", "New Document"}));
    // The same menu from the tab's buttons.
    EXPECT_EQ(menuForRightClick(tabs.view(2)->captureButton(), {5, 5}), menu);
    // It is tab 2's menu: its Copy copies note 2 although tab 0 is selected.
    QTimer::singleShot(0, tabs.bar(), [] {
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        for (QAction *item : popup ? popup->actions() : QList<QAction *>())
            if (item->text() == QStringLiteral("Copy")) item->trigger();
        if (popup) popup->close();
    });
    QContextMenuEvent onTab(QContextMenuEvent::Mouse, tabs.bar()->tabRect(2).center(),
                            tabs.bar()->mapToGlobal(tabs.bar()->tabRect(2).center()));
    QApplication::sendEvent(tabs.bar(), &onTab);
    QTest::qWait(20);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("note 2"));

    // The title bar, and the tab bar beside the tabs, are title bar: Open… is offered.
    menu = menuForRightClick(tabs.frame().titleBar(), tabs.frame().titleBar()->rect().center());
    EXPECT_TRUE(menu.contains(open));
    EXPECT_FALSE(menu.contains(move));
    QTabBar *bar = tabs.bar();
    const QPoint besideTabs(bar->tabRect(bar->count() - 1).right() + 10, bar->height() / 2);
    ASSERT_LT(besideTabs.x(), bar->width());
    EXPECT_TRUE(menuForRightClick(bar, besideTabs).contains(open));

    // The frame's background below the title bar: no Open….
    menu = menuForRightClick(&tabs.frame(), {tabs.frame().width() / 2, tabs.frame().height() - 2});
    EXPECT_FALSE(menu.isEmpty());
    EXPECT_FALSE(menu.contains(open));
    EXPECT_TRUE(menu.contains(QStringLiteral("New Tab")));

    // The note's text: the editor's own menu.
    NoteTextView *text = tabs.notes.at(0)->editor()->textView();
    menu = menuForRightClick(text->viewport(), {10, 10});
    EXPECT_TRUE(menu.contains(QStringLiteral("Select All")));
    EXPECT_FALSE(menu.contains(QStringLiteral("Open in New Tab\u2026")));
}

TEST(NoteTabActionsView, PlusAddsAnEmptyNoteAsTheNextTabPinnedLikeTheWindow) {
    TabsWindow tabs(3);
    tabs.group().selectWindow(tabs.notes.at(1)->noteWindow());
    tabs.first()->togglePinned();
    tabs.frame().tabStrip()->newTabButton()->click();
    ASSERT_EQ(tabs.group().count(), 4);
    Window *added = tabs.group().windows().at(2);
    EXPECT_EQ(tabs.group().selectedWindow(), added);
    NoteWindowController *note = NoteWindowController::forWindow(added);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isPinned());
    EXPECT_EQ(note->editor()->textView()->textStorage()->string(), QString());
}

} // namespace
