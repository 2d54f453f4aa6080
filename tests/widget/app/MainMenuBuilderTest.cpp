// The main menu: its structure and keys, live quick-action shortcuts, Open Recent, the Window
// menu, Help links, and items reaching the key window through the responder chain.
#include "app/MainMenuBuilder.h"
#include "app/NoteWindowController.h"
#include "app/QuilletDocumentController.h"
#include "document/NoteDocument.h"
#include "platform/core/Error.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/DocumentInteraction.h"
#include "platform/windows/MainMenu.h"
#include "platform/windows/TabGroup.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowFrame.h"
#include "settings/AppLinkFailurePresenting.h"
#include "settings/ExternalURLOpening.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

class RecordingInteraction final : public DocumentInteraction {
public:
    ReviewAnswer reviewChanges(Document &, QWidget *) override { return ReviewAnswer::Cancel; }
    DiskChangeAnswer fileChangedOnDisk(Document &, QWidget *) override { return DiskChangeAnswer::Cancel; }
    bool confirmRevert(Document &, QWidget *) override { return false; }
    std::optional<QUrl> chooseSaveLocation(Document &, QWidget *) override { return std::nullopt; }
    void presentError(const Error &error, QWidget *) override { errors.append(error); }
    void presentErrors(const QList<Error> &list, QWidget *) override { errors.append(list); }
    QList<Error> errors;
};

// Records the address before answering, so a refused link is counted in the list as well as an
// accepted one. Setting accepts to false makes later calls report failure.
class FakeOpener final : public ExternalURLOpening {
public:
    bool openUrl(const QUrl &url) override {
        opened.append(url);
        return accepts;
    }
    bool accepts = true;
    QList<QUrl> opened;
};

// Keeps the window along with the link, so a test can check where the failure would have been
// shown as well as which link failed.
class FakeFailures final : public AppLinkFailurePresenting {
public:
    void presentFailure(AppLink link, QWidget *window) override { failures.append({link, window}); }
    QList<std::pair<AppLink, QWidget *>> failures;
};

// Holds a whole working menu for one test. The builder is declared after the objects it is given,
// so they are built before it and destroyed after it.
struct MenuFixture {
    MenuFixture() {
        static const QString config = testsupport::makeTempDir();
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        // The note controller passes to the caller through the unique pointer; windows keeps only
        // a plain pointer, which does not own it and is valid only as long as the note's
        // controller lives.
        NoteDocument::setWindowControllerFactory([this](NoteDocument &note) {
            auto made = std::make_unique<NoteWindowController>(note, services, controller);
            windows.push_back(made.get());
            return made;
        });
        builder.buildMainMenu();
    }
    ~MenuFixture() {
        // Documents go first, while the services, controller and builder their windows use are
        // still alive. The factory is cleared next because it captures this fixture and would
        // otherwise be left pointing at a destroyed object.
        controller.discardAllDocuments();
        NoteDocument::setWindowControllerFactory({});
    }

    // Gives null when the controller opens no document, so a caller that uses the result at once
    // relies on the opening having worked.
    NoteWindowController *openNote() {
        Document *document = controller.openUntitledDocument(true, nullptr);
        return document ? NoteWindowController::forDocument(document) : nullptr;
    }

    // Titles with their keys ("Save\tCtrl+S"), separators as "-".
    static QStringList describe(const QMenu *menu) {
        QStringList rows;
        for (const QAction *item : menu->actions()) {
            if (item->isSeparator()) {
                // A hidden separator adds no row, so the result shows the dividers a person would
                // see.
                if (item->isVisible()) rows.append(QStringLiteral("-"));
                continue;
            }
            // Portable text spells keys as "Ctrl+S" on every platform, where native text could
            // differ and break the comparisons.
            const QString key = item->shortcut().toString(QKeySequence::PortableText);
            rows.append(key.isEmpty() ? item->text() : item->text() + QLatin1Char('\t') + key);
        }
        return rows;
    }

