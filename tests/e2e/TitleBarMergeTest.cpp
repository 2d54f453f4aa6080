// Dragging one note window by its title bar onto another in the real program: the drop preview
// appears over the window underneath, lights up after a rest, and the release makes the dragged
// note a tab of that window.
#include "DesktopSession.h"
#include "TestFiles.h"

#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QPoint windowPosition(DesktopSession &session, const QString &window) {
    const QString geometry = session.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), window});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Position: (-?\\d+),(-?\\d+)")).match(geometry);
    return match.hasMatch() ? QPoint(match.captured(1).toInt(), match.captured(2).toInt()) : QPoint();
}

QRect extents(DesktopSession &session, const QStringList &path) {
    int exitCode = -1;
    const QStringList parts = session.accessibility(QStringList{QStringLiteral("where")} + path, &exitCode)
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (exitCode != 0 || parts.size() != 4) return {};
    return QRect(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt(), parts.at(3).toInt());
}

void pointer(DesktopSession &session, const QStringList &arguments) {
    session.run(QStringLiteral("xdotool"), arguments);
}

void moveInSteps(DesktopSession &session, const QPoint &from, const QPoint &to, int steps) {
    for (int step = 1; step <= steps; ++step) {
        const QPoint at = from + (to - from) * step / steps;
        pointer(session, {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        DesktopSession::sleepMs(30);
    }
}

} // namespace

TEST(TitleBarMerge, DraggingAWindowOntoAnotherAndRestingThereMakesItATab) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    ASSERT_TRUE(session.startWindowManager());
    ASSERT_TRUE(session.enableAccessibility());
    const QString firstPath = session.home() + QStringLiteral("/Documents/first.txt");
    const QString secondPath = session.home() + QStringLiteral("/Documents/second.txt");
    writeFile(firstPath, "first\n");
    writeFile(secondPath, "second\n");
    session.startQuillet({firstPath});
    const QString first = session.waitForWindow(QStringLiteral("first.txt"));
    ASSERT_FALSE(first.isEmpty());
    session.runQuillet({secondPath});
    const QString second = session.waitForWindow(QStringLiteral("second.txt"));
    ASSERT_FALSE(second.isEmpty());
    ASSERT_NE(first, second);

    // The preview sits 8 points into the top of the first note's content.
    const QRect content = extents(session, {QStringLiteral("first.txt"), QStringLiteral("Note text")});
    ASSERT_FALSE(content.isEmpty());
    const QPoint onPreview(content.center().x(), content.top() + 8 + 15);
    const QPoint firstTitleBar(content.center().x(), windowPosition(session, first).y() + 18);
    const QPoint grab = windowPosition(session, second) + QPoint(300, 18);

    pointer(session, {QStringLiteral("mousemove"), QString::number(grab.x()), QString::number(grab.y()),
                      QStringLiteral("mousedown"), QStringLiteral("1")});
    moveInSteps(session, grab, firstTitleBar, 10);
    // Over the title bar: targeted, with the preview shown but not lit.
    DesktopSession::sleepMs(300);
    session.screenshot(QStringLiteral("title-bar-merge-targeting"));
    moveInSteps(session, firstTitleBar, onPreview, 5);
    DesktopSession::sleepMs(600);
    // The preview names what a release would do.
    EXPECT_TRUE(
        session.accessibility({QStringLiteral("tree")}).contains(QStringLiteral("Drop to add second.txt as a tab")));
    session.screenshot(QStringLiteral("title-bar-merge-armed"));
    pointer(session, {QStringLiteral("mouseup"), QStringLiteral("1")});

    // One window is left, the first one's, with both notes as tabs and the dragged one selected.
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            return session.showsPageTab(QStringLiteral("first.txt")) &&
                   session.showsPageTab(QStringLiteral("second.txt"));
        },
        10000));
    EXPECT_EQ(session.waitForWindow(QStringLiteral("second.txt")), first);
    EXPECT_TRUE(session.waitForWindowCount(QStringLiteral("^(first|second)\\.txt$"), 1));
    session.screenshot(QStringLiteral("title-bar-merge-merged"));
}
