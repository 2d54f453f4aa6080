// The note's context menus and the validation of its window-menu items.
#include "app/MainMenuBuilder.h"
#include "app/NoteWindowController.h"
#include "app/QuilletDocumentController.h"
#include "document/NoteDocument.h"
#include "editor/NoteEditorQuickActionMenuProvider.h"
#include "editor/NoteEditorViewController.h"
#include "editor/NoteTextView.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/MessageBoxDocumentInteraction.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowFrame.h"
#include "platform/windows/WindowOrder.h"
#include "settings/AppLinkFailurePresenter.h"
#include "settings/WorkspaceURLOpener.h"
#include "preferences/QuickActionIdentifier.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

namespace {

using QA = QuickActionIdentifier;

// One note in a shown window, with the main menu built around the same services. The note's
// controller is made from services and controller, so the note has to be deleted before those
// members are.
struct ContextMenuFixture {
    ContextMenuFixture() {
        static const QString config = testsupport::makeTempDir();
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        // Installed before makeWindowControllers, since window is filled in only when this factory
        // runs. It captures this, so it must not outlive the fixture.
        NoteDocument::setWindowControllerFactory([this](NoteDocument &note) {
            auto made = std::make_unique<NoteWindowController>(note, services, controller);
            // The raw pointer is taken before ownership leaves with the return; window never owns
            // the controller.
            window = made.get();
            return made;
        });
        menu.buildMainMenu();
        document = new NoteDocument;
        document->makeWindowControllers();
        document->showWindows();
    }
    ~ContextMenuFixture() {
        // The destructor body runs before any member is destroyed, so the note goes while services
        // and controller still exist. If the note is already gone the pointer is null and the
        // delete does nothing.
        delete document.data();
        NoteDocument::setWindowControllerFactory({});
        // The presenter is shared by all windows, and one test installs its own. Clearing it lets
        // the next test start with Settings disabled, whatever the test order.
        NoteWindowController::setSettingsPresenter({});
    }
    // Looks one level deep through the menu bar and returns the first item with exactly this
    // title, or null when there is none.
    QAction *windowMenuItem(const QString &title) const {
        for (QAction *top : window->noteWindow()->frame()->menuBar()->actions())
            if (top->menu())
                for (QAction *item : top->menu()->actions())
                    if (item->text() == title) return item;
        return nullptr;
    }

