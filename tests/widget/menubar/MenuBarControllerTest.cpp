// The tray controller over fake notes: when the item exists, clicks on it, the rows it builds,
// the panel's commands and the feedback for captured text.
#include "menubar/MenuBarController.h"
#include "autopaste/AutoPasteCoordinator.h"
#include "menubar/MenuBarClipboardFeedbackPresenter.h"
#include "menubar/MenuBarPanel.h"
#include "menubar/MenuBarPanelController.h"
#include "platform/core/AutoPastePasteboard.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/Document.h"
#include "platform/documents/MenuBarDocumentControlling.h"
#include "platform/windows/StatusItem.h"
#include "preferences/ApplicationPreferences.h"
#include "preferences/AutoPastePreferences.h"
#include "preferences/QuickActionPreferences.h"
#include "support/TestSupport.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using testsupport::spinEventLoop;

namespace {

// Drives a MenuBarController against notes and a pasteboard held in memory. The fixture creates
// three notes and lists them in the fake document controller, then each test calls make(), which
// sets the visibility and hands over callbacks that cast a Document back to FakeNote. From there a
// test acts through the controller, the status item or the coordinator, runs the event loop where
// the effect may arrive later, and reads the item, the panel, the rows or the counters kept by the
// fakes. The note list and the settings stay shared with the controller, so a test can change them
// after make() and expect the change to show.
class StillPasteboard final : public AutoPastePasteboard {
public:
    // A count that stays at 1 never looks like a new copy, so the captured text in these tests
    // comes from capture() alone.
    qint64 changeCount() const override { return 1; }
    bool isAccessDenied() const override { return false; }
    std::optional<QString> stringForType(PasteboardType) const override { return std::nullopt; }
};

class FakeNote final : public Document, public AutoPasteTarget {
public:
    // An empty path leaves the file URL unset; that note is the one whose row reads "Untitled".
    // The window gets a size but stays hidden until showWindows().
    explicit FakeNote(const QString &path) {
        if (!path.isEmpty()) setFileUrl(QUrl::fromLocalFile(path));
        window.resize(200, 100);
    }
    bool readFromData(const QByteArray &, const QString &, Error *) override { return true; }
    std::optional<QByteArray> dataOfType(const QString &, Error *) const override { return QByteArray(); }
    void makeWindowControllers() override {}
    void showWindows() override { window.show(); }
    // The method is const but has to hand out a mutable widget, hence the cast. The window is a
    // member of the note, so a caller must not delete it.
    QList<QWidget *> windows() const override { return {const_cast<QWidget *>(&window)}; }
    void setAutoPasteActive(bool) override {}
    void appendAutoPasteText(const QString &, const QString &) override {}
    void showClipboardAccessAlert() override {}
    QObject *autoPasteTargetObject() override { return this; }

    QWidget window;
    bool pinned = false;
    int editorFocused = 0;
};

class FakeDocuments final : public MenuBarDocumentControlling {
public:
    QList<Document *> documents() const override { return list; }
    Document *currentDocument() const override { return current; }
    QList<QUrl> recentDocumentUrls() const override { return recent; }
    void openDocumentWithPanel() override { ++openPanels; }
    Document *openUntitledDocument(bool, Error *) override { return nullptr; }
    // Runs the completion before returning and passes it no document. What the tests look at is
    // the URL recorded here.
    void openDocumentWithContentsOfUrl(const QUrl &url, bool, const OpenDocumentCompletion &completion) override {
        opened.append(url);
        completion(nullptr, false, std::nullopt);
    }

    // Borrowed pointers: the fixture's notes vector owns the objects. Taking an entry out of this
    // list makes a note count as closed while the object itself stays alive.
    QList<Document *> list;
    Document *current = nullptr;
    QList<QUrl> recent;
    QList<QUrl> opened;
    int openPanels = 0;
};

class MenuBarControllerTest : public ::testing::Test {
protected:
    // The notes keep fixed positions that the tests rely on: 0 is alpha.txt, 1 is beta.txt and 2
    // has no file.
    MenuBarControllerTest()
        : application(defaults), quickActions(defaults), autoPaste(defaults), coordinator(pasteboard, autoPaste) {
        for (const QString &path : {QStringLiteral("/n/alpha.txt"), QStringLiteral("/n/beta.txt"), QString()})
            notes.push_back(std::make_unique<FakeNote>(path));
        for (auto &note : notes) documents.list.append(note.get());
    }
    // A destructor body runs before the members are destroyed, so the coordinator lets go of its
    // target while the notes still exist. Without this, notes would be destroyed first, as it is
    // declared after the coordinator.
    ~MenuBarControllerTest() override { coordinator.deactivate(); }

