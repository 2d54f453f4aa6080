// The note window's own frame under a real window manager: pinning above other windows and moving
// the window by dragging its title bar.
#include "TestFiles.h"
#include "DesktopSession.h"

#include <QPoint>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString netWmState(DesktopSession &session, const QString &window) {
    return session.run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_STATE")});
}

// The window's top-left corner on the screen, as xdotool reports it.
QPoint windowPosition(DesktopSession &session, const QString &window) {
    const QString geometry = session.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), window});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Position: (-?\\d+),(-?\\d+)")).match(geometry);
    return match.hasMatch() ? QPoint(match.captured(1).toInt(), match.captured(2).toInt()) : QPoint(-99999, -99999);
}

void xdotool(DesktopSession &session, const QStringList &arguments) {
    session.run(QStringLiteral("xdotool"), arguments);
}

QString number(int value) { return QString::number(value); }

} // namespace

TEST(NoteWindowFrame, PinWindowOnTopKeepsTheWindowAboveAndASecondPressUndoesIt) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    ASSERT_TRUE(session.startWindowManager());
    const QString path = session.home() + QStringLiteral("/Documents/pinned.txt");
    writeFile(path, "pin me\n");
    session.startQuillet({path});
    const QString window = session.waitForWindow(QStringLiteral("pinned.txt"));
    ASSERT_FALSE(window.isEmpty());
    session.focusWindow(window);
    EXPECT_FALSE(netWmState(session, window).contains(QStringLiteral("_NET_WM_STATE_ABOVE")));

    session.pressKeys(QStringLiteral("ctrl+alt+p"));
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] { return netWmState(session, window).contains(QStringLiteral("_NET_WM_STATE_ABOVE")); }, 5000))
        << netWmState(session, window).toStdString();
    // Pinning does not hide and re-show the window: it is the same window, still mapped.
    EXPECT_EQ(session.waitForWindow(QStringLiteral("pinned.txt"), 2000), window);

    session.pressKeys(QStringLiteral("ctrl+alt+p"));
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] { return !netWmState(session, window).contains(QStringLiteral("_NET_WM_STATE_ABOVE")); }, 5000))
        << netWmState(session, window).toStdString();
}

TEST(NoteWindowFrame, DraggingTheTitleBarMovesTheWindowAndEndsOnRelease) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    ASSERT_TRUE(session.startWindowManager());
    const QString path = session.home() + QStringLiteral("/Documents/moved.txt");
    writeFile(path, "");
    session.startQuillet({path});
    const QString window = session.waitForWindow(QStringLiteral("moved.txt"));
    ASSERT_FALSE(window.isEmpty());
    session.focusWindow(window);
    const QPoint start = windowPosition(session, window);
    ASSERT_GT(start.x(), -99999);

    // Press in the middle of the title bar, well clear of the buttons at its leading end.
    const QPoint grab = start + QPoint(300, 18);
    const QPoint delta(-150, 120);
    xdotool(session, {QStringLiteral("mousemove"), number(grab.x()), number(grab.y()), QStringLiteral("mousedown"),
                      QStringLiteral("1")});
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = grab + delta * step / 10;
        xdotool(session, {QStringLiteral("mousemove"), number(at.x()), number(at.y())});
        DesktopSession::sleepMs(30);
    }
    xdotool(session, {QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return windowPosition(session, window) == start + delta; }, 5000))
        << windowPosition(session, window).x() << "," << windowPosition(session, window).y();

    // The release ended the drag: the pointer moving on leaves the window where it is.
    xdotool(session, {QStringLiteral("mousemove"), number(grab.x() + 300), number(grab.y() + 300)});
    DesktopSession::sleepMs(400);
    EXPECT_EQ(windowPosition(session, window), start + delta);
    // And the note still takes typing.
    session.focusWindow(window);
    session.typeText(QStringLiteral("after the move"));
    session.pressKeys(QStringLiteral("ctrl+s"));
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return readFile(path) == "after the move"; }, 10000))
        << readFile(path).toStdString();
    session.screenshot(QStringLiteral("moved-note-window"));
}
