// The tray item in the real application under tint2: it comes and goes with Auto Paste by
// default, is there from launch when asked, opens the document panel, which the keyboard drives
// and a screen reader reads and operates, every capture shows the bubble beside it, and the item
// comes back when the tray host is restarted.
#include "DesktopSession.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

// The window title. The accessible name of the panel is spelled with a small d, "Quillet
// documents", and the two are not interchangeable in the searches below.
const QString panelTitle = QStringLiteral("Quillet Documents");

// A window's place on the screen.
QRect geometryOf(DesktopSession &session, const QString &window) {
    // The answer is text: "Position: 1200,4" and "Geometry: 24x24" become a rectangle at 1200,4
    // that is 24 wide and 24 high.
    const QString geometry = session.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), window});
    // The minus sign is allowed because a window can start left of or above the screen's corner.
    const auto position = QRegularExpression(QStringLiteral("Position: (-?\\d+),(-?\\d+)")).match(geometry);
    const auto size = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(geometry);
    // A window can vanish between the search and this call. The null rectangle returned then is
    // not valid, which callers read as no window.
    if (!position.hasMatch() || !size.hasMatch()) return {};
    return {position.captured(1).toInt(), position.captured(2).toInt(), size.captured(1).toInt(),
            size.captured(2).toInt()};
}

// The tray icon: quillet's one small visible window, embedded in tint2's tray.
QRect trayItem(DesktopSession &session) {
    // One window id per line. Without a match the output is empty, and skipping empty parts leaves
    // no id to ask about.
    const QStringList ids =
        session
            .run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--class"), QStringLiteral("quillet")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &id : ids) {
        const QRect geometry = geometryOf(session, id);
        // Size tells the icon from the program's other windows: 24x24 passes, 600x400 does not.
        // The first match is taken.
        if (geometry.isValid() && geometry.width() <= 64 && geometry.height() <= 64) return geometry;
    }
    return {};
}

// Waits for the icon to appear or, with present false, to go. On a time-out the last look is
// returned, so callers still have to check isValid() for the outcome they want.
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

// The point is in screen coordinates. Moving and clicking are one xdotool run, so the pointer is
// in place when the button goes down.
void click(DesktopSession &session, const QPoint &point) {
    session.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(point.x()),
                                            QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1")});
}

QString activeWindowName(DesktopSession &session) {
    // The output ends in a line break, which would spoil the comparison with an exact title.
    return session.run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")})
        .trimmed();
}

// The tests call this before startQuillet, so the settings are in place when the program launches.
void writeDefaults(DesktopSession &session, const QByteArray &json) {
    QDir().mkpath(session.configDir() + QStringLiteral("/Quillet"));
    writeFile(session.configDir() + QStringLiteral("/Quillet/defaults.json"), json);
}

// The tray host the session started: a child of this process.
pid_t trayHostPid() {
    // The kernel lists children per thread. The main thread's id equals the process id, so this
    // reads the children that the main thread started.
    QFile list(QStringLiteral("/proc/%1/task/%1/children").arg(getpid()));
    // 0 stands for both an unreadable list and no tray host found, so the caller must check it
    // before sending a signal.
    if (!list.open(QIODevice::ReadOnly)) return 0;
    // The ids are separated by spaces with one more at the end: "812 845 " splits into "812",
    // "845" and an empty piece, which is skipped below.
    for (const QByteArray &child : list.readAll().split(' ')) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(child.trimmed())));
        if (!child.trimmed().isEmpty() && comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "tint2")
            return pid_t(child.trimmed().toInt());
    }
    return 0;
}

// One accessible of the tree as `accessibility.py details` prints it.
struct Accessible {
    QString role;
    QString name;
    QStringList states;
    // For the panel's switches this carries the state, "On" or "Off".
    QString description;
};

