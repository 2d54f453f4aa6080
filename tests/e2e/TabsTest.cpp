// Tabs in the real program under a window manager: Ctrl+T and "+" add tabs to the same window, a
// right click opens the menu of the tab under the pointer, the Window menu moves tabs between
// windows, closing tabs down to one hides the tab bar, and a full-screen window takes no part
// in tab moves.
#include "DesktopSession.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRect>
#include <algorithm>
#include <optional>
#include <gtest/gtest.h>

namespace {

QRect extents(DesktopSession &session, const QStringList &path) {
    int exitCode = -1;
    const QStringList parts = session.accessibility(QStringList{QStringLiteral("where")} + path, &exitCode)
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (exitCode != 0 || parts.size() != 4) return {};
    return QRect(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt(), parts.at(3).toInt());
}

void click(DesktopSession &session, const QPoint &at, int button = 1) {
    session.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                            QString::number(at.y()), QStringLiteral("click"), QString::number(button)});
}

int quilletWindowCount(DesktopSession &session, const QStringList &titles) {
    int count = 0;
    const QStringList shown = session.windowTitles();
    for (const QString &title : titles) count += int(shown.count(title));
    return count;
}

// Whether the "Move to Window" item of the window's open Window menu can be chosen; nullopt when
// the menu shows no such item.
std::optional<bool> moveToWindowEnabled(DesktopSession &session) {
    for (const QString &line : session.accessibility({QStringLiteral("tree")}).split(QLatin1Char('\n'))) {
        const QStringList fields = line.trimmed().split(QLatin1Char('\t'));
        if (fields.size() < 3 || fields.at(1) != QStringLiteral("Move to Window")) continue;
        const QStringList states = fields.at(2).split(QLatin1Char(','));
        if (states.contains(QStringLiteral("showing"))) return states.contains(QStringLiteral("sensitive"));
    }
    return std::nullopt;
}

std::optional<bool> moveToWindowEnabledIn(DesktopSession &session, const QString &windowId, const QString &title) {
    session.focusWindow(windowId);
    const QRect menu = extents(session, {title, QStringLiteral("Window")});
    if (menu.isEmpty()) return std::nullopt;
    click(session, menu.center());
    std::optional<bool> enabled;
    DesktopSession::waitUntil([&] { return (enabled = moveToWindowEnabled(session)).has_value(); }, 5000);
    session.pressKeys(QStringLiteral("Escape"));
    return enabled;
}

bool isFullScreen(DesktopSession &session, const QString &windowId) {
    return session.run(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId, QStringLiteral("_NET_WM_STATE")})
        .contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN"));
}

} // namespace

TEST(Tabs, TabsComeAndGoInOneWindowAndMoveBetweenWindows) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    ASSERT_TRUE(session.startWindowManager());
    ASSERT_TRUE(session.enableAccessibility());
    const QString path = session.home() + QStringLiteral("/Documents/first.txt");
    writeFile(path, "first\n");
    session.startQuillet({path});
    const QString window = session.waitForWindow(QStringLiteral("first.txt"));
    ASSERT_FALSE(window.isEmpty());
    session.focusWindow(window);
    EXPECT_FALSE(session.showsPageTab(QStringLiteral("first.txt")));

    // Ctrl+T: a new note as a tab of the same window, selected.
    session.pressKeys(QStringLiteral("ctrl+t"));
    EXPECT_EQ(session.waitForWindow(QStringLiteral("Untitled")), window);
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return session.showsPageTab(QStringLiteral("first.txt")); }, 5000));
    EXPECT_TRUE(session.showsPageTab(QStringLiteral("Untitled")));

    // The "+" button: another one.
    EXPECT_TRUE(session.pressMenuItem({QStringLiteral("Tab Bar"), QStringLiteral("New Tab")}));
    EXPECT_EQ(session.waitForWindow(QStringLiteral("Untitled 2")), window);
    EXPECT_EQ(quilletWindowCount(
                  session, {QStringLiteral("first.txt"), QStringLiteral("Untitled"), QStringLiteral("Untitled 2")}),
              1);
    session.screenshot(QStringLiteral("tabs-three"));

    // A right click on a tab that is not selected opens that tab's menu: its last item moves
    // first.txt, not the selected Untitled 2, out to a window of its own.
    const QRect tab = extents(session, {QStringLiteral("Tab Bar"), QStringLiteral("first.txt")});
    ASSERT_FALSE(tab.isEmpty());
    click(session, tab.center(), 3);
    session.screenshot(QStringLiteral("tabs-context-menu"));
    session.pressKeys(QStringLiteral("Up"));
    session.pressKeys(QStringLiteral("Return"));
    const QString moved = session.waitForWindow(QStringLiteral("first.txt"));
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_NE(moved, window);
    EXPECT_FALSE(DesktopSession::waitUntil([&] { return session.showsPageTab(QStringLiteral("first.txt")); }, 1000));

    // Window > Move to Window takes it back in as a tab of the other window.
    session.focusWindow(moved);
    const QRect menu = extents(session, {QStringLiteral("first.txt"), QStringLiteral("Window")});
    ASSERT_FALSE(menu.isEmpty());
    click(session, menu.center());
    session.screenshot(QStringLiteral("tabs-window-menu"));
    // Pin Window on Top, Auto Paste, Minimize, Zoom, then Move to Window (separators are skipped).
    session.pressKeys(QStringLiteral("Down Down Down Down Down"));
    session.pressKeys(QStringLiteral("Right"));
    session.pressKeys(QStringLiteral("Return"));
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return session.showsPageTab(QStringLiteral("first.txt")); }, 5000));
    EXPECT_EQ(session.waitForWindow(QStringLiteral("first.txt")), window);

    // Closing tabs down to one hides the tab bar.
    session.focusWindow(window);
    session.pressKeys(QStringLiteral("ctrl+w"));
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return !session.showsPageTab(QStringLiteral("first.txt")); }, 5000));
    session.pressKeys(QStringLiteral("ctrl+w"));
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            const QString tree = session.accessibility({QStringLiteral("tree")});
            return !DesktopSession::treeShowsPageTab(tree) && tree.contains(QStringLiteral("Untitled"));
        },
        5000));
    EXPECT_EQ(quilletWindowCount(session, {QStringLiteral("Untitled"), QStringLiteral("Untitled 2")}), 1);
    session.screenshot(QStringLiteral("tabs-one-left"));
}

