// Note windows as tabs: new tabs, files opened as tabs, one pinned state per group, the
// "Move to Window" destinations and their names, tab moves, and coalesced refreshes.
#include "app/NoteWindowController.h"
#include "app/QuilletDocumentController.h"
#include "document/NoteDocument.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/DocumentInteraction.h"
#include "platform/windows/TabGroup.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowFrame.h"
#include "preferences/QuickActionIdentifier.h"
#include "support/TestSupport.h"
#include "titlebar/NoteTitlebarActionsViewController.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs note windows through their tab operations on shown windows and reads the results back from
// tab groups, pin states and title bar actions. QuietInteraction answers the document controller's
// questions without a dialog, so no test waits for a user; ScriptedOpener takes the place of the
// open panel, and TabsFixture supplies notes and files. A test typically changes a group, turns
// the event loop where refreshes or deletions are deferred, and then checks the group's order,
// selection or pin.
class QuietInteraction final : public DocumentInteraction {
public:
    ReviewAnswer reviewChanges(Document &, QWidget *) override { return ReviewAnswer::DontSave; }
    DiskChangeAnswer fileChangedOnDisk(Document &, QWidget *) override { return DiskChangeAnswer::Cancel; }
    bool confirmRevert(Document &, QWidget *) override { return false; }
    std::optional<QUrl> chooseSaveLocation(Document &, QWidget *) override { return std::nullopt; }
    void presentError(const Error &, QWidget *) override {}
};

// An open panel that answers at once with the given files and opens them through the controller.
class ScriptedOpener final : public TabFileOpening {
public:
    explicit ScriptedOpener(QuilletDocumentController &controller) : m_controller(controller) {}
    void beginOpenPanelWithCompletion(std::function<void(std::optional<QList<QUrl>>)> completion) override {
        // Runs before this call returns, so a test can check the outcome straight after
        // openFilesInTabs(). A nullopt in `chosen` plays a cancelled panel.
        completion(chosen);
    }
    void openDocument(const QUrl &url, bool display, const OpenDocumentCompletion &completion) override {
        // Goes through the fixture's controller, so the opened files become documents that
        // documentForUrl() can find afterwards.
        m_controller.openDocument(url, display, completion);
    }
    void noteNewRecentDocument(const QUrl &url) override { recents.append(url); }

    std::optional<QList<QUrl>> chosen;
    QList<QUrl> recents;

private:
    QuilletDocumentController &m_controller;
};

struct TabsFixture {
    TabsFixture() {
        static const QString config = testsupport::makeTempDir();
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        // The factory captures `this` and hands out references to services and controller, so the
        // destructor replaces it with an empty one.
        NoteDocument::setWindowControllerFactory(
            [this](NoteDocument &note) { return std::make_unique<NoteWindowController>(note, services, controller); });
    }
    // The controller deletes its documents and their windows as it goes.
    ~TabsFixture() { NoteDocument::setWindowControllerFactory({}); }
    // A new note in a shown window of its own.
    NoteWindowController *newNote() {
        Document *document = controller.openUntitledDocument(true, nullptr);
        NoteWindowController *note = NoteWindowController::forDocument(document);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(note->noteWindow()->frame()));
        return note;
    }
    QUrl file(const QString &relative, const QByteArray &text = "text") {
        const QString path = dir + QLatin1Char('/') + relative;
        // Creates the folders in `relative` first, so "Work/notes.txt" works in an empty
        // directory. The QFile closes when it goes out of scope, which puts the text on disk
        // before the caller uses the URL.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return QUrl::fromLocalFile(path);
    }
    static QList<Window *> windowsOf(std::initializer_list<NoteWindowController *> notes) {
        QList<Window *> windows;
        for (NoteWindowController *note : notes) windows.append(note->noteWindow());
        return windows;
    }

    UserDefaults defaults;
    AppServices services{defaults};
    QuietInteraction interaction;
    QuilletDocumentController controller{interaction};
    // A fresh directory for each fixture, so equal file names in different tests don't meet.
    QString dir = testsupport::makeTempDir();
};

bool showsAction(NoteWindowController *note, QuickActionIdentifier action) {
    const NoteTitlebarActionsViewController *actions = note->titlebarActions();
    // The overflow list counts too: an action squeezed out of a narrow title bar is still offered,
    // and false means that it was withdrawn.
    return actions->visibleActions().contains(action) || actions->overflowActions().contains(action);
}