    // Refreshes the menu first, as opening it would, so the rows reflect the current list of
    // recent files.
    QStringList openRecentRows() {
        builder.menuNeedsUpdate(builder.openRecentMenu());
        QStringList rows = describe(builder.openRecentMenu());
        const QList<QAction *> items = builder.openRecentMenu()->actions();
        // Marks rows by position, which works because describe adds one row for each action in the
        // same order. A hidden separator would be left out there and shift the later rows against
        // their actions.
        for (qsizetype i = 0; i < items.size(); ++i)
            if (!items[i]->isSeparator() && !items[i]->isEnabled()) rows[i] += QStringLiteral(" (disabled)");
        return rows;
    }

    UserDefaults defaults;
    AppServices services{defaults};
    RecordingInteraction interaction;
    QuilletDocumentController controller{interaction};
    FakeOpener opener;
    FakeFailures failures;
    // Null until a test sets it, which stands for no note window being key. The builder gets a
    // function that reads this on each call, so a later assignment takes effect without rebuilding
    // the menu.
    Window *key = nullptr;
    std::function<void()> showSettings = [this] { ++settingsShown; };
    int settingsShown = 0;
    MainMenuBuilder builder{{services.documentStatistics, controller, controller, [this] { return key; },
                             [this] { showSettings(); }, services.quickActions, opener, failures}};
    std::vector<NoteWindowController *> windows;
};

// Decodes the literals as UTF-8, which the "…" in many titles and the emoji in a file name need to
// compare equal.
QStringList rows(std::initializer_list<const char *> texts) {
    QStringList result;
    for (const char *text : texts) result.append(QString::fromUtf8(text));
    return result;
}

TEST(MainMenuBuilder, EveryMenuHasItsItemsInOrderWithTheirKeys) {
    MenuFixture f;
    struct Menu {
        const char *title;
        QStringList items;
    };
    const Menu expected[] = {
        {"Quillet",
         rows({"About Quillet", "Settings…\tCtrl+,", "-", "Hide Quillet\tCtrl+H", "Show All", "-",
               "Quit Quillet\tCtrl+Q"})},
        {"File",
         rows({"New Document\tCtrl+N", "Open…\tCtrl+O", "Open in New Tab…", "Open Recent", "-", "Save\tCtrl+S",
               "Save As…\tCtrl+Shift+S", "Revert to Saved", "-", "Close\tCtrl+W"})},
        {"Edit",
         rows({"New Tab\tCtrl+T", "New Document", "-", "Undo\tCtrl+Z", "Redo\tCtrl+Shift+Z", "-", "Cut\tCtrl+X",
               "Copy\tCtrl+C", "Copy Note\tCtrl+Alt+C", "Remove Empty Lines", "Remove Duplicate Lines",
               "Paste\tCtrl+V", "Select All\tCtrl+A"})},
        {"Find",
         rows({"Find…\tCtrl+F", "Find Next\tCtrl+G", "Find Previous\tCtrl+Shift+G", "-",
               "Use Selection for Find\tCtrl+E"})},
        {"View", rows({"Show Word Count", "Show Character Count", "Show Line Count", "-", "Show Line Numbers"})},
        {"Window",
         rows({"Pin Window on Top\tCtrl+Alt+P", "Auto Paste\tCtrl+Alt+A", "-", "Minimize\tCtrl+M", "Zoom", "-",
               "Move to Window", "Move Tab to New Window", "-", "Bring All to Front\tCtrl+Alt+0"})},
        {"Help", rows({"Privacy policy", "Send feedback", "Website"})},
    };
    const QList<QMenu *> menus = f.builder.menus();
    // Stops the test on a mismatch, because the loop below uses one index for both lists and could
    // run past the end of the shorter one.
    ASSERT_EQ(menus.size(), std::size(expected));
    for (qsizetype i = 0; i < menus.size(); ++i) {
        EXPECT_EQ(menus[i]->title(), QString::fromUtf8(expected[i].title));
        EXPECT_EQ(MenuFixture::describe(menus[i]), expected[i].items) << expected[i].title;
    }
    // The links carry their raw values; the find items the find-panel tags.
    EXPECT_EQ(menus[6]->actions()[0]->data().toString(), QStringLiteral("privacyPolicy"));
    EXPECT_EQ(menus[6]->actions()[2]->data().toString(), QStringLiteral("website"));
    QList<int> tags;
    // Separators are passed over because they carry no tag; reading one as a number would put a
    // stray 0 in the list.
    for (QAction *item : menus[3]->actions())
        if (!item->isSeparator()) tags.append(item->data().toInt());
    EXPECT_EQ(tags, QList<int>({1, 2, 3, 7}));
    EXPECT_EQ(f.builder.item(QStringLiteral("removeEmptyLines:"))->toolTip(),
              QStringLiteral("Remove Empty Lines. Undo restores all removed lines."));
    EXPECT_EQ(MainMenu::shared().menus(), menus);
}

