// The application delegate's part of the main menu: installed at launch, and the commands that
// end the responder chain (About, Hide Quillet, Show All).
#include "app/AboutDialog.h"
#include "app/AppDelegate.h"
#include "app/MainMenuBuilder.h"
#include "app/QuilletDocumentController.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/MessageBoxDocumentInteraction.h"
#include "platform/windows/MainMenu.h"
#include "platform/windows/ResponderChain.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives an AppDelegate by hand: the fixture wires defaults, services and a document controller
// into it, then each test calls its launch hook or passes it a command string and looks at the
// menu, dialog or windows that result. The members depend on one another in declaration order, so
// each exists before the next is built from it.
struct DelegateFixture {
    DelegateFixture() {
        // The static makes one folder for the whole process, so later fixtures set the same path
        // again.
        static const QString config = testsupport::makeTempDir();
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
    }
    UserDefaults defaults;
    AppServices services{defaults};
    MessageBoxDocumentInteraction interaction{defaults};
    QuilletDocumentController controller{interaction};
    AppDelegate delegate{services, controller};
};

TEST(AppDelegateMenu, LaunchInstallsTheMainMenuWithSettingsFromThePresenter) {
    DelegateFixture f;
    int shown = 0;
    f.delegate.setSettingsPresenter([&shown] { ++shown; });
    f.delegate.applicationWillFinishLaunching();
    ASSERT_NE(f.delegate.menuBuilder(), nullptr);
    EXPECT_EQ(MainMenu::shared().menus(), f.delegate.menuBuilder()->menus());
    EXPECT_EQ(MainMenu::shared().menus().size(), 7);
    EXPECT_EQ(ResponderChain::applicationResponder(), &f.delegate);
    // Goes through the menu item itself, so the item, the builder and the presenter set above must
    // all be connected for the count to go from 0 to 1.
    f.delegate.menuBuilder()->item(QStringLiteral("showSettings:"))->trigger();
    EXPECT_EQ(shown, 1);
}

TEST(AppDelegateMenu, AboutShowsOneDialogWithTheNameAndVersion) {
    DelegateFixture f;
    QAction sender;
    f.delegate.performCommand(QStringLiteral("orderFrontStandardAboutPanel:"), &sender);
    AboutDialog *about = f.delegate.aboutDialog();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    QStringList texts;
    // Labels are gathered by type, so the checks depend on the wording and not on object names or
    // layout.
    for (const QLabel *label : about->findChildren<QLabel *>()) texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("Quillet")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Version ") + QStringLiteral(QUILLET_VERSION))) << texts.join(u'|').toStdString();
    f.delegate.performCommand(QStringLiteral("orderFrontStandardAboutPanel:"), &sender);
    // The same pointer after a second command shows that the open dialog is reused and no second
    // one is made.
    EXPECT_EQ(f.delegate.aboutDialog(), about);
}

TEST(AppDelegateMenu, HideMinimisesEveryWindowAndShowAllRestoresThem) {
    DelegateFixture f;
    QWidget first;
    QWidget second;
    for (QWidget *window : {&first, &second}) {
        window->show();
        // Both windows must be on screen before they can be minimised in a meaningful way.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    QAction sender;
    f.delegate.performCommand(QStringLiteral("hide:"), &sender);
    // The window system changes the state in its own time, so the test polls for it.
    EXPECT_TRUE(testsupport::runUntil([&] { return first.isMinimized() && second.isMinimized(); }));
    f.delegate.performCommand(QStringLiteral("unhideAllApplications:"), &sender);
    EXPECT_TRUE(testsupport::runUntil([&] { return !first.isMinimized() && !second.isMinimized(); }));
}

} // namespace