TEST(NoteWindowTabs, ANewTabJoinsTheWindowRightAfterItPinnedLikeIt) {
    TabsFixture f;
    NoteWindowController *a = f.newNote();
    // Without this starting point, the later check that copy has left the title bar would prove
    // nothing.
    ASSERT_TRUE(showsAction(a, QuickActionIdentifier::copy));
    a->togglePinned();
    a->newTab();
    TabGroup *group = a->noteWindow()->tabGroup();
    ASSERT_EQ(group->count(), 2);
    // `a` is at index 0, so the tab right after it is at index 1.
    NoteWindowController *tab = NoteWindowController::forWindow(group->windows().at(1));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(group->selectedWindow(), tab->noteWindow());
    EXPECT_TRUE(tab->isPinned());
    EXPECT_TRUE(group->frame()->isTabBarVisible());
    // In a group, copy and Auto Paste leave the title bar for the tabs.
    EXPECT_FALSE(showsAction(a, QuickActionIdentifier::copy));
    EXPECT_FALSE(showsAction(tab, QuickActionIdentifier::autoPaste));
    EXPECT_TRUE(showsAction(tab, QuickActionIdentifier::pin));

    // Pinning is for the whole group: unpinning one tab unpins both.
    tab->togglePinned();
    EXPECT_FALSE(a->isPinned());
    EXPECT_FALSE(tab->isPinned());

    // No tab while a sheet is open on the window.
    auto *sheet = new QDialog;
    group->frame()->beginSheet(sheet);
    a->newTab();
    EXPECT_EQ(group->count(), 2);
    // Ends the sheet before the fixture takes the windows down.
    sheet->reject();
}

TEST(NoteWindowTabs, FilesOpenAsConsecutiveTabsInOrderAndBadOnesAreReported) {
    TabsFixture f;
    NoteWindowController *a = f.newNote();
    a->newTab();
    TabGroup *group = a->noteWindow()->tabGroup();
    NoteWindowController *b = NoteWindowController::forWindow(group->windows().at(1));
    // The new tab had become the selected one. With `b` sitting after `a`, files inserted behind
    // `a` can be told from files appended at the end.
    group->selectWindow(a->noteWindow());
    // Open elsewhere already: only shown, not pulled into this group.
    NoteWindowController *elsewhere =
        NoteWindowController::forDocument(f.controller.openUntitledDocument(true, nullptr));
    const QUrl shared = f.file(QStringLiteral("shared.txt"));
    Document *sharedDocument = nullptr;
    f.controller.openDocument(shared, true,
                              [&](Document *document, bool, std::optional<Error>) { sharedDocument = document; });
    ASSERT_NE(sharedDocument, nullptr);
    NoteWindowController *sharedNote = NoteWindowController::forDocument(sharedDocument);
    // Gives the already open file a group of its own to stay in, which is compared again after the
    // run.
    elsewhere->noteWindow()->tabGroup()->addWindow(sharedNote->noteWindow(), elsewhere->noteWindow());

    ScriptedOpener opener(f.controller);
    // Five files, of which bad.txt fails and shared.txt is already open elsewhere. That leaves
    // three new tabs between `a` and `b`, one error, and four recent entries, since the shared
    // file is noted as well.
    opener.chosen = QList<QUrl>{f.file(QStringLiteral("f1.txt")), f.file(QStringLiteral("bad.txt"), "\xff\xfe\xfa"),
                                shared, f.file(QStringLiteral("f2.txt")), f.file(QStringLiteral("f3.txt"))};
    QList<Error> errors;
    a->openFilesInTabs(opener, [&](const Error &error) { errors.append(error); });

    // Gives null for a file with no open document, so a missing tab shows up as a failed
    // comparison and not as a crash.
    const auto note = [&](const QString &name) {
        Document *document = f.controller.documentForUrl(QUrl::fromLocalFile(f.dir + QLatin1Char('/') + name));
        return document ? NoteWindowController::forDocument(document)->noteWindow() : nullptr;
    };
    EXPECT_EQ(group->windows(),
              QList<Window *>({a->noteWindow(), note(QStringLiteral("f1.txt")), note(QStringLiteral("f2.txt")),
                               note(QStringLiteral("f3.txt")), b->noteWindow()}));
    EXPECT_EQ(group->selectedWindow(), note(QStringLiteral("f3.txt")));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(sharedNote->noteWindow()->tabGroup(), elsewhere->noteWindow()->tabGroup());
    EXPECT_EQ(opener.recents.size(), 4);
    EXPECT_FALSE(a->isOpeningFilesInTabs());

    // A cancelled panel ends the run too.
    opener.chosen = std::nullopt;
    a->openFilesInTabs(opener, {});
    EXPECT_FALSE(a->isOpeningFilesInTabs());
}