TEST(MainMenuBuilder, EveryFrameShowsTheSameActionsAndEachKeyBelongsToOneApplicationWideItem) {
    MenuFixture f;
    NoteWindowController *a = f.openNote();
    NoteWindowController *b = f.openNote();
    QMenuBar *barA = a->noteWindow()->frame()->menuBar();
    QMenuBar *barB = b->noteWindow()->frame()->menuBar();
    ASSERT_NE(barA, barB);
    // Each bar has its own title items (so that screen readers place them) over the same menus.
    const auto menusOf = [](QMenuBar *bar) {
        QList<QMenu *> menus;
        for (QAction *top : bar->actions()) menus.append(top->menu());
        return menus;
    };
    // The two bars are different objects but lead to the very same menus, so an item changed once
    // is changed in every window.
    EXPECT_EQ(menusOf(barA), f.builder.menus());
    EXPECT_EQ(menusOf(barB), f.builder.menus());
    EXPECT_NE(barA->actions().first(), barB->actions().first());
    QStringList titles;
    for (QAction *top : barA->actions()) titles.append(top->text());
    EXPECT_EQ(titles, rows({"Quillet", "File", "Edit", "Find", "View", "Window", "Help"}));

    // Gathers the keys seen so far, so that a repeated one is caught at its second owner. Qt
    // treats a key held by two enabled application-wide actions as ambiguous and triggers neither,
    // so a duplicate would silently disable both commands.
    QList<QKeySequence> keys;
    for (QAction *item : f.builder.commandItems()) {
        if (item->shortcut().isEmpty()) continue;
        EXPECT_EQ(item->shortcutContext(), Qt::ApplicationShortcut) << item->text().toStdString();
        EXPECT_FALSE(keys.contains(item->shortcut())) << item->shortcut().toString().toStdString();
        keys.append(item->shortcut());
    }
}

TEST(MainMenuBuilder, QuickActionShortcutsFollowThePreferencesLiveIncludingRemoval) {
    MenuFixture f;
    QAction *newTab = f.builder.item(QStringLiteral("createNoteTab:"));
    QAction *pin = f.builder.item(QStringLiteral("togglePinned:"));
    QAction *settings = f.builder.item(QStringLiteral("showSettings:"));
    QAction *removeEmpty = f.builder.item(QStringLiteral("removeEmptyLines:"));
    ASSERT_TRUE(newTab && pin && settings && removeEmpty);

    QuickActionPreferences &store = f.services.quickActions;
    // A false result here means the change was accepted, as the shortcuts checked below show.
    // Passing no shortcut removes the key.
    ASSERT_FALSE(store.setShortcut(std::nullopt, QuickActionIdentifier::newTab));
    // The options quick action drives the Settings item, so command and option with "k" should
    // appear there as Ctrl+Alt+K, in place of the usual Ctrl+comma.
    ASSERT_FALSE(store.setShortcut(QuickActionShortcut::make(QStringLiteral("k"), QuickActionModifier::command |
                                                                                      QuickActionModifier::option),
                                   QuickActionIdentifier::options));
    ASSERT_FALSE(store.setShortcut(QuickActionShortcut::make(QStringLiteral("l"), QuickActionModifier::command |
                                                                                      QuickActionModifier::option),
                                   QuickActionIdentifier::removeEmptyLines));
    // Delivered on the main queue.
    EXPECT_TRUE(testsupport::runUntil([&] { return newTab->shortcut().isEmpty(); }));
    EXPECT_EQ(settings->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K));
    EXPECT_EQ(removeEmpty->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L));
    // Pin was not changed, so it must keep its default key while its neighbours move.
    EXPECT_EQ(pin->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));

    store.restoreDefaultShortcuts();
    // New Tab is the one to wait for because it goes from no key back to Ctrl+T. Remove Empty
    // Lines goes the other way, from Ctrl+Alt+L to none, since it has no default key.
    EXPECT_TRUE(testsupport::runUntil([&] { return !newTab->shortcut().isEmpty(); }));
    EXPECT_EQ(newTab->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    EXPECT_TRUE(removeEmpty->shortcut().isEmpty());
}