    // Members are built in this order, and later ones take references to earlier ones: services
    // and interaction need defaults, controller needs interaction, and menu needs nearly all of
    // them.
    UserDefaults defaults;
    AppServices services{defaults};
    MessageBoxDocumentInteraction interaction{defaults};
    QuilletDocumentController controller{interaction};
    WorkspaceURLOpener opener;
    AppLinkFailurePresenter linkFailures;
    // The window menu items live in the main menu, which every frame's bar shows.
    MainMenuBuilder menu{{services.documentStatistics, controller, controller,
                          [] { return WindowOrder::shared().keyWindow(); }, {}, services.quickActions, opener,
                          linkFailures}};
    QPointer<NoteDocument> document;
    NoteWindowController *window = nullptr;
};

QStringList names(std::initializer_list<const char *> texts) {
    QStringList result;
    for (const char *text : texts) result.append(QString::fromUtf8(text));
    return result;
}

// Separators become "-", so an expected list checks the grouping as well as the order.
QStringList titles(const QList<QAction *> &items) {
    QStringList result;
    for (const QAction *item : items) result.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return result;
}

TEST(NoteWindowContextMenu, MenuOrderPutsNewTabAndNewDocumentBeforeSettings) {
    struct Case {
        QList<QA> ordered, expected;
    };
    // New Tab and New Document are taken out of the list wherever they stand, then put back in
    // that order just before Settings. The first case leaves copy, options, pin and inserts the
    // pair after copy. Without Settings they go at the end, and they are added even when the list
    // lacks them.
    const Case cases[] = {
        {{QA::newTab, QA::copy, QA::options, QA::pin, QA::newDocument},
         {QA::copy, QA::newTab, QA::newDocument, QA::options, QA::pin}},
        {{QA::newDocument, QA::copy, QA::newTab}, {QA::copy, QA::newTab, QA::newDocument}},
        {{QA::options}, {QA::newTab, QA::newDocument, QA::options}},
        {{}, {QA::newTab, QA::newDocument}},
    };
    for (const Case &c : cases) EXPECT_EQ(NoteWindowController::contextMenuOrder(c.ordered), c.expected);
}

TEST(NoteWindowContextMenu, EditorSectionHoldsEveryActionThenViewAllMarkedAndRunningHere) {
    ContextMenuFixture f;
    // Hidden actions are offered too: the context menu is where they stay reachable.
    f.services.quickActions.setEnabled(false, QA::removeDuplicateLines);
    // The editor asks its window for the section when it builds the text's context menu.
    QMenu menu;
    NoteEditorViewController *editor = f.window->editor();
    // The menu starts empty, so every item read below was put there by this call. It fills and
    // returns the menu it was given.
    ASSERT_EQ(editor->textViewMenuForEvent(editor->textView(), &menu, nullptr, 0), &menu);
    const QList<QAction *> items = menu.actions();
    // The checks below go by position: 2 is Pin, 3 and 4 remove lines, 7 is Settings, 8 the
    // separator and 9 View.
    EXPECT_EQ(titles(items), names({"Copy", "Auto Paste", "Pin", "Remove Empty Lines", "Remove Duplicate Lines",
                                    "New Tab", "New Document", "Settings", "-", "View"}));
    for (const QAction *item : items)
        if (!item->isSeparator()) {
            EXPECT_TRUE(NoteEditorQuickActionMenuProvider::isContextQuickAction(item)) << item->text().toStdString();
        }
    ASSERT_NE(items.last()->menu(), nullptr);
    EXPECT_FALSE(items.last()->menu()->actions().isEmpty());
    EXPECT_EQ(items[3]->toolTip(), QStringLiteral("Remove Empty Lines. Undo restores all removed lines."));
    EXPECT_EQ(items[4]->toolTip(), QStringLiteral("Remove Duplicate Lines. Undo restores all removed lines."));
    EXPECT_FALSE(items[0]->icon().isNull()) << "the section's items are decorated";
    // Settings is enabled only once a presenter has been set, and the fixture sets none.
    EXPECT_FALSE(items[7]->isEnabled()) << "no settings window to show";
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(items[i]->isEnabled()) << i;

    items[2]->trigger();
    EXPECT_TRUE(f.window->isPinned());
    NoteWindowController::setSettingsPresenter([] {});
    // Asked for anew, because the presenter was installed after the first items were built. These
    // items have no menu to hold them, so the test deletes them itself.
    QList<QAction *> again = f.window->quickActionContextMenuItems();
    EXPECT_TRUE(again[7]->isEnabled());
    qDeleteAll(again);
}

TEST(NoteWindowContextMenu, NoteMenuOffersOpeningThenNewThenTheRestWithoutRepeats) {
    ContextMenuFixture f;
    // The caller owns the returned menu. Passing true puts Open… first; New Tab and New Document
    // move up to the opening group and do not appear again beside Settings.
    std::unique_ptr<QMenu> withOpen(f.window->noteContextMenu(true));
    EXPECT_EQ(titles(withOpen->actions()),
              names({"Open\u2026", "Open in New Tab\u2026", "New Tab", "New Document", "-", "Copy", "Auto Paste", "Pin",
                     "Remove Empty Lines", "Remove Duplicate Lines", "Settings", "-", "View"}));
    EXPECT_TRUE(withOpen->actions()[2]->icon().isNull()) << "New Tab and New Document are plain";

    auto *move = new QMenu(QStringLiteral("Move to Window"));
    // The given submenu lands fourth, after New Document and still ahead of the first separator.
    std::unique_ptr<QMenu> withMove(f.window->noteContextMenu(false, move));
    const QList<QAction *> items = withMove->actions();
    EXPECT_EQ(titles(items.mid(0, 5)),
              names({"Open in New Tab\u2026", "New Tab", "New Document", "Move to Window", "-"}));
    EXPECT_EQ(items[3]->menu(), move);

    // A sheet on the window blocks the items that would add to it.
    auto *sheet = new QDialog;
    f.window->noteWindow()->frame()->beginSheet(sheet);
    std::unique_ptr<QMenu> underSheet(f.window->noteContextMenu(false));
    // Without Open… the positions shift up by one: 0 is Open in New Tab… and 1 is New Tab, which
    // would both add to this window. New Document at 2 stays available.
    EXPECT_FALSE(underSheet->actions()[0]->isEnabled());
    EXPECT_FALSE(underSheet->actions()[1]->isEnabled());
    EXPECT_TRUE(underSheet->actions()[2]->isEnabled());
    sheet->reject();
}

TEST(NoteWindowContextMenu, ValidationChecksWindowMenuItemsButLeavesContextItemsAlone) {
    ContextMenuFixture f;
    QAction *pin = f.windowMenuItem(QStringLiteral("Pin Window on Top"));
    QAction *autoPaste = f.windowMenuItem(QStringLiteral("Auto Paste"));
    QAction *removeEmpty = f.windowMenuItem(QStringLiteral("Remove Empty Lines"));
    ASSERT_TRUE(pin && autoPaste && removeEmpty);
    std::unique_ptr<QAction> contextPin(f.window->quickActionMenuItem(QA::pin, true));
    // An action that is not checkable reports unchecked whatever validation does, so the last
    // check would prove nothing without this.
    contextPin->setCheckable(true);

    f.window->togglePinned();
    // Both states are set wrong on purpose: the window is pinned but its item unchecked, and the
    // other item is disabled. Validation has to correct them from the window's real state.
    pin->setChecked(false);
    removeEmpty->setEnabled(false);
    for (QAction *item : {pin, autoPaste, removeEmpty, contextPin.get()}) EXPECT_TRUE(f.window->validateMenuItem(item));
    EXPECT_TRUE(pin->isChecked());
    EXPECT_FALSE(autoPaste->isChecked());
    EXPECT_TRUE(removeEmpty->isEnabled());
    EXPECT_FALSE(contextPin->isChecked()) << "a context item keeps its decorated look";

    f.window->togglePinned();
    EXPECT_TRUE(f.window->validateMenuItem(pin));
    EXPECT_FALSE(pin->isChecked());
    // A null item is accepted and counts as valid.
    EXPECT_TRUE(f.window->validateMenuItem(nullptr));
}

} // namespace