    // The visibility is set before the controller is built, so the controller starts with it.
    // Tests that need a later change set it on application directly.
    void make(MenuBarVisibility visibility) {
        application.setMenuBarVisibility(visibility);
        MenuBarNoteAccess access;
        // The downcast holds because each document in the list is a FakeNote. Going through
        // FakeNote is needed to reach its second base, AutoPasteTarget, at the right address.
        access.autoPasteTarget = [](Document *document) -> AutoPasteTarget * {
            return static_cast<FakeNote *>(document);
        };
        access.isPinned = [](Document *document) { return static_cast<FakeNote *>(document)->pinned; };
        access.togglePinned = [](Document *document) {
            auto *note = static_cast<FakeNote *>(document);
            note->pinned = !note->pinned;
        };
        access.window = [](Document *document) -> QWidget * { return &static_cast<FakeNote *>(document)->window; };
        access.focusEditor = [](Document *document) { ++static_cast<FakeNote *>(document)->editorFocused; };
        controller = std::make_unique<MenuBarController>(documents, MenuBarController::Settings{}, application,
                                                         quickActions, coordinator, autoPaste, std::move(access));
    }
    FakeNote *note(int index) const { return notes[index].get(); }
    QList<QString> titles(MenuBarPanelMode mode) const {
        QList<QString> titles;
        for (const auto &row : controller->rows(mode)) titles.append(row.title);
        return titles;
    }
    // Posts the coordinator's own notification, with the coordinator as sender, so a capture can
    // be played without touching the pasteboard. The event loop then runs so that the feedback has
    // reacted before the caller checks it.
    void capture(const QString &text) {
        NotificationCenter::defaultCenter().post(AutoPasteCoordinator::capturedTextNotification(), &coordinator,
                                                 {{AutoPasteCoordinator::capturedTextKey(), text}});
        spinEventLoop();
    }

    // Order matters here: the preferences are built from defaults, and the coordinator from
    // pasteboard and autoPaste. Destruction runs backwards, so the controller goes before the
    // documents, notes and settings it was given.
    UserDefaults defaults;
    ApplicationPreferences application;
    QuickActionPreferences quickActions;
    AutoPastePreferences autoPaste;
    StillPasteboard pasteboard;
    AutoPasteCoordinator coordinator;
    std::vector<std::unique_ptr<FakeNote>> notes;
    FakeDocuments documents;
    std::unique_ptr<MenuBarController> controller;
};

} // namespace

// Walks through the visibility settings: autoPasteOnly shows the item just while a target is
// active, show keeps it without a target, and hide removes it even with one.
TEST_F(MenuBarControllerTest, ItemFollowsTheVisibilitySettingAndAutoPaste) {
    make(MenuBarVisibility::autoPasteOnly);
    EXPECT_EQ(controller->statusItem(), nullptr);
    ASSERT_TRUE(coordinator.activate(*note(1)));
    spinEventLoop();
    ASSERT_NE(controller->statusItem(), nullptr);
    EXPECT_EQ(controller->statusItem()->toolTip(), QStringLiteral("Quillet"));

    // The panel is opened so that the next step can prove it goes away together with the item it
    // hangs from.
    controller->openPanel();
    ASSERT_NE(controller->panelController(), nullptr);
    coordinator.deactivate();
    spinEventLoop();
    EXPECT_EQ(controller->statusItem(), nullptr);
    EXPECT_EQ(controller->panelController(), nullptr);

    application.setMenuBarVisibility(MenuBarVisibility::show);
    spinEventLoop();
    EXPECT_NE(controller->statusItem(), nullptr);
    // A target is active when hide is set. Under autoPasteOnly that would bring the item up, so
    // its absence shows that hide takes precedence.
    ASSERT_TRUE(coordinator.activate(*note(0)));
    application.setMenuBarVisibility(MenuBarVisibility::hide);
    spinEventLoop();
    EXPECT_EQ(controller->statusItem(), nullptr);
}