TEST(NoteWindowTabs, DestinationsAreOtherWindowsNamedApartByFolderThenNumber) {
    TabsFixture f;
    NoteWindowController *source = f.newNote();
    Document *work = nullptr;
    Document *home = nullptr;
    // The completion has to run before openDocument() returns, because `work` is used below
    // without turning the event loop.
    f.controller.openDocument(f.file(QStringLiteral("Work/notes.txt")), true,
                              [&](Document *d, bool, std::optional<Error>) { work = d; });
    f.controller.openDocument(f.file(QStringLiteral("Home/notes.txt")), true,
                              [&](Document *d, bool, std::optional<Error>) { home = d; });
    NoteWindowController *workNote = NoteWindowController::forDocument(work);
    NoteWindowController *homeNote = NoteWindowController::forDocument(home);
    NoteWindowController *blank1 = f.newNote();
    NoteWindowController *blank2 = f.newNote();
    // Neither note has a file, so there is no folder to tell them apart by. With empty titles both
    // fall back to the same name and get numbers.
    blank1->noteWindow()->setTitle(QString());
    blank2->noteWindow()->setTitle(QString());

    // The source is passed in as well and must be left out; the others keep the order in which
    // they were given.
    const QList<NoteWindowController *> destinations =
        source->tabMoveDestinations(TabsFixture::windowsOf({source, workNote, homeNote, blank1, blank2}));
    EXPECT_EQ(destinations, QList<NoteWindowController *>({workNote, homeNote, blank1, blank2}));
    EXPECT_EQ(NoteWindowController::destinationTitles(destinations),
              QStringList({QStringLiteral("notes.txt \u2014 Work"), QStringLiteral("notes.txt \u2014 Home"),
                           QStringLiteral("Untitled (1)"), QStringLiteral("Untitled (2)")}));

    // One entry per group: its selected tab stands for it.
    workNote->noteWindow()->tabGroup()->addWindow(homeNote->noteWindow(), workNote->noteWindow());
    workNote->noteWindow()->tabGroup()->selectWindow(homeNote->noteWindow());
    // Three windows give two entries, as homeNote is selected and stands for workNote too. That is
    // also why workNote is refused as a destination below.
    EXPECT_EQ(source->tabMoveDestinations(TabsFixture::windowsOf({workNote, homeNote, blank1})),
              QList<NoteWindowController *>({homeNote, blank1}));
    EXPECT_FALSE(source->canMoveTab(workNote));
}

TEST(NoteWindowTabs, MinimisedWindowsAndWindowsWithASheetTakeNoPartInMoves) {
    TabsFixture f;
    NoteWindowController *source = f.newNote();
    NoteWindowController *minimised = f.newNote();
    NoteWindowController *withSheet = f.newNote();
    minimised->noteWindow()->miniaturize();
    // Minimising may take effect only after the window system has answered, so the state is waited
    // for before it is relied on.
    ASSERT_TRUE(testsupport::runUntil([&] { return minimised->noteWindow()->isMiniaturized(); }));
    auto *sheet = new QDialog;
    withSheet->noteWindow()->frame()->beginSheet(sheet);

    const QList<Window *> all = TabsFixture::windowsOf({source, minimised, withSheet});
    EXPECT_TRUE(source->tabMoveDestinations(all).isEmpty());
    EXPECT_FALSE(source->moveTab(minimised));
    EXPECT_FALSE(source->moveTab(withSheet));
    // The sheet bars the window in both roles: it can't receive a tab, and it can't give its own
    // away.
    EXPECT_EQ(withSheet->tabMoveEligibleWindow(), nullptr);
    EXPECT_TRUE(withSheet->tabMoveDestinations(all).isEmpty());
    sheet->reject();
}

