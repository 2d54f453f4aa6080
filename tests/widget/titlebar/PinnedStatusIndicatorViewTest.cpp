// The pinned-window dot: where it sits, its colour from the desktop or the palette, and its name.
#include "titlebar/PinnedStatusIndicatorView.h"
#include "platform/core/ThemeWatcher.h"

#include <QAccessible>
#include <gtest/gtest.h>

// Checks the dot's geometry, its fallback from the desktop accent to the palette's highlight, a
// painted pixel and its accessible name.
TEST(PinnedStatusIndicatorView, AnAccentDotNamedForScreenReaders) {
    PinnedStatusIndicatorView dot;
    EXPECT_EQ(dot.size(), QSize(16, 32));
    // The 6 pixel dot is centred in 16 by 32: (16 - 6) / 2 = 5 and (32 - 6) / 2 = 13. Pixel (8,
    // 16), read below, is its middle.
    EXPECT_EQ(dot.dotRect(), QRectF(5, 13, 6, 6));

    QPalette palette;
    palette.setColor(QPalette::Highlight, QColor(10, 20, 200));
    dot.setPalette(palette);
    ThemeWatcher::shared().applyAccentColor(std::nullopt);
    EXPECT_EQ(dot.dotColor(), QColor(10, 20, 200));
    ThemeWatcher::shared().applyAccentColor(QColor(Qt::red));
    EXPECT_EQ(dot.dotColor(), QColor(Qt::red));
    EXPECT_EQ(dot.grab().toImage().pixelColor(8, 16), QColor(Qt::red));
    // The watcher is shared by the whole process, so the accent is cleared again for later tests.
    ThemeWatcher::shared().applyAccentColor(std::nullopt);

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&dot);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Graphic);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Window pinned"));
}