TEST_F(MenuBarControllerTest, ShowVisibilityHasTheItemFromTheStart) {
    make(MenuBarVisibility::show);
    EXPECT_NE(controller->statusItem(), nullptr);
}

TEST_F(MenuBarControllerTest, ClicksOnTheItemToggleThePanelAndRepeatsOfOneClickActOnce) {
    make(MenuBarVisibility::show);
    // The number tells one click from another. The first 10.0 opens the panel, the second 10.0 is
    // ignored, 11.0 closes the panel and 12.0 opens it again.
    controller->statusButtonAction(10.0);
    ASSERT_NE(controller->panelController(), nullptr);
    controller->statusButtonAction(10.0);
    EXPECT_NE(controller->panelController(), nullptr) << "the same event delivered twice acts once";
    controller->statusButtonAction(11.0);
    EXPECT_EQ(controller->panelController(), nullptr);
    controller->statusButtonAction(12.0);
    EXPECT_NE(controller->panelController(), nullptr);
}

TEST_F(MenuBarControllerTest, PressOnTheItemLeavesClosingToItsClickAndEscapeDoesNotBlockTheNext) {
    make(MenuBarVisibility::show);
    // The point (400, 10) lies inside the item's rectangle, which spans 388 to 411 across and 0 to
    // 23 down, so the press below counts as one on the item.
    QCursor::setPos(400, 10);
    controller->statusItem()->activate(QRect(388, 0, 24, 24));
    ASSERT_NE(controller->panelController(), nullptr);
    // The tray icon is a window of ours: its press reaches the panel's watch first.
    QWidget trayIcon;
    trayIcon.show();
    // A press in another window would normally dismiss the panel. If it did so here, the click
    // that follows would find no panel and open a new one instead of closing it.
    QTest::mousePress(&trayIcon, Qt::LeftButton);
    ASSERT_NE(controller->panelController(), nullptr);
    controller->statusItem()->activate(QRect(388, 0, 24, 24));
    EXPECT_EQ(controller->panelController(), nullptr);

    // Closed from the keyboard with the pointer still resting on the item: the next click opens.
    controller->statusItem()->activate(QRect(388, 0, 24, 24));
    ASSERT_NE(controller->panelController(), nullptr);
    controller->panelController()->dismiss();
    // Lets the controller finish with the dismissed panel before the next click, which has to open
    // a new one.
    spinEventLoop();
    controller->statusItem()->activate(QRect(388, 0, 24, 24));
    EXPECT_NE(controller->panelController(), nullptr);
}

TEST_F(MenuBarControllerTest, RowsListTheCurrentNoteFirstAndKeepTheirOrderWhileOpen) {
    documents.current = note(1);
    note(2)->pinned = true;
    // The target is activated before the controller exists, so the rows must reflect the
    // coordinator's present state and not just later changes.
    ASSERT_TRUE(coordinator.activate(*note(0)));
    make(MenuBarVisibility::show);
    controller->openPanel();
    const auto rows = controller->rows(MenuBarPanelMode::open);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(titles(MenuBarPanelMode::open),
              (QList<QString>{QStringLiteral("beta.txt"), QStringLiteral("alpha.txt"), QStringLiteral("Untitled")}));
    // Beta moves to the front because it is current, while alpha and the untitled note keep their
    // order from the list. Each row carries a different flag, so a mix-up between flags or rows
    // would show.
    EXPECT_TRUE(rows[0].isCurrent);
    EXPECT_TRUE(rows[1].isAutoPasteActive);
    EXPECT_TRUE(rows[2].isPinned);

    // The new note goes to the front of the document list, yet its row comes last: rows already on
    // display must not shift under the pointer. Growing the vector moves only the owning pointers,
    // so the raw pointers in documents.list stay valid.
    notes.push_back(std::make_unique<FakeNote>(QStringLiteral("/n/first.txt")));
    documents.list.prepend(notes.back().get());
    EXPECT_EQ(titles(MenuBarPanelMode::open).last(), QStringLiteral("first.txt"));

    // Alpha.txt is open already and is therefore left out of the recent rows, which leaves old.txt
    // alone.
    documents.recent = {QUrl::fromLocalFile(QStringLiteral("/n/alpha.txt")),
                        QUrl::fromLocalFile(QStringLiteral("/o/old.txt"))};
    EXPECT_EQ(titles(MenuBarPanelMode::recent), (QList<QString>{QStringLiteral("old.txt")}));
}

