// A new note window starts no larger than its screen's available area, whatever size is stored.
#include "app/NoteWindowController.h"
#include "app/QuilletDocumentController.h"
#include "document/NoteDocument.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/MessageBoxDocumentInteraction.h"
#include "preferences/ApplicationPreferences.h"
#include "support/TestSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

// Stores a default window size, lets a new document build its window through the registered
// factory, and compares the result with the smaller of the stored size and the screen's available
// size. A second test calls the size calculation directly to cover the case without a screen. The
// factory is shared by all documents and refers to locals of the first test, so it is replaced
// with an empty one before they go.
TEST(NoteWindowSize, HugeStoredSizesAreClampedToTheScreenAndStayStored) {
    static const QString config = testsupport::makeTempDir();
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    UserDefaults defaults;
    AppServices services(defaults);
    MessageBoxDocumentInteraction interaction(defaults);
    QuilletDocumentController controller(interaction);
    NoteDocument::setWindowControllerFactory(
        [&](NoteDocument &document) { return std::make_unique<NoteWindowController>(document, services, controller); });
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();

    // 4294967000 does not fit a 32-bit int and would wrap to -296 if it were narrowed before the
    // clamp. The pair 100000 by 500 shows that each side is limited on its own.
    const struct {
        qlonglong width, height;
    } cases[] = {{30000, 30000}, {100000, 500}, {4294967000LL, 4294967000LL}, {660, 420}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        defaults.setInteger(QStringLiteral("defaultWindowWidth"), c.width);
        defaults.setInteger(QStringLiteral("defaultWindowHeight"), c.height);
        // A new document for each case, made after the values are stored, so its window starts
        // from them.
        NoteDocument document;
        document.makeWindowControllers();
        const QWidget *window = document.windows().value(0);
        ASSERT_NE(window, nullptr);
        EXPECT_GT(window->width(), 0);
        EXPECT_GT(window->height(), 0);
        EXPECT_LE(window->width(), available.width());
        EXPECT_LE(window->height(), available.height());
        // The minimum is taken in 64 bits; the result is no larger than the screen's side, so the
        // cast to int loses nothing.
        EXPECT_EQ(window->size(), QSize(static_cast<int>(std::min<qlonglong>(c.width, available.width())),
                                        static_cast<int>(std::min<qlonglong>(c.height, available.height()))));
        EXPECT_EQ(services.application.defaultWindowWidth(), c.width) << "the user's value is kept";
    }
    NoteDocument::setWindowControllerFactory({});
}

TEST(NoteWindowSize, WithoutAScreenTheSizeIsStillSane) {
    // A null rectangle stands for no screen: the huge width is capped at 4096 and the negative
    // height is raised to 1.
    EXPECT_EQ(NoteWindowController::initialWindowSize(4294967000LL, -5, QRect()), QSize(4096, 1));
    EXPECT_EQ(NoteWindowController::initialWindowSize(800, 600, QRect(0, 0, 1024, 768)), QSize(800, 600));
}