QList<Accessible> accessibles(DesktopSession &session) {
    QList<Accessible> all;
    for (QString line : session.accessibility({QStringLiteral("details")}).split(QLatin1Char('\n'))) {
        // Only the indentation goes: an empty description leaves a tab at the end.
        while (line.startsWith(QLatin1Char(' '))) line.remove(0, 1);
        // Role, name, states and description. A line ending in "showing" and a tab still splits
        // into four fields with an empty last one; without that tab it would have three and be
        // dropped below.
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() >= 4)
            all.append({fields.at(0), fields.at(1), fields.at(2).split(QLatin1Char(',')), fields.at(3)});
    }
    return all;
}

// The showing accessible of that name (and role, when given); an empty role when there is none.
Accessible showing(const QList<Accessible> &all, const QString &name, const QString &role = {}) {
    // The first match in tree order wins. Asking for the showing state leaves out items that are
    // in the tree but not on view.
    for (const Accessible &accessible : all)
        if (accessible.name == name && (role.isEmpty() || accessible.role == role) &&
            accessible.states.contains(QStringLiteral("showing")))
            return accessible;
    // Callers recognise a miss by the empty role.
    return {};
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
    // Gives an unwanted icon time to appear before its absence is checked.
    DesktopSession::sleepMs(500);
    EXPECT_FALSE(trayItem(session).isValid());

    session.focusWindow(note);
    // The same keys turn Auto Paste on here and off again at the end, and the icon has to follow
    // both times.
    session.pressKeys(QStringLiteral("ctrl+alt+a"));
    ASSERT_TRUE(waitForTrayItem(session, true).isValid());

    session.copyFromOtherApplication("  a capture   from elsewhere ");
    DesktopSession::sleepMs(350);
    session.screenshot(QStringLiteral("tray-capture-bubble"));

    // Keys go to the focused window, so the note takes the focus back after the copy made
    // elsewhere.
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
    // Taken once and used for each later click, which relies on the icon keeping its place during
    // the test.
    const QPoint item = tray.center();

    // Makes second.txt the current note and so the panel's first row. One Down then leads to
    // first.txt, whose window was not the active one.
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
    // The panel closing and the note becoming active are separate events, so the title is polled
    // and not read once.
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
    // The check before the pause could be met in the moment between a close and a reopening. This
    // second look, half a second later, would find a panel that came back.
    EXPECT_TRUE(session.waitForWindowCount(QStringLiteral("^Quillet Documents$"), 0, 500));
}

