// Note windows are placed once, when first shown: in from the work area's corner, then each from the last.
#include "app/NoteWindowController.h"
#include "app/QuilletDocumentController.h"
#include "document/NoteDocument.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/MessageBoxDocumentInteraction.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowFrame.h"
#include "support/TestSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Checks where note windows land on the primary screen by opening them and comparing their frame
// geometry with the screen's available area. The fixture installs a factory that records each new
// window in `made`; open() creates a document, has it make its window through that factory, picks
// the window up and, if asked, shows it and waits for exposure. Documents stay in the fixture for
// the whole test, so earlier windows are still there when a later one is placed.
struct PlacementFixture {
    PlacementFixture() {
        static const QString config = testsupport::makeTempDir();
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        NoteDocument::setWindowControllerFactory([this](NoteDocument &note) {
            auto window = std::make_unique<NoteWindowController>(note, services, controller);
            made = window.get();
            return window;
        });
    }
    ~PlacementFixture() {
        // The windows hold references to the services and controller, so they go first. The
        // factory captured `this` and must not outlive the fixture.
        documents.clear();
        NoteDocument::setWindowControllerFactory({});
    }
    NoteWindowController *open(bool show = true) {
        documents.push_back(std::make_unique<NoteDocument>());
        NoteDocument &document = *documents.back();
        document.makeWindowControllers();
        // Taken right after creation, because the next open() overwrites `made`.
        NoteWindowController *window = made;
        if (show) {
            document.showWindows();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window->window()));
        }
        return window;
    }

    UserDefaults defaults;
    AppServices services{defaults};
    MessageBoxDocumentInteraction interaction{defaults};
    QuilletDocumentController controller{interaction};
    std::vector<std::unique_ptr<NoteDocument>> documents;
    NoteWindowController *made = nullptr;
};

QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

TEST(NoteWindowPlacement, FirstWindowInFromTheCornerThenEachFromTheLastPulledBackInside) {
    PlacementFixture f;
    const QRect area = available();
    NoteWindowController *first = f.open();
    const QRect firstFrame = first->window()->geometry();
    EXPECT_EQ(firstFrame.topLeft(), area.topLeft() + QPoint(64, 48));
    // The stored size is the content's; title and menu bars come on top of it.
    const QWidget *content = first->noteWindow()->contentView();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->size(), QSize(660, 420));
    EXPECT_GT(firstFrame.height(), 420);

    NoteWindowController *second = f.open();
    EXPECT_EQ(second->window()->geometry(), firstFrame.translated(24, 24));

    // Windows keep following the front-most one until the work area's edge stops them.
    QRect previous = second->window()->geometry();
    // Each axis stops on its own. QRect::right() is left + width - 1, hence the + 1: in an area
    // from 0 to 1919, a 660 wide frame stops at left 1260.
    for (int i = 0; i < 12; ++i) {
        const QRect frame = f.open()->window()->geometry();
        EXPECT_TRUE(area.contains(frame)) << i;
        EXPECT_EQ(frame.left(), std::min(previous.left() + 24, area.right() + 1 - frame.width())) << i;
        EXPECT_EQ(frame.top(), std::min(previous.top() + 24, area.bottom() + 1 - frame.height())) << i;
        previous = frame;
    }

    // Showing again never places again.
    first->window()->move(area.topLeft() + QPoint(5, 5));
    first->showWindow();
    EXPECT_EQ(first->window()->pos(), area.topLeft() + QPoint(5, 5));
}

TEST(NoteWindowPlacement, AnOversizedWindowIsCutToTheWorkAreaAtItsCorner) {
    PlacementFixture f;
    f.defaults.setInteger(QStringLiteral("defaultWindowWidth"), 30000);
    // This fits in 64 bits but not in 32: narrowed to a signed int it would become -296, so the
    // cut to the work area has to come first.
    f.defaults.setInteger(QStringLiteral("defaultWindowHeight"), 4294967000LL);
    NoteWindowController *window = f.open();
    EXPECT_EQ(window->window()->geometry(), available());
}

TEST(NoteWindowPlacement, AWindowMarkedAsPlacedKeepsItsPlace) {
    PlacementFixture f;
    f.open();
    NoteWindowController *adopted = f.open(false);
    EXPECT_FALSE(adopted->hasAppliedInitialGeometry());
    // Differs from the cascade position in both place and size. The flag is set before showing,
    // since showing is what triggers placement.
    adopted->window()->setGeometry(QRect(available().topLeft() + QPoint(300, 10), QSize(400, 300)));
    adopted->setHasAppliedInitialGeometry(true);
    adopted->showWindow();
    EXPECT_EQ(adopted->window()->geometry(), QRect(available().topLeft() + QPoint(300, 10), QSize(400, 300)));
}

} // namespace
