// The tray item in the real application under tint2: it comes and goes with Auto Paste by
// default, is there from launch when asked, opens the document panel, which the keyboard drives,
// and every capture shows the bubble beside it.
#include "DesktopSession.h"
#include "TestFiles.h"

#include <QDir>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString panelTitle = QStringLiteral("Quillet Documents");

// A window's place on the screen.
QRect geometryOf(DesktopSession &session, const QString &window) {
    const QString geometry = session.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), window});
    const auto position = QRegularExpression(QStringLiteral("Position: (-?\\d+),(-?\\d+)")).match(geometry);
    const auto size = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(geometry);
    if (!position.hasMatch() || !size.hasMatch()) return {};
    return {position.captured(1).toInt(), position.captured(2).toInt(), size.captured(1).toInt(),
            size.captured(2).toInt()};
}

// The tray icon: quillet's one small visible window, embedded in tint2's tray.
QRect trayItem(DesktopSession &session) {
    const QStringList ids =
        session
            .run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--class"), QStringLiteral("quillet")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &id : ids) {
        const QRect geometry = geometryOf(session, id);
        if (geometry.isValid() && geometry.width() <= 64 && geometry.height() <= 64) return geometry;
    }
    return {};
}

QRect waitForTrayItem(DesktopSession &session, bool present) {
    QRect item;
    DesktopSession::waitUntil(
        [&] {
            item = trayItem(session);
            return item.isValid() == present;
        },
        5000);
    return item;
}

void click(DesktopSession &session, const QPoint &point) {
    session.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(point.x()),
                                            QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1")});
}

QString activeWindowName(DesktopSession &session) {
    return session.run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")})
        .trimmed();
}

void writeDefaults(DesktopSession &session, const QByteArray &json) {
    QDir().mkpath(session.configDir() + QStringLiteral("/Quillet"));
    writeFile(session.configDir() + QStringLiteral("/Quillet/defaults.json"), json);
}

} // namespace

TEST(MenuBar, ItemComesWithAutoPasteAndEachCaptureShowsTheBubble) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    ASSERT_TRUE(session.startWindowManager());
    const QString path = session.home() + QStringLiteral("/Documents/basket.txt");
    writeFile(path, "start");
    session.startQuillet({path});
    const QString note = session.waitForWindow(QStringLiteral("basket.txt"));
    ASSERT_FALSE(note.isEmpty());
    DesktopSession::sleepMs(500);
    EXPECT_FALSE(trayItem(session).isValid());

    session.focusWindow(note);
    session.pressKeys(QStringLiteral("ctrl+alt+a"));
    ASSERT_TRUE(waitForTrayItem(session, true).isValid());

    session.copyFromOtherApplication("  a capture   from elsewhere ");
    DesktopSession::sleepMs(350);
    session.screenshot(QStringLiteral("tray-capture-bubble"));

    session.focusWindow(note);
    session.pressKeys(QStringLiteral("ctrl+alt+a"));
    EXPECT_FALSE(waitForTrayItem(session, false).isValid());
}

TEST(MenuBar, PanelFromTheItemListsNotesAndTheKeyboardOpensOne) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    ASSERT_TRUE(session.startWindowManager());
    writeDefaults(session, R"({"menuBarVisibility": "show"})");
    const QString first = session.home() + QStringLiteral("/Documents/first.txt");
    const QString second = session.home() + QStringLiteral("/Documents/second.txt");
    writeFile(first, "one");
    writeFile(second, "two");
    session.startQuillet({first, second});
    ASSERT_FALSE(session.waitForWindow(QStringLiteral("first.txt")).isEmpty());
    const QString secondWindow = session.waitForWindow(QStringLiteral("second.txt"));
    ASSERT_FALSE(secondWindow.isEmpty());
    const QRect tray = waitForTrayItem(session, true);
    ASSERT_TRUE(tray.isValid()) << "the item is there from launch";
    const QPoint item = tray.center();

    session.focusWindow(secondWindow);
    DesktopSession::sleepMs(300);
    click(session, item);
    ASSERT_FALSE(session.waitForWindow(panelTitle, 5000).isEmpty());
    DesktopSession::sleepMs(300);
    session.screenshot(QStringLiteral("tray-panel-open-documents"));

    // The current note is the first row; Down chooses the other one.
    session.pressKeys(QStringLiteral("Down"));
    session.pressKeys(QStringLiteral("Return"));
    EXPECT_TRUE(session.waitForWindowCount(QStringLiteral("^Quillet Documents$"), 0, 5000));
    EXPECT_TRUE(
        DesktopSession::waitUntil([&] { return activeWindowName(session) == QStringLiteral("first.txt"); }, 5000))
        << activeWindowName(session).toStdString();

    click(session, item);
    ASSERT_FALSE(session.waitForWindow(panelTitle, 5000).isEmpty());
    session.pressKeys(QStringLiteral("Escape"));
    EXPECT_TRUE(session.waitForWindowCount(QStringLiteral("^Quillet Documents$"), 0, 5000));

    // A click on the item while the panel is open closes it and does not open it again.
    click(session, item);
    ASSERT_FALSE(session.waitForWindow(panelTitle, 5000).isEmpty());
    click(session, item);
    EXPECT_TRUE(session.waitForWindowCount(QStringLiteral("^Quillet Documents$"), 0, 5000));
    DesktopSession::sleepMs(500);
    EXPECT_TRUE(session.waitForWindowCount(QStringLiteral("^Quillet Documents$"), 0, 500));
}
