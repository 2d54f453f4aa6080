// The application shell as a user meets it: launching, handing files to the running copy, quitting.
#include "DesktopSession.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Runs the real program in a desktop session built afresh for each test and judges it by window
// titles, exit codes, process counts and the files it leaves. Files and settings are put in place
// before the launch that should read them. Waits come before checks, because windows and files
// appear some time after the process starts. The pattern here matches "Untitled" and "Untitled 2"
// but not a title such as "Untitled.txt".
const QString untitledPattern = QStringLiteral("^Untitled( \\d+)?$");

} // namespace

TEST(AppShell, LaunchShowsOneUntitledWindowAndQuitExitsZero) {
    DesktopSession session;
    // An assertion rather than an expectation: without a ready session, nothing after it would
    // mean anything.
    ASSERT_TRUE(session.isReady());
    QProcess *quillet = session.startQuillet();
    const QString window = session.waitForWindow(QStringLiteral("Untitled"));
    ASSERT_FALSE(window.isEmpty());
    EXPECT_TRUE(session.waitForWindowCount(untitledPattern, 1, 2000));
    session.screenshot(QStringLiteral("app-shell-launch"));

    // The shortcut is sent as key presses, so the window has to have the focus first.
    session.focusWindow(window);
    session.pressKeys(QStringLiteral("ctrl+q"));
    EXPECT_EQ(DesktopSession::waitForExit(quillet), 0);
}

TEST(AppShell, SecondLaunchHandsItsFilesToTheRunningInstance) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    writeFile(session.home() + QStringLiteral("/Documents/first.txt"), "one\n");
    writeFile(session.home() + QStringLiteral("/Documents/second.txt"), "two\n");
    QProcess *first = session.startQuillet({QStringLiteral("Documents/first.txt")});
    ASSERT_FALSE(session.waitForWindow(QStringLiteral("first.txt")).isEmpty());
    // A file opened at launch means no untitled note.
    EXPECT_TRUE(session.waitForWindowCount(untitledPattern, 0, 1000));

    // Relative to the second launch's folder, mixed with a web address that must be ignored.
    EXPECT_EQ(session.runQuillet({QStringLiteral("second.txt"), QStringLiteral("https://example.com/")}, 20000,
                                 session.home() + QStringLiteral("/Documents")),
              0);
    // The second launch has already exited with 0 by now, so together with the two checks below
    // this shows that the first process opened the window.
    EXPECT_FALSE(session.waitForWindow(QStringLiteral("second.txt")).isEmpty());
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(session.quilletProcessCount(), 1);

    // Opening an open file again shows the same document, not a second window.
    EXPECT_EQ(session.runQuillet({session.home() + QStringLiteral("/Documents/first.txt")}), 0);
    // The anchors and the escaped dot restrict the count to windows titled exactly first.txt.
    EXPECT_TRUE(session.waitForWindowCount(QStringLiteral("^first\\.txt$"), 1, 2000));

    // A launch without files re-opens: windows exist, so no new note appears.
    EXPECT_EQ(session.runQuillet({}), 0);
    EXPECT_TRUE(session.waitForWindowCount(untitledPattern, 0, 1000));
}

TEST(AppShell, MissingFileFailsAloneAndTheOthersStillOpen) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    writeFile(session.home() + QStringLiteral("/Documents/good.txt"), "good\n");
    // The missing file is listed first, so a launch that stopped at the first failure would never
    // reach good.txt.
    session.startQuillet({session.home() + QStringLiteral("/Documents/missing.txt"),
                          session.home() + QStringLiteral("/Documents/good.txt")});
    EXPECT_FALSE(session.waitForWindow(QStringLiteral("good.txt")).isEmpty());
}

TEST(AppShell, StaleSocketAndCorruptDefaultsDoNotBlockLaunch) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    // A crashed instance leaves its socket file behind.
    const QString socketDir = session.home() + QStringLiteral("/runtime/quillet");
    // bind() creates the socket file but not its parent folders.
    QDir().mkpath(socketDir);
    {
        // Bound, then closed without unlinking: a dead socket file.
        const QByteArray path = QFile::encodeName(socketDir + QStringLiteral("/instance.sock"));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Zeroed, so the path copied in below is followed by a terminating null.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        // There is no listen() call, and closing the descriptor leaves the file in place, so a
        // later connection finds a socket that nobody answers.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        ::close(fd);
    }
    QDir().mkpath(session.configDir() + QStringLiteral("/Quillet"));
    // Cut off after the colon, so it cannot be parsed as JSON.
    writeFile(session.configDir() + QStringLiteral("/Quillet/defaults.json"), "{\"broken\": ");

    QProcess *quillet = session.startQuillet();
    EXPECT_FALSE(session.waitForWindow(QStringLiteral("Untitled")).isEmpty());
    EXPECT_EQ(quillet->state(), QProcess::Running);
    // The unreadable settings must be kept under a new name, exactly once, rather than lost.
    const QStringList kept = QDir(session.configDir() + QStringLiteral("/Quillet"))
                                 .entryList({QStringLiteral("defaults.json.corrupt-*")}, QDir::Files);
    EXPECT_EQ(kept.size(), 1);
}

TEST(AppShell, FirstLaunchWritesTheStoresDefaultsAndMigratesLegacyValues) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    const QString defaultsPath = session.configDir() + QStringLiteral("/Quillet/defaults.json");
    QDir().mkpath(session.configDir() + QStringLiteral("/Quillet"));
    // The seed holds none of the keys whose values are checked below, so those values must have
    // been written by the launch itself.
    writeFile(defaultsPath, "{\"showsMenuBarIcon\": true, \"finderCreationFolderBookmarks\": [1]}");
    session.startQuillet();
    ASSERT_FALSE(session.waitForWindow(QStringLiteral("Untitled")).isEmpty());
    QJsonObject values;
    // The window can appear before the settings are written, so the file is read again until the
    // new key shows up. A missing or half-written file counts as not yet: invalid JSON gives an
    // empty object. The last reading stays in values for the checks that follow.
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            QFile file(defaultsPath);
            if (!file.open(QIODevice::ReadOnly)) return false;
            values = QJsonDocument::fromJson(file.readAll()).object();
            return values.contains(QStringLiteral("autoPasteSeparator"));
        },
        10000));
    EXPECT_EQ(values.value(QStringLiteral("autoPasteSeparator")).toString(), QStringLiteral("newLine"));
    EXPECT_EQ(values.value(QStringLiteral("dockIconStyle")).toString(), QStringLiteral("white"));
    EXPECT_EQ(values.value(QStringLiteral("menuBarVisibility")).toString(), QStringLiteral("show"));
    // The fallback of -1 tells a missing or non-numeric value from a stored 0.
    EXPECT_EQ(values.value(QStringLiteral("documentStatisticsMetrics")).toInt(-1), 0);
    EXPECT_TRUE(values.value(QStringLiteral("quickActionOrder")).isArray());
    EXPECT_TRUE(values.value(QStringLiteral("quickActionShortcuts")).isObject());
    // The old key must be gone from the file, not just ignored.
    EXPECT_FALSE(values.contains(QStringLiteral("finderCreationFolderBookmarks")));
}