namespace {
// The raw pixels of a part of the screen, to tell whether something appeared there.
QByteArray pixels(DesktopSession &session, const QRect &area) {
    const QString path = session.home() + QStringLiteral("/area.rgb");
    session.run(QStringLiteral("import"),
                {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                 QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y()),
                 QStringLiteral("rgb:") + path});
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST(Tabs, ATabsButtonsShowUnderThePointerAndCopyThatTabsNote) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    ASSERT_TRUE(session.startWindowManager());
    ASSERT_TRUE(session.enableAccessibility());
    const QString path = session.home() + QStringLiteral("/Documents/first.txt");
    writeFile(path, "the first note\n");
    session.startQuillet({path});
    const QString window = session.waitForWindow(QStringLiteral("first.txt"));
    ASSERT_FALSE(window.isEmpty());
    session.focusWindow(window);
    session.pressKeys(QStringLiteral("ctrl+t"));
    ASSERT_EQ(session.waitForWindow(QStringLiteral("Untitled")), window);
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return session.showsPageTab(QStringLiteral("first.txt")); }, 5000));

    // The buttons sit at the trailing end of the tab: copy, then Auto Paste, 20 pixels each.
    const QRect tab = extents(session, {QStringLiteral("Tab Bar"), QStringLiteral("first.txt")});
    ASSERT_FALSE(tab.isEmpty());
    const QRect buttons(tab.right() - 60, tab.top() + 2, 58, tab.height() - 4);
    session.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("700")});
    DesktopSession::sleepMs(300);
    const QByteArray away = pixels(session, buttons);
    // On the tab's title, away from the buttons: they appear.
    session.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(tab.left() + tab.width() / 3),
                                            QString::number(tab.center().y())});
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return pixels(session, buttons) != away; }, 3000));
    session.screenshot(QStringLiteral("tabs-hover-buttons"));

    // The copy button of the tab that is not selected copies that tab's note, and the selection
    // stays. The style keeps 13 pixels between the buttons and the tab's end.
    click(session, {tab.right() - 13 - 30, tab.center().y()});
    const bool copied =
        DesktopSession::waitUntil([&] { return session.clipboardText() == QStringLiteral("the first note\n"); }, 3000);
    EXPECT_TRUE(copied);
    EXPECT_EQ(session.waitForWindow(QStringLiteral("Untitled")), window);
}

TEST(Tabs, AFullScreenWindowIsNoDestinationAndItsTabsStay) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    // The window manager's own full-screen switch, on Super+F11.
    QByteArray rc = readFile(QStringLiteral("/etc/xdg/openbox/rc.xml"));
    ASSERT_TRUE(rc.contains("<keyboard>"));
    rc.replace("<keyboard>",
               "<keyboard><keybind key=\"W-F11\"><action name=\"ToggleFullscreen\"/></keybind>");
    QDir().mkpath(session.configDir() + QStringLiteral("/openbox"));
    ASSERT_TRUE(writeFile(session.configDir() + QStringLiteral("/openbox/rc.xml"), rc));
    ASSERT_TRUE(session.startWindowManager());
    ASSERT_TRUE(session.enableAccessibility());
    const QString left = session.home() + QStringLiteral("/Documents/left.txt");
    const QString right = session.home() + QStringLiteral("/Documents/right.txt");
    writeFile(left, "left\n");
    writeFile(right, "right\n");
    session.startQuillet({left, right});
    const QString leftWindow = session.waitForWindow(QStringLiteral("left.txt"));
    const QString rightWindow = session.waitForWindow(QStringLiteral("right.txt"));
    ASSERT_FALSE(leftWindow.isEmpty());
    ASSERT_FALSE(rightWindow.isEmpty());

    // Two ordinary windows: each can move its tab into the other.
    EXPECT_EQ(moveToWindowEnabledIn(session, leftWindow, QStringLiteral("left.txt")), std::optional<bool>(true));

    session.focusWindow(rightWindow);
    session.pressKeys(QStringLiteral("super+F11"));
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return isFullScreen(session, rightWindow); }, 5000));
    DesktopSession::sleepMs(500);
    EXPECT_EQ(moveToWindowEnabledIn(session, leftWindow, QStringLiteral("left.txt")), std::optional<bool>(false))
        << "the full-screen window is no destination";
    EXPECT_EQ(moveToWindowEnabledIn(session, rightWindow, QStringLiteral("right.txt")), std::optional<bool>(false))
        << "the full-screen window's tab does not move";
    session.screenshot(QStringLiteral("tabs-full-screen"));

    // Back from full screen, it is a destination again.
    session.focusWindow(rightWindow);
    session.pressKeys(QStringLiteral("super+F11"));
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return !isFullScreen(session, rightWindow); }, 5000));
    DesktopSession::sleepMs(500);
    EXPECT_EQ(moveToWindowEnabledIn(session, leftWindow, QStringLiteral("left.txt")), std::optional<bool>(true));
}
