// The open panel's size and place, and the save panel's file types and extension rule.
#include "ByteDocument.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/OpenPanelGeometry.h"
#include "platform/documents/OpenPanelSizingSession.h"
#include "platform/documents/SavePanel.h"
#include "support/TestSupport.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

// Checks how the open panel is sized, placed and kept in place, and how the save panel chooses
// names, filters and its starting state. The open panel cases first pin the pure frame calculation
// and the choice of screen. The sizing session is then run on a real dialog and must give the same
// frame, both at start and on activation. The save panel cases pin the extension rule and the
// filter order, then check that preparing a dialog from a document applies both.
TEST(OpenPanelGeometry, PreferredSizeWithinTheMarginsCentredNeverBelowMinimum) {
    // In the first case the width is 800 less 12 on either side, 776, and the height 600 less 50
    // above and below, 500. On larger screens the size stops at 880 by 500, so a 1920 wide screen
    // gives x = (1920 - 880) / 2 = 520. Centring adds the area's own origin: 1920 + (1280 - 880) /
    // 2 = 2120.
    const struct {
        QRect visible;
        QSize minimum;
        QRect expected;
    } cases[] = {
        {{0, 0, 800, 600}, {400, 300}, {12, 50, 776, 500}},
        {{0, 0, 1920, 1080}, {400, 300}, {520, 290, 880, 500}},
        // A second screen to the right, below a top panel.
        {{1920, 32, 1280, 768}, {400, 300}, {2120, 166, 880, 500}},
        // Smaller than the minimum: the minimum wins, still centred (overhanging evenly).
        {{0, 0, 500, 400}, {600, 450}, {-50, -25, 600, 450}},
        {{0, 0, 800, 600}, {800, 200}, {0, 50, 800, 500}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.visible.x() << ',' << c.visible.y() << ' ' << c.visible.width() << 'x'
                                        << c.visible.height());
        EXPECT_EQ(OpenPanelGeometry::frame(c.visible, c.minimum), c.expected);
    }
    // A null area gives a null frame, not the minimum size at some default place.
    EXPECT_TRUE(OpenPanelGeometry::frame(QRect(), {100, 100}).isNull());
}

TEST(OpenPanelGeometry, ScreenIsTheKeyWindowsElseTheOneUnderThePointer) {
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    QWidget window;
    window.show();
    EXPECT_EQ(OpenPanelGeometry::chooseVisibleFrame(&window, {-5000, -5000}), screen->availableGeometry());
    EXPECT_EQ(OpenPanelGeometry::chooseVisibleFrame(nullptr, screen->geometry().center()), screen->availableGeometry());
    // Pointer outside every screen: the primary one.
    EXPECT_EQ(OpenPanelGeometry::chooseVisibleFrame(nullptr, {-5000, -5000}), screen->availableGeometry());
}

TEST(OpenPanelSizingSession, SizesTheRealPanelAndAgainWhenItActivates) {
    QFileDialog panel;
    // Qt's own dialog is an ordinary widget, so its size and position can be set and read back
    // here.
    panel.setOption(QFileDialog::DontUseNativeDialog);
    const QRect visible(0, 0, 800, 600);
    auto *session = new OpenPanelSizingSession(&panel, visible);
    session->start();
    // The minimum depends on style and fonts, so the expected frame is worked out from the live
    // panel instead of being written as fixed numbers.
    const QSize minimum = panel.minimumSizeHint().expandedTo(panel.minimumSize());
    const QRect expected = OpenPanelGeometry::frame(visible, minimum);
    EXPECT_EQ(panel.size(), expected.size());
    EXPECT_EQ(panel.pos(), expected.topLeft());
    EXPECT_TRUE(session->isObserving());

    // Something else moved it after showing; activation puts it back, once.
    panel.show();
    // The expected frame is at least 776 by 500, so 500 by 350 at the origin is clearly a
    // different geometry.
    panel.setGeometry(0, 0, 500, 350);
    // The activation is sent by hand, so this step does not depend on a window manager giving the
    // panel focus.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&panel, &activate);
    EXPECT_EQ(panel.frameGeometry(), expected);
    EXPECT_FALSE(session->isObserving());
    // The session stopped observing after the first activation, so a later resize, such as one by
    // the user, survives the next one.
    panel.setGeometry(0, 0, 500, 350);
    QCoreApplication::sendEvent(&panel, &activate);
    EXPECT_EQ(panel.size(), QSize(500, 350));
}

