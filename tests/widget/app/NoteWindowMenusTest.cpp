// The note window in its frame: the menus, Pin Window on Top, the title, and closing through the document.
#include "app/MainMenuBuilder.h"
#include "app/NoteWindowController.h"
#include "app/QuilletDocumentController.h"
#include "platform/core/UserDefaults.h"
#include "document/NoteDocument.h"
#include "platform/documents/DocumentInteraction.h"
#include "platform/text/view/TextView.h"
#include "platform/windows/TitleBar.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowButton.h"
#include "platform/windows/WindowFrame.h"
#include "platform/windows/WindowOrder.h"
#include "settings/AppLinkFailurePresenter.h"
#include "settings/WorkspaceURLOpener.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Answers each question with the choice that changes nothing, without opening a dialog that would
// block the test, and counts how often unsaved changes were asked about.
class CancellingInteraction final : public DocumentInteraction {
public:
    ReviewAnswer reviewChanges(Document &, QWidget *) override {
        ++reviews;
        return ReviewAnswer::Cancel;
    }
    DiskChangeAnswer fileChangedOnDisk(Document &, QWidget *) override { return DiskChangeAnswer::Cancel; }
    bool confirmRevert(Document &, QWidget *) override { return false; }
    // No value means no location was chosen.
    std::optional<QUrl> chooseSaveLocation(Document &, QWidget *) override { return std::nullopt; }
    void presentError(const Error &, QWidget *) override {}
    int reviews = 0;
};

// Matches the menu's title as well as the item's, so an item of the same name in another menu is
// not picked up. Null when either is not found.
QAction *menuAction(QMenuBar *bar, const QString &menu, const QString &item) {
    for (QAction *top : bar->actions())
        if (top->text() == menu && top->menu())
            for (QAction *action : top->menu()->actions())
                if (action->text() == item) return action;
    return nullptr;
}

// One untitled note in a shown frame, with the main menu and an interaction that refuses to close
// edited notes. The frame belongs to the note's window, so the pointer here is good only while
// that window lives.
struct NoteWindowFixture {
    NoteWindowFixture() {
        static const QString config = testsupport::makeTempDir();
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        NoteDocument::setWindowControllerFactory(
            [this](NoteDocument &note) { return std::make_unique<NoteWindowController>(note, services, controller); });
        menu.buildMainMenu();
        document = new NoteDocument;
        // The note is made directly, not through the controller, so it is handed the counting
        // interaction here, before anything can ask to close it.
        document->setInteraction(&interaction);
        document->makeWindowControllers();
        document->showWindows();
        // Null when the note has no window or the window is not a WindowFrame; the tests assert on
        // it before going on.
        frame = qobject_cast<WindowFrame *>(document->windows().value(0));
    }
    ~NoteWindowFixture() {
        // The note goes before the services its controller refers to. The closing test may have
        // ended it already, in which case this deletes null.
        delete document.data();
        NoteDocument::setWindowControllerFactory({});
    }

    UserDefaults defaults;
    AppServices services{defaults};
    CancellingInteraction interaction;
    QuilletDocumentController controller{interaction};
    WorkspaceURLOpener opener;
    AppLinkFailurePresenter linkFailures;
    MainMenuBuilder menu{{services.documentStatistics, controller, controller,
                          [] { return WindowOrder::shared().keyWindow(); }, {}, services.quickActions, opener,
                          linkFailures}};
    QPointer<NoteDocument> document;
    WindowFrame *frame = nullptr;
};

TEST(NoteWindowMenus, CarriesTheMenusAndPinsFromTheWindowMenu) {
    NoteWindowFixture f;
    ASSERT_NE(f.frame, nullptr);
    // The menu finds its target through the key window, so Pin needs this frame to be active
    // before it is triggered.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.frame));
    QStringList menus;
    for (QAction *action : f.frame->menuBar()->actions()) menus.append(action->text());
    EXPECT_EQ(menus, QStringList({QStringLiteral("Quillet"), QStringLiteral("File"), QStringLiteral("Edit"),
                                  QStringLiteral("Find"), QStringLiteral("View"), QStringLiteral("Window"),
                                  QStringLiteral("Help")}));
    EXPECT_EQ(f.frame->titleBar()->shownTitle(), QStringLiteral("Untitled"));

    QAction *pin = menuAction(f.frame->menuBar(), QStringLiteral("Window"), QStringLiteral("Pin Window on Top"));
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    EXPECT_FALSE(pin->isChecked());
    pin->trigger();
    EXPECT_TRUE(pin->isChecked());
    // The item's check mark alone would not show that the window stays on top, so the flag is read
    // from the native window too, after pinning and again after unpinning.
    EXPECT_TRUE(f.frame->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    pin->trigger();
    EXPECT_FALSE(pin->isChecked());
    EXPECT_FALSE(f.frame->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

TEST(NoteWindowMenus, TheCloseButtonAsksTheDocumentAndAnEditedNoteStaysOnCancel) {
    NoteWindowFixture f;
    ASSERT_NE(f.frame, nullptr);
    CancellingInteraction &interaction = f.interaction;
    // Typed into, so closing has something to lose.
    auto *text = f.frame->findChild<TextView *>();
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->insertText(QStringLiteral("keep me")));
    EXPECT_EQ(f.frame->titleBar()->shownTitle(), QStringLiteral("Untitled \u2014 Edited"));

    f.frame->titleBar()->closeButton()->click();
    // Exactly one question for one click. The answer was Cancel, so both the frame and the note
    // must still be there.
    EXPECT_EQ(interaction.reviews, 1);
    EXPECT_TRUE(f.frame->isVisible());
    ASSERT_TRUE(f.document);

    // Pinned, then closed without edits: the document goes and takes the window along.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.frame));
    menuAction(f.frame->menuBar(), QStringLiteral("Window"), QStringLiteral("Pin Window on Top"))->trigger();
    // Clears the edited state while the text stays. Otherwise the close below would ask again and
    // be cancelled again.
    f.document->updateChangeCount(Document::ChangeKind::Cleared);
    // Deleting the note takes the frame with it, which would leave the fixture's plain pointer
    // dangling. This one turns null instead, so the wait below can watch for it.
    QPointer<WindowFrame> frame = f.frame;
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(frame->isVisible());
    // Closing also takes the window off the top. The frame is hidden by now but not yet deleted,
    // so its flags can still be read.
    EXPECT_FALSE(frame->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    // The deletion comes later, from the event loop, so the test keeps it running until both the
    // note and the frame are gone.
    EXPECT_TRUE(testsupport::runUntil([&] { return !f.document && !frame; }));
}

} // namespace
