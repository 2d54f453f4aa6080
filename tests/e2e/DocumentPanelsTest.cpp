// The open panel as a person meets it: File > Open… from a note window, sized and centred.
#include "DesktopSession.h"

#include <gtest/gtest.h>

namespace {
// Opens the file panel from a running note window, measures it from outside with xdotool, then
// cancels it and quits. geometryOf fills a Geometry from the tool's output; values that could not
// be read keep their defaults, so a failed query fails the size checks.
struct Geometry {
    int x = -1, y = -1, width = 0, height = 0;
};

Geometry geometryOf(DesktopSession &session, const QString &window) {
    Geometry result;
    const QStringList lines =
        session.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        // "WIDTH=880" gives the key WIDTH and the value 880; lines with other keys are ignored.
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (key == QStringLiteral("X")) result.x = value;
        if (key == QStringLiteral("Y")) result.y = value;
        if (key == QStringLiteral("WIDTH")) result.width = value;
        if (key == QStringLiteral("HEIGHT")) result.height = value;
    }
    return result;
}
} // namespace

TEST(DocumentPanels, OpenPanelIsPreferredSizeCentredAndCancelKeepsRunning) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    QProcess *quillet = session.startQuillet();
    const QString note = session.waitForWindow(QStringLiteral("Untitled"));
    ASSERT_FALSE(note.isEmpty());
    session.focusWindow(note);
    session.pressKeys(QStringLiteral("ctrl+o"));
    const QString panel = session.waitForWindow(QStringLiteral("Open"));
    ASSERT_FALSE(panel.isEmpty());
    // The window is found as soon as it is visible; the pause lets its size and place settle
    // before measuring.
    DesktopSession::sleepMs(500);
    session.screenshot(QStringLiteral("open-panel"));
    const Geometry geometry = geometryOf(session, panel);
    // 1280 × 800 screen: the preferred 880 × 500 fits, centred left to right.
    EXPECT_EQ(geometry.width, 880);
    EXPECT_EQ(geometry.height, 500);
    // That is 200 pixels free on either side.
    EXPECT_EQ(geometry.x, (1280 - 880) / 2);
    EXPECT_GE(geometry.y, 12);

    session.pressKeys(QStringLiteral("Escape"));
    EXPECT_TRUE(session.waitForWindowCount(QStringLiteral("^Open$"), 0, 5000));
    EXPECT_EQ(quillet->state(), QProcess::Running);
    // This test starts no window manager to hand the focus back, so the note gets it here before
    // ctrl+q is sent.
    session.focusWindow(note);
    session.pressKeys(QStringLiteral("ctrl+q"));
    EXPECT_EQ(DesktopSession::waitForExit(quillet), 0);
}
