// The settings window in the real application: Ctrl+, brings it up, and what is changed there
// reaches note windows, the open ones at once and new ones when they open.
#include "DesktopSession.h"
#include "TestFiles.h"

#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString number(int value) { return QString::number(value); }

// Where the accessible at the path of names lies on the screen; empty when it is not there.
QRect onScreen(DesktopSession &session, const QStringList &path) {
    int exitCode = -1;
    const QStringList values = session.accessibility(QStringList{QStringLiteral("where")} + path, &exitCode)
                                   .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (exitCode != 0 || values.size() != 4) return {};
    return {values.at(0).toInt(), values.at(1).toInt(), values.at(2).toInt(), values.at(3).toInt()};
}

void click(DesktopSession &session, QPoint at) {
    session.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), number(at.x()), number(at.y()),
                                            QStringLiteral("click"), QStringLiteral("1")});
}

// Whether a note window's title bar holds the action's button (the menus name the same actions,
// as menu items).
bool titleBarShows(DesktopSession &session, const QString &action) {
    const QRegularExpression button(QStringLiteral("^\\s*(push button|check box)\\t") +
                                        QRegularExpression::escape(action) + QStringLiteral("\\t"),
                                    QRegularExpression::MultilineOption);
    return button.match(session.accessibility({QStringLiteral("tree")})).hasMatch();
}

int windowWidth(DesktopSession &session, const QString &window) {
    const QString geometry = session.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), window});
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(geometry);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// A note open and focused under a window manager; its window id, empty on failure.
QString openNote(DesktopSession &session, const QString &name) {
    const QString path = session.home() + QStringLiteral("/Documents/") + name;
    writeFile(path, "a note\n");
    session.startQuillet({path});
    const QString window = session.waitForWindow(name);
    if (!window.isEmpty()) session.focusWindow(window);
    return window;
}

} // namespace

TEST(SettingsOnDesktop, CtrlCommaOpensTheSettingsOnceAndBringsThemBack) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    ASSERT_TRUE(session.startWindowManager());
    const QString note = openNote(session, QStringLiteral("settings.txt"));
    ASSERT_FALSE(note.isEmpty());

    session.pressKeys(QStringLiteral("ctrl+comma"));
    const QString settings = session.waitForWindow(QStringLiteral("Application"));
    ASSERT_FALSE(settings.isEmpty()) << session.windowTitles().join(QLatin1Char('|')).toStdString();
    session.screenshot(QStringLiteral("settings-opened"));

    // Asked again from the note: the same window comes back, no second one.
    session.focusWindow(note);
    session.pressKeys(QStringLiteral("ctrl+comma"));
    DesktopSession::sleepMs(500);
    EXPECT_EQ(session.waitForWindow(QStringLiteral("Application"), 3000), settings);
    EXPECT_EQ(session.windowTitles().count(QStringLiteral("Application")), 1)
        << session.windowTitles().join(QLatin1Char('|')).toStdString();
}

TEST(SettingsOnDesktop, TurningAQuickActionOffTakesItsButtonOffAnOpenNoteAndOnAgain) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    ASSERT_TRUE(session.startWindowManager());
    ASSERT_TRUE(session.enableAccessibility());
    ASSERT_FALSE(openNote(session, QStringLiteral("actions.txt")).isEmpty());
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return titleBarShows(session, QStringLiteral("Copy Note")); }, 10000))
        << session.accessibility({QStringLiteral("tree")}).toStdString();

    session.pressKeys(QStringLiteral("ctrl+comma"));
    ASSERT_FALSE(session.waitForWindow(QStringLiteral("Application")).isEmpty());
    const QRect pane = onScreen(session, {QStringLiteral("Settings"), QStringLiteral("Quick Actions")});
    ASSERT_FALSE(pane.isEmpty()) << session.accessibility({QStringLiteral("tree")}).toStdString();
    click(session, pane.center());
    ASSERT_FALSE(session.waitForWindow(QStringLiteral("Quick Actions")).isEmpty());
    DesktopSession::sleepMs(300);

    // The switch is a widget over the list's row, out of the accessibility tree: it sits at the
    // row's trailing end, before the drag handle (margin 12, handle 18, spacing 12, switch 32).
    const QRect row = onScreen(session, {QStringLiteral("Quick Actions"), QStringLiteral("Copy")});
    ASSERT_FALSE(row.isEmpty()) << session.accessibility({QStringLiteral("tree")}).toStdString();
    const QPoint copySwitch(row.right() + 1 - 12 - 18 - 12 - 16, row.center().y());
    click(session, copySwitch);
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return !titleBarShows(session, QStringLiteral("Copy Note")); }, 5000));
    session.screenshot(QStringLiteral("settings-copy-action-off"));
    // The others stay.
    EXPECT_TRUE(titleBarShows(session, QStringLiteral("Pin Window on Top")));

    click(session, copySwitch);
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return titleBarShows(session, QStringLiteral("Copy Note")); }, 5000));
}

TEST(SettingsOnDesktop, ANewDefaultWidthAppliesToTheNextNewWindowOnly) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    ASSERT_TRUE(session.startWindowManager());
    ASSERT_TRUE(session.enableAccessibility());
    const QString note = openNote(session, QStringLiteral("width.txt"));
    ASSERT_FALSE(note.isEmpty());
    const int openWidth = windowWidth(session, note);
    ASSERT_GT(openWidth, 0);
    // The setting is the note's content width (660 on a first launch); the frame adds its edges.
    const int newSetting = 660 + 117;
    const int newWidth = openWidth + 117;

    session.pressKeys(QStringLiteral("ctrl+comma"));
    ASSERT_FALSE(session.waitForWindow(QStringLiteral("Application")).isEmpty());
    const QRect field = onScreen(session, {QStringLiteral("Default window width")});
    ASSERT_FALSE(field.isEmpty()) << session.accessibility({QStringLiteral("tree")}).toStdString();
    click(session, field.center());
    session.pressKeys(QStringLiteral("ctrl+a"));
    session.typeText(number(newSetting));
    session.pressKeys(QStringLiteral("Return"));
    DesktopSession::sleepMs(300);

    session.focusWindow(note);
    session.pressKeys(QStringLiteral("ctrl+n"));
    const QString created = session.waitForWindow(QStringLiteral("Untitled"));
    ASSERT_FALSE(created.isEmpty()) << session.windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return windowWidth(session, created) == newWidth; }, 5000))
        << windowWidth(session, created) << " wide, expected " << newWidth;
    // The window already open keeps its size.
    EXPECT_EQ(windowWidth(session, note), openWidth);
    session.screenshot(QStringLiteral("settings-new-default-width"));
}