TEST(SavePanel, ExtensionRule) {
    const struct {
        const char *name;
        const char *extension;
        const char *expected;
    } cases[] = {
        {"Untitled", "txt", "Untitled.txt"},
        {"notes", "md", "notes.md"},
        {"notes.md", "txt", "notes.md"},
        {"data.csv", "txt", "data.csv"},
        {"archive.tar.gz", "txt", "archive.tar.gz"},
        {"", "txt", ""},
        {"Übersicht 😀", "txt", "Übersicht 😀.txt"},
    };
    // An extension already in the name wins over the offered one, and an empty name stays empty
    // instead of becoming ".txt".
    for (const auto &c : cases)
        EXPECT_EQ(SavePanel::nameWithExtension(QString::fromUtf8(c.name), QString::fromUtf8(c.extension)),
                  QString::fromUtf8(c.expected));
}

TEST(SavePanel, OffersTextHtmlMarkdownCsvAndAnyFile) {
    const QStringList filters = SavePanel::nameFilters();
    // The count is asserted because the at() calls below would be out of range on a shorter list.
    ASSERT_EQ(filters.size(), 5);
    EXPECT_TRUE(filters.at(0).contains(QStringLiteral("*.txt")));
    EXPECT_TRUE(filters.at(1).contains(QStringLiteral("*.html")));
    EXPECT_TRUE(filters.at(2).contains(QStringLiteral("*.md")));
    EXPECT_TRUE(filters.at(3).contains(QStringLiteral("*.csv")));
    EXPECT_TRUE(filters.at(4).contains(QStringLiteral("(*)")));
    // The lookup ignores case, and an extension without a filter of its own, such as "log", gets
    // the plain text filter.
    EXPECT_EQ(SavePanel::nameFilterForExtension(QStringLiteral("MD")), filters.at(2));
    EXPECT_EQ(SavePanel::nameFilterForExtension(QStringLiteral("log")), filters.at(0));
}

TEST(SavePanel, DocumentPreparesThePanelWithItsNameAndExtension) {
    const QString dir = testsupport::makeTempDir();
    ByteDocument untitled;
    untitled.setUntitledName(QStringLiteral("Untitled 3"));
    const UserDefaults defaults;
    QFileDialog panel;
    // The document has no file yet, so the suffix is "txt" and the first filter is selected.
    SavePanel::prepare(panel, untitled, defaults);
    EXPECT_EQ(panel.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(panel.defaultSuffix(), QStringLiteral("txt"));
    EXPECT_EQ(panel.selectedNameFilter(), SavePanel::nameFilters().first());
    EXPECT_EQ(panel.objectName(), QStringLiteral("Quillet.SavePanel.v2"));

    ByteDocument markdown;
    // The file URL now decides the folder, the suffix, the filter and the preselected name.
    markdown.setFileUrl(QUrl::fromLocalFile(dir + QStringLiteral("/readme.md")));
    QFileDialog second;
    SavePanel::prepare(second, markdown, defaults);
    EXPECT_EQ(second.defaultSuffix(), QStringLiteral("md"));
    EXPECT_EQ(second.directory().absolutePath(), dir);
    EXPECT_EQ(second.selectedNameFilter(), SavePanel::nameFilters().at(2));
    ASSERT_FALSE(second.selectedFiles().isEmpty());
    EXPECT_TRUE(second.selectedFiles().first().endsWith(QStringLiteral("/readme.md")));
}