TEST(MenuBar, AScreenReaderReadsThePanelAndWorksItsSwitches) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    ASSERT_TRUE(session.startWindowManager());
    // Comes before the program is started, as in the other tests that read the accessible tree.
    ASSERT_TRUE(session.enableAccessibility());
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
    ASSERT_TRUE(tray.isValid());
    session.focusWindow(secondWindow);
    DesktopSession::sleepMs(300);
    click(session, tray.center());
    ASSERT_FALSE(session.waitForWindow(panelTitle, 5000).isEmpty());

    QList<Accessible> all;
    // The panel's window can be there before its contents are in the accessible tree, so the tree
    // is read again until the heading shows. The last reading stays in all and serves the checks
    // that follow.
    ASSERT_TRUE(DesktopSession::waitUntil(
        [&] {
            all = accessibles(session);
            return !showing(all, QStringLiteral("Open documents")).role.isEmpty();
        },
        10000))
        << session.accessibility({QStringLiteral("details")}).toStdString();
    EXPECT_FALSE(showing(all, QStringLiteral("Quillet documents")).role.isEmpty());
    const QString button = QStringLiteral("push button");
    const QString toggle = QStringLiteral("check box");
    // The current note comes first and says so; every switch names its note and tells its state.
    for (const Accessible &expected : std::initializer_list<Accessible>{
             {button, QStringLiteral("second.txt, current document"), {}, {}},
             {button, QStringLiteral("first.txt"), {}, {}},
             {toggle, QStringLiteral("Enable Auto Paste for second.txt"), {}, QStringLiteral("Off")},
             {toggle, QStringLiteral("Pin second.txt"), {}, QStringLiteral("Off")},
             {toggle, QStringLiteral("Enable Auto Paste for first.txt"), {}, QStringLiteral("Off")},
             {toggle, QStringLiteral("Pin first.txt"), {}, QStringLiteral("Off")},
             {button, QStringLiteral("New Document"), {}, {}},
             {button, QStringLiteral("Open File"), {}, {}},
             {button, QStringLiteral("Open Recent"), {}, {}},
             {button, QStringLiteral("Settings"), {}, {}},
         }) {
        // Looked up by name and role together: a button that bears a switch's name gives an empty
        // role here and fails.
        const Accessible found = showing(all, expected.name, expected.role);
        EXPECT_EQ(found.role, expected.role) << expected.name.toStdString();
        // An empty expected description means that it is not compared, as for the plain buttons.
        if (!expected.description.isEmpty()) {
            EXPECT_EQ(found.description, expected.description) << expected.name.toStdString();
        }
    }
    session.screenshot(QStringLiteral("tray-panel-accessible"));

    // Pressed as a screen reader presses it, a switch acts and its label follows.
    EXPECT_TRUE(session.pressMenuItem({QStringLiteral("Quillet documents"), QStringLiteral("Pin first.txt")}));
    // The name changes with the state: "Pin first.txt", Off, becomes "Unpin first.txt", On. The
    // tree is read afresh on each try, because the earlier snapshot still holds the old name.
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            const Accessible unpin = showing(accessibles(session), QStringLiteral("Unpin first.txt"));
            return unpin.role == toggle && unpin.description == QStringLiteral("On");
        },
        5000))
        << session.accessibility({QStringLiteral("details")}).toStdString();

    EXPECT_TRUE(session.pressMenuItem({QStringLiteral("Quillet documents"), QStringLiteral("Open Recent")}));
    // Both conditions are needed: the recent files have to replace the open documents and not just
    // appear beside them.
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            all = accessibles(session);
            return !showing(all, QStringLiteral("Recent documents")).role.isEmpty() &&
                   showing(all, QStringLiteral("Open documents")).role.isEmpty();
        },
        5000));
    // Uses the tree from the last poll, in which the recent files were showing if the wait
    // succeeded.
    EXPECT_TRUE(showing(all, QStringLiteral("Pin second.txt")).role.isEmpty()) << "no switches for recent files";
}

TEST(MenuBar, TheItemComesBackWhenTheTrayHostRestarts) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    ASSERT_TRUE(session.startWindowManager());
    writeDefaults(session, R"({"menuBarVisibility": "show"})");
    const QString path = session.home() + QStringLiteral("/Documents/kept.txt");
    writeFile(path, "kept");
    // Kept to show at the end that this same process outlived the tray host.
    QProcess *quillet = session.startQuillet({path});
    ASSERT_FALSE(session.waitForWindow(QStringLiteral("kept.txt")).isEmpty());
    ASSERT_TRUE(waitForTrayItem(session, true).isValid());

    // The host goes away at once, as when it crashes: no icon is left lying on the screen.
    const pid_t host = trayHostPid();
    // Stops the test when no host was found: kill with a pid of 0 would signal the whole process
    // group, this test included.
    ASSERT_GT(host, 0);
    ASSERT_EQ(kill(host, SIGKILL), 0);
    EXPECT_FALSE(waitForTrayItem(session, false).isValid());
    DesktopSession::sleepMs(1000);
    // A second look after a pause: with no tray to hold it, the icon must not return as a small
    // window of its own.
    EXPECT_FALSE(trayItem(session).isValid());
    ASSERT_EQ(quillet->state(), QProcess::Running);

    session.startProgram(QStringLiteral("tint2"), {});
    // The place is asked for again, because the new host may put the icon somewhere else.
    const QRect tray = waitForTrayItem(session, true);
    ASSERT_TRUE(tray.isValid()) << "the item is back in the new tray";
    session.screenshot(QStringLiteral("tray-host-restarted"));
    // Opening the panel shows that the icon in the new tray takes clicks and is not merely drawn.
    click(session, tray.center());
    ASSERT_FALSE(session.waitForWindow(panelTitle, 5000).isEmpty());
    session.pressKeys(QStringLiteral("Escape"));
    EXPECT_TRUE(session.waitForWindowCount(QStringLiteral("^Quillet Documents$"), 0, 5000));
    EXPECT_EQ(quillet->state(), QProcess::Running);
}
