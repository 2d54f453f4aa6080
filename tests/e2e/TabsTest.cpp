// Tabs in the real program under a window manager: Ctrl+T and "+" add tabs to the same window, a
// right click opens the menu of the tab under the pointer, the Window menu moves tabs between
// windows, and closing tabs down to one hides the tab bar.
#include "DesktopSession.h"
#include "TestFiles.h"

#include <QRect>
#include <algorithm>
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

// Tab bars of lone windows stay in the tree, hidden: only a showing tab counts.
bool showsPageTab(const QString &tree, const QString &name = {}) {
    const QStringList lines = tree.split(QLatin1Char('\n'));
    return std::any_of(lines.begin(), lines.end(), [&](const QString &line) {
        const QStringList fields = line.trimmed().split(QLatin1Char('\t'));
        return fields.size() >= 3 && fields.at(0) == QStringLiteral("page tab") &&
               (name.isEmpty() || fields.at(1) == name) &&
               fields.at(2).split(QLatin1Char(',')).contains(QStringLiteral("showing"));
    });
}

bool hasPageTab(DesktopSession &session, const QString &name) {
    return showsPageTab(session.accessibility({QStringLiteral("tree")}), name);
}

int quilletWindowCount(DesktopSession &session, const QStringList &titles) {
    int count = 0;
    const QStringList shown = session.windowTitles();
    for (const QString &title : titles) count += int(shown.count(title));
    return count;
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
    EXPECT_FALSE(hasPageTab(session, QStringLiteral("first.txt")));

    // Ctrl+T: a new note as a tab of the same window, selected.
    session.pressKeys(QStringLiteral("ctrl+t"));
    EXPECT_EQ(session.waitForWindow(QStringLiteral("Untitled")), window);
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return hasPageTab(session, QStringLiteral("first.txt")); }, 5000));
    EXPECT_TRUE(hasPageTab(session, QStringLiteral("Untitled")));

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
    EXPECT_FALSE(DesktopSession::waitUntil([&] { return hasPageTab(session, QStringLiteral("first.txt")); }, 1000));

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
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return hasPageTab(session, QStringLiteral("first.txt")); }, 5000));
    EXPECT_EQ(session.waitForWindow(QStringLiteral("first.txt")), window);

    // Closing tabs down to one hides the tab bar.
    session.focusWindow(window);
    session.pressKeys(QStringLiteral("ctrl+w"));
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return !hasPageTab(session, QStringLiteral("first.txt")); }, 5000));
    session.pressKeys(QStringLiteral("ctrl+w"));
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            const QString tree = session.accessibility({QStringLiteral("tree")});
            return !showsPageTab(tree) && tree.contains(QStringLiteral("Untitled"));
        },
        5000));
    EXPECT_EQ(quilletWindowCount(session, {QStringLiteral("Untitled"), QStringLiteral("Untitled 2")}), 1);
    session.screenshot(QStringLiteral("tabs-one-left"));
}