TEST(MainMenuBuilder, AHandWrittenCollidingShortcutNeverMakesAKeyAmbiguous) {
    // Keys the settings pane would refuse, written into the preferences file by hand.
    const QString folder = testsupport::makeTempDir();
    // A separate file keeps these keys out of the defaults used by the fixture and the other
    // tests.
    UserDefaults defaults(folder + QStringLiteral("/defaults.json"));
    // Two of the three collide: "command+s" is the key of Save, and "option+command+c" is the
    // default of Copy Note. The third is free and shows that a good entry survives beside bad
    // ones.
    defaults.setObject(QStringLiteral("quickActionShortcuts"),
                       QVariantMap{{QStringLiteral("pin"), QStringLiteral("command+s")},
                                   {QStringLiteral("removeEmptyLines"), QStringLiteral("option+command+c")},
                                   {QStringLiteral("autoPaste"), QStringLiteral("option+command+k")}});
    QuickActionPreferences store(defaults);
    MenuFixture f;
    FakeOpener opener;
    FakeFailures failures;
    // A second builder over the hand-written preferences; the fixture supplies only the services
    // and the controller. It has no key window and an empty settings presenter, which is enough
    // because no item is triggered here.
    MainMenuBuilder builder({f.services.documentStatistics, f.controller, f.controller, [] { return nullptr; }, {},
                             store, opener, failures});
    builder.buildMainMenu();

    EXPECT_EQ(builder.item(QStringLiteral("saveDocument:"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // Save has a fixed key, so the quick action that asks for the same one gives way and is left
    // with none.
    EXPECT_TRUE(builder.item(QStringLiteral("togglePinned:"))->shortcut().isEmpty());
    // Copy Note comes first among the quick actions and keeps the key both name.
    EXPECT_EQ(builder.item(QStringLiteral("copyEntireNote:"))->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    EXPECT_TRUE(builder.item(QStringLiteral("removeEmptyLines:"))->shortcut().isEmpty());
    EXPECT_EQ(builder.item(QStringLiteral("toggleAutoPaste:"))->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K));
    QList<QKeySequence> keys;
    for (QAction *item : builder.commandItems())
        if (!item->shortcut().isEmpty()) {
            EXPECT_FALSE(keys.contains(item->shortcut())) << item->text().toStdString();
            keys.append(item->shortcut());
        }
}

TEST(MainMenuBuilder, OpenRecentListsTheFilesOrSaysThereAreNoneAndAVanishedOneLeavesWithItsError) {
    MenuFixture f;
    // Starts from an empty list whatever was noted before.
    f.controller.clearRecentDocuments();
    // The placeholder is an item that cannot be chosen, and Clear Menu stays even with nothing to
    // clear.
    EXPECT_EQ(f.openRecentRows(), rows({"No Recent Documents (disabled)", "-", "Clear Menu"}));

    const QString folder = testsupport::makeTempDir();
    const QString kept = folder + QStringLiteral("/kept.txt");
    const QString gone = folder + QStringLiteral("/gone \U0001F4DD.txt");
    for (const QString &path : {kept, gone}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("text");
    }
    f.controller.noteNewRecentDocument(QUrl::fromLocalFile(kept));
    f.controller.noteNewRecentDocument(QUrl::fromLocalFile(gone));
    // The latest file noted comes first, so the one added second heads the menu.
    EXPECT_EQ(f.openRecentRows(), rows({"gone \U0001F4DD.txt", "kept.txt", "-", "Clear Menu"}));

    // Removed after the menu was filled, so its item is still there to be chosen, as when a file
    // disappears between launches or while the menu is open.
    ASSERT_TRUE(QFile::remove(gone));
    f.builder.openRecentMenu()->actions().first()->trigger();
    EXPECT_TRUE(testsupport::runUntil([&] { return !f.interaction.errors.isEmpty(); }));
    // Failing to open takes the missing file off the list and leaves the other one alone.
    EXPECT_EQ(f.controller.recentDocumentUrls(), QList<QUrl>({QUrl::fromLocalFile(kept)}));
    EXPECT_EQ(f.openRecentRows(), rows({"kept.txt", "-", "Clear Menu"}));

    // Clear Menu is the last action of the menu as refreshed just above.
    f.builder.openRecentMenu()->actions().last()->trigger();
    EXPECT_TRUE(f.controller.recentDocumentUrls().isEmpty());
}

TEST(MainMenuBuilder, MoveToWindowIsEnabledOnlyWithSomewhereToGoAndTheWindowsAreListed) {
    MenuFixture f;
    QAction *move = f.builder.moveToWindowItem();
    // Nothing opens the menu in this test, so the refresh that comes with opening is asked for by
    // hand. It is repeated after each change, because the item's state is worked out there.
    f.builder.menuNeedsUpdate(f.builder.windowMenu());
    EXPECT_FALSE(move->isEnabled()) << "no key note window";

    NoteWindowController *a = f.openNote();
    f.key = a->noteWindow();
    f.builder.menuNeedsUpdate(f.builder.windowMenu());
    EXPECT_FALSE(move->isEnabled()) << "a single window";
    EXPECT_EQ(move->menu(), nullptr);

    NoteWindowController *b = f.openNote();
    f.builder.menuNeedsUpdate(f.builder.windowMenu());
    EXPECT_TRUE(move->isEnabled());
    ASSERT_NE(move->menu(), nullptr);
    // Two windows are open and the key one is left out as a destination, so exactly one entry
    // remains.
    EXPECT_EQ(move->menu()->actions().size(), 1);

    // The windows list at the end, the key window checked.
    const QList<QAction *> items = f.builder.windowMenu()->actions();
    // Guards the index two lines down, which counts back from the end. The window entries come
    // last, in the order the windows were opened.
    ASSERT_GE(items.size(), 2);
    const QAction *first = items[items.size() - 2];
    const QAction *second = items.last();
    EXPECT_EQ(first->text(), a->noteWindow()->title());
    EXPECT_TRUE(first->isChecked());
    EXPECT_FALSE(second->isChecked());
    items.last()->trigger();
    // Choosing an entry really activates that window, which takes time, so it is polled. The
    // fixture's key pointer still names the first window and plays no part in this check.
    EXPECT_TRUE(testsupport::runUntil([&] { return b->noteWindow()->isKeyWindow(); }));
}

TEST(MainMenuBuilder, NewTabAndOpenInNewTabNeedAKeyNoteWindowWithoutASheet) {
    MenuFixture f;
    QAction *newTab = f.builder.item(QStringLiteral("createNoteTab:"));
    QAction *openInTab = f.builder.item(QStringLiteral("openFileInNewTab:"));
    // With the key pointer still null there is no window to put a tab in, so both commands are
    // refused.
    EXPECT_FALSE(f.builder.validateMenuItem(newTab));
    EXPECT_FALSE(f.builder.validateMenuItem(openInTab));

    NoteWindowController *a = f.openNote();
    f.key = a->noteWindow();
    EXPECT_TRUE(f.builder.validateMenuItem(newTab));
    EXPECT_TRUE(f.builder.validateMenuItem(openInTab));
    newTab->trigger();
    // The new note joins the key window's group, taking it from one tab to two, instead of opening
    // a window.
    EXPECT_EQ(a->noteWindow()->tabGroup()->count(), 2);

    auto *sheet = new QDialog;
    a->noteWindow()->frame()->beginSheet(sheet);
    EXPECT_FALSE(f.builder.validateMenuItem(newTab));
    EXPECT_FALSE(f.builder.validateMenuItem(openInTab));
    newTab->trigger();
    // Still two: while the sheet is up, triggering the item adds no tab either.
    EXPECT_EQ(a->noteWindow()->tabGroup()->count(), 2);
    // Ends the sheet before the fixture discards the documents and their windows.
    sheet->reject();
}

TEST(MainMenuBuilder, HelpLinksOpenThroughTheOpenerAndARefusalIsPresentedOnTheKeyWindow) {
    MenuFixture f;
    NoteWindowController *a = f.openNote();
    f.key = a->noteWindow();
    const QList<QAction *> links = f.builder.menus().last()->actions();
    // The positions follow the order of the Help menu: 0 is the privacy policy, 1 feedback and 2
    // the website.
    links[2]->trigger();
    ASSERT_EQ(f.opener.opened.size(), 1);
    // Only the scheme is checked, so the address can change without touching this test.
    EXPECT_EQ(f.opener.opened.first().scheme(), QStringLiteral("https"));
    EXPECT_TRUE(f.failures.failures.isEmpty());

    f.opener.accepts = false;
    links[1]->trigger();
    ASSERT_EQ(f.failures.failures.size(), 1);
    EXPECT_EQ(f.failures.failures.first().first, AppLink::feedback);
    // The failure is given the frame, the actual top-level widget, and not the Window object that
    // the key pointer holds.
    EXPECT_EQ(f.failures.failures.first().second, a->noteWindow()->frame());

    // An item naming no link does nothing.
    links[0]->setData(QStringLiteral("changelog"));
    links[0]->trigger();
    // Two addresses in all, the website and the refused feedback link; the unknown name adds
    // neither an address nor a failure.
    EXPECT_EQ(f.opener.opened.size(), 2);
    EXPECT_EQ(f.failures.failures.size(), 1);
}

TEST(MainMenuBuilder, ChainedItemsActOnTheKeyWindowAndShowItsCheckMarks) {
    // The key pointer stays null throughout, so these commands can find their target only through
    // the window that is really key. That is why each switch of window is waited for before an
    // item is triggered.
    MenuFixture f;
    NoteWindowController *a = f.openNote();
    NoteWindowController *b = f.openNote();
    // The newest window settles as key before another is chosen.
    ASSERT_TRUE(testsupport::runUntil([&] { return b->noteWindow()->isKeyWindow(); }));
    // Gives late activation events time to arrive; one arriving after the next call could make the
    // newer window key again.
    QTest::qWait(200);
    a->noteWindow()->makeKeyAndOrderFront();
    // Qt's active window and the note window's own key state are separate, so both are waited for.
    ASSERT_TRUE(QTest::qWaitForWindowActive(a->noteWindow()->frame()));
    ASSERT_TRUE(testsupport::runUntil([&] { return a->noteWindow()->isKeyWindow(); }));

    QAction *pin = f.builder.item(QStringLiteral("togglePinned:"));
    pin->trigger();
    EXPECT_TRUE(a->isPinned());
    EXPECT_FALSE(b->isPinned());
    // The check mark follows the trigger at once, without a menu refresh.
    EXPECT_TRUE(pin->isChecked());

    b->noteWindow()->makeKeyAndOrderFront();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b->noteWindow()->frame()));
    ASSERT_TRUE(testsupport::runUntil([&] { return b->noteWindow()->isKeyWindow(); }));
    // Items are shared by all windows, so a check mark set for one window stays until a refresh
    // works it out again for the window that is now key.
    for (QMenu *menu : f.builder.menus()) f.builder.menuNeedsUpdate(menu);
    EXPECT_FALSE(pin->isChecked()) << "the check mark is the key window's";
    // Revert needs a saved, edited note; Move Tab to New Window a second tab.
    EXPECT_FALSE(f.builder.item(QStringLiteral("revertDocumentToSaved:"))->isEnabled());
    EXPECT_FALSE(f.builder.item(QStringLiteral("moveTabToNewWindow:"))->isEnabled());
    // Needs no saved file or second tab, so it shows that the two items above are disabled for
    // their own reasons and not for lack of a target.
    EXPECT_TRUE(f.builder.item(QStringLiteral("performMiniaturize:"))->isEnabled());
}

} // namespace