TEST(NoteWindowTabs, AMovedTabTakesItsNewGroupsPinInBothDirections) {
    TabsFixture f;
    NoteWindowController *pinned = f.newNote();
    NoteWindowController *loose = f.newNote();
    NoteWindowController *other = f.newNote();
    pinned->togglePinned();

    EXPECT_TRUE(loose->moveTab(pinned));
    EXPECT_TRUE(loose->isPinned());
    EXPECT_EQ(loose->noteWindow()->tabGroup(), pinned->noteWindow()->tabGroup());

    // Out of a pinned group into an unpinned window: unpinned, and the group left behind keeps
    // its pin, alone and without a tab bar.
    EXPECT_TRUE(loose->moveTab(other));
    EXPECT_FALSE(loose->isPinned());
    EXPECT_TRUE(pinned->isPinned());
    // The group left behind refreshes on a later turn of the event loop; its tab bar and title bar
    // actions are up to date only after that.
    QCoreApplication::processEvents();
    EXPECT_FALSE(pinned->noteWindow()->frame()->isTabBarVisible());
    EXPECT_TRUE(showsAction(pinned, QuickActionIdentifier::copy));
}

TEST(NoteWindowTabs, MoveToWindowItemsDoNothingOnceTheirDestinationIsGone) {
    TabsFixture f;
    NoteWindowController *source = f.newNote();
    NoteWindowController *destination = f.newNote();
    source->noteWindow()->makeKeyAndOrderFront();
    // The caller owns the menu. It is built while the destination still exists and kept until
    // after that window has closed.
    std::unique_ptr<QMenu> menu(source->moveToWindowMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("Move to Window"));
    ASSERT_EQ(menu->actions().size(), 1);
    destination->noteWindow()->performClose();
    QCoreApplication::processEvents();
    // processEvents() alone may leave deferred deletions pending, so they are flushed here. The
    // destination is then truly gone when its item is triggered, and a stale pointer in the item
    // would be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    menu->actions().first()->trigger();
    EXPECT_EQ(source->noteWindow()->tabGroup()->count(), 1);
    EXPECT_TRUE(source->noteWindow()->frame()->isVisible());

    // With only one window there is no submenu at all.
    EXPECT_EQ(source->moveToWindowMenu(), nullptr);
}

TEST(NoteWindowTabs, ClosingOneTabOfThreeRefreshesEachOtherTabOnce) {
    TabsFixture f;
    NoteWindowController *a = f.newNote();
    a->newTab();
    a->newTab();
    TabGroup *group = a->noteWindow()->tabGroup();
    ASSERT_EQ(group->count(), 3);
    NoteWindowController *b = NoteWindowController::forWindow(group->windows().at(1));
    NoteWindowController *c = NoteWindowController::forWindow(group->windows().at(2));
    // Lets the refreshes queued by the two newTab() calls run out, so the spies count only what
    // the close causes.
    QCoreApplication::processEvents();
    QSignalSpy aRefreshes(a, &NoteWindowController::tabGroupRefreshed);
    QSignalSpy cRefreshes(c, &NoteWindowController::tabGroupRefreshed);

    // Selecting and closing both change the group before the event loop turns, yet each remaining
    // tab may refresh just once for the two together.
    group->selectWindow(b->noteWindow());
    EXPECT_TRUE(b->noteWindow()->performClose());
    QCoreApplication::processEvents();
    EXPECT_EQ(aRefreshes.count(), 1);
    EXPECT_EQ(cRefreshes.count(), 1);
    EXPECT_EQ(group->windows(), QList<Window *>({a->noteWindow(), c->noteWindow()}));
    // The frame stays for the other tabs.
    EXPECT_TRUE(group->frame()->isVisible());
}

TEST(NoteWindowTabs, MoveTabToNewWindowSplitsTheGroupKeepingThePin) {
    TabsFixture f;
    NoteWindowController *a = f.newNote();
    a->togglePinned();
    a->newTab();
    TabGroup *group = a->noteWindow()->tabGroup();
    NoteWindowController *tab = NoteWindowController::forWindow(group->windows().at(1));
    tab->moveTabToNewWindow();
    EXPECT_EQ(group->count(), 1);
    EXPECT_NE(tab->noteWindow()->tabGroup(), group);
    EXPECT_TRUE(tab->isPinned());
    EXPECT_TRUE(tab->noteWindow()->frame()->isVisible());
    // The tab that moved out shows copy again at once, while `a` is checked after the event loop
    // has turned, since its refresh is deferred.
    EXPECT_TRUE(showsAction(tab, QuickActionIdentifier::copy));
    QCoreApplication::processEvents();
    EXPECT_TRUE(showsAction(a, QuickActionIdentifier::copy));
}

} // namespace