TEST_F(MenuBarControllerTest, PanelCommandsSwitchAutoPastePinAndOpen) {
    make(MenuBarVisibility::show);
    controller->openPanel();
    // The id is made from the note's pointer and stays good for the whole sequence; the second
    // autoPaste on it switches the target off again.
    const auto id = MenuBarPanelRowId::document(note(1));
    controller->performRowAction(id, MenuBarPanelAction::autoPaste);
    EXPECT_TRUE(coordinator.isTarget(note(1)));
    controller->performRowAction(id, MenuBarPanelAction::autoPaste);
    EXPECT_FALSE(coordinator.isTarget(note(1)));
    controller->performRowAction(id, MenuBarPanelAction::pin);
    EXPECT_TRUE(note(1)->pinned);
    // This reads the panel's own rows, so it also proves that the open panel was reloaded after
    // the pin. Row 1 is beta.txt, because without a current document the list order stands.
    EXPECT_TRUE(controller->panelController()->rows()[1].isPinned);

    controller->performRowAction(id, MenuBarPanelAction::open);
    // The panel is gone as soon as the call returns, while the note's window and focus are checked
    // after the event loop has run.
    EXPECT_EQ(controller->panelController(), nullptr);
    spinEventLoop();
    EXPECT_TRUE(note(1)->window.isVisible());
    EXPECT_GE(note(1)->editorFocused, 1);

    // No panel is open at this point: a recent row is carried out from the URL in its id alone.
    controller->performRowAction(MenuBarPanelRowId::recent(QUrl::fromLocalFile(QStringLiteral("/o/old.txt"))),
                                 MenuBarPanelAction::open);
    spinEventLoop();
    EXPECT_EQ(documents.opened, (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/o/old.txt"))}));

    controller->openDocument();
    spinEventLoop();
    EXPECT_EQ(documents.openPanels, 1);
}

TEST_F(MenuBarControllerTest, ARowWhoseNoteClosedOnlyReloads) {
    make(MenuBarVisibility::show);
    controller->openPanel();
    const auto id = MenuBarPanelRowId::document(note(2));
    // Takes the untitled note off the list but leaves it alive in notes, so the id still holds a
    // valid pointer. The panel drops from three rows to two and stays open, whereas opening a
    // listed note closes it.
    documents.list.removeLast();
    controller->performRowAction(id, MenuBarPanelAction::open);
    ASSERT_NE(controller->panelController(), nullptr);
    EXPECT_EQ(controller->panelController()->rows().size(), 2);
}

TEST_F(MenuBarControllerTest, CapturesShowTheBubbleOrPulseButNothingWhileThePanelIsOpen) {
    make(MenuBarVisibility::show);
    controller->statusItem()->activate(QRect(300, 0, 24, 24));
    ASSERT_NE(controller->panelController(), nullptr);
    capture(QStringLiteral("copied"));
    EXPECT_EQ(controller->feedbackPresenter().phase(), MenuBarClipboardFeedbackPresenter::Phase::hidden);

    // Closes the panel, after which the same text does bring up the bubble. The capture made while
    // the panel was open does not turn this one into a repeat.
    controller->togglePanel();
    capture(QStringLiteral("copied"));
    EXPECT_EQ(controller->feedbackPresenter().phase(), MenuBarClipboardFeedbackPresenter::Phase::holding);
    EXPECT_EQ(controller->feedbackPresenter().shownText(), QStringLiteral("copied"));

    // Switching the preview off takes down a bubble that is still holding. Later captures then
    // pulse the item instead of showing their text.
    autoPaste.setShowsCopiedTextPreview(false);
    spinEventLoop();
    EXPECT_EQ(controller->feedbackPresenter().phase(), MenuBarClipboardFeedbackPresenter::Phase::hidden);
    capture(QStringLiteral("again"));
    EXPECT_EQ(controller->feedbackPresenter().phase(), MenuBarClipboardFeedbackPresenter::Phase::pulsing);
}
