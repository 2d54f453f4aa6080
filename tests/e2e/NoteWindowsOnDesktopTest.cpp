// Note windows as a user meets them under a real window manager: where they open, title-bar buttons
// that run their commands, the overflow menu of a narrow window and the buttons' tooltips.
#include "TestFiles.h"
#include "DesktopSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString number(int value) { return QString::number(value); }

QPoint windowPosition(DesktopSession &session, const QString &window) {
    const QString geometry = session.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), window});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Position: (-?\\d+),(-?\\d+)")).match(geometry);
    return match.hasMatch() ? QPoint(match.captured(1).toInt(), match.captured(2).toInt()) : QPoint(-99999, -99999);
}

// The work area the window manager publishes for the first desktop.
QRect workArea(DesktopSession &session) {
    const QString area =
        session.run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(area);
    return match.hasMatch() ? QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                                    match.captured(4).toInt())
                            : QRect();
}

// Where the accessible at the path of names is on the screen; empty when it is not there.
QRect accessibleRect(DesktopSession &session, const QStringList &path) {
    int exitCode = -1;
    const QStringList numbers =
        session.accessibility(QStringList{QStringLiteral("where")} + path, &exitCode).split(QLatin1Char(' '));
    if (exitCode != 0 || numbers.size() != 4) return QRect();
    return QRect(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt());
}

void click(DesktopSession &session, const QPoint &at) {
    session.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), number(at.x()), number(at.y()),
                                            QStringLiteral("click"), QStringLiteral("1")});
}

// The lines of the accessibility tree that are showing and carry the role and name.
bool showsAccessible(DesktopSession &session, const QString &role, const QString &name) {
    for (const QString &line : session.accessibility({QStringLiteral("tree")}).split(QLatin1Char('\n'))) {
        const QStringList fields = line.trimmed().split(QLatin1Char('\t'));
        if (fields.size() == 3 && fields[0] == role && fields[1] == name &&
            fields[2].contains(QStringLiteral("showing")))
            return true;
    }
    return false;
}

int visibleWindowCount(DesktopSession &session, qint64 pid) {
    const QString ids =
        session.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                QStringLiteral("--pid"), QString::number(pid), QString()});
    return int(ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

} // namespace

TEST(NoteWindowsOnDesktop, TwoNotesOpenInFromTheWorkAreaCornerThenOneStepFurther) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    ASSERT_TRUE(session.startWindowManager());
    const QString a = session.home() + QStringLiteral("/Documents/a.txt");
    const QString b = session.home() + QStringLiteral("/Documents/b.txt");
    writeFile(a, "first\n");
    writeFile(b, "second\n");
    // The window manager publishes the work area shortly after it takes over.
    QRect area;
    ASSERT_TRUE(DesktopSession::waitUntil([&] { return !(area = workArea(session)).isEmpty(); }, 5000));
    session.startQuillet({a, b});
    const QString first = session.waitForWindow(QStringLiteral("a.txt"));
    const QString second = session.waitForWindow(QStringLiteral("b.txt"));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    const QPoint firstAt = windowPosition(session, first);
    EXPECT_EQ(firstAt, area.topLeft() + QPoint(64, 48)) << firstAt.x() << "," << firstAt.y();
    EXPECT_EQ(windowPosition(session, second), firstAt + QPoint(24, 24))
        << windowPosition(session, second).x() << "," << windowPosition(session, second).y();
    session.screenshot(QStringLiteral("two-note-windows"));
}

TEST(NoteWindowsOnDesktop, TitleBarButtonsRunTheirCommandsWithTooltipsAndANarrowWindowMovesTheRestToMoreActions) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    ASSERT_TRUE(session.startWindowManager());
    ASSERT_TRUE(session.enableAccessibility());
    const QString path = session.home() + QStringLiteral("/Documents/buttons.txt");
    writeFile(path, "copied by the button\nsecond line\n");
    // No quick action hidden: more buttons than a narrow title bar holds.
    QDir().mkpath(session.configDir() + QStringLiteral("/Quillet"));
    writeFile(session.configDir() + QStringLiteral("/Quillet/defaults.json"), "{\"disabledQuickActions\": []}");
    QProcess *quillet = session.startQuillet({path});
    const QString window = session.waitForWindow(QStringLiteral("buttons.txt"));
    ASSERT_FALSE(window.isEmpty());
    session.focusWindow(window);

    // Clicking "Copy Note" puts the whole note on the clipboard.
    const QRect copy = accessibleRect(session, {QStringLiteral("Copy Note")});
    ASSERT_FALSE(copy.isEmpty()) << session.accessibility({QStringLiteral("tree")}).toStdString();
    click(session, copy.center());
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] { return session.clipboardText() == QStringLiteral("copied by the button\nsecond line\n"); }, 5000))
        << session.clipboardText().toStdString();

    // Resting on a button brings its tooltip, a window of its own, after a short delay.
    session.run(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), number(copy.center().x()), number(copy.bottom() + 40)});
    DesktopSession::sleepMs(800);
    const int before = visibleWindowCount(session, quillet->processId());
    session.run(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), number(copy.center().x()), number(copy.center().y())});
    QElapsedTimer sinceHover;
    sinceHover.start();
    const int early = visibleWindowCount(session, quillet->processId());
    // Only a look taken well inside the 0.35 s delay says anything on a busy machine.
    if (sinceHover.elapsed() < 250) {
        EXPECT_EQ(early, before) << "no tooltip before the delay";
    }
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] { return visibleWindowCount(session, quillet->processId()) == before + 1; }, 5000));
    const QString shot = session.home() + QStringLiteral("/tooltip.png");
    session.run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
    EXPECT_FALSE(readFile(shot).isEmpty());

    // At 300 points wide the first actions keep their buttons and "More Actions" offers the rest:
    // Pin, the first of those, runs from the menu.
    session.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("5"), QStringLiteral("5")});
    session.run(QStringLiteral("xdotool"),
                {QStringLiteral("windowsize"), window, QStringLiteral("300"), QStringLiteral("400")});
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] { return showsAccessible(session, QStringLiteral("push button"), QStringLiteral("More Actions")); }, 5000))
        << session.accessibility({QStringLiteral("tree")}).toStdString();
    EXPECT_TRUE(showsAccessible(session, QStringLiteral("push button"), QStringLiteral("Copy Note")));
    EXPECT_FALSE(showsAccessible(session, QStringLiteral("check box"), QStringLiteral("Pin Window on Top")));
    const QRect more = accessibleRect(session, {QStringLiteral("More Actions")});
    ASSERT_FALSE(more.isEmpty());
    const int withoutMenu = visibleWindowCount(session, quillet->processId());
    click(session, more.center());
    ASSERT_TRUE(DesktopSession::waitUntil(
        [&] { return visibleWindowCount(session, quillet->processId()) == withoutMenu + 1; }, 5000));
    session.screenshot(QStringLiteral("narrow-note-window-more-actions"));
    session.pressKeys(QStringLiteral("Down"));
    session.pressKeys(QStringLiteral("Return"));
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            return session
                .run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_STATE")})
                .contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
        },
        5000));
}
