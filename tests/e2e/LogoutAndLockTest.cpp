// One copy per user even when the first copy is stopped or was killed, and the last edits kept
// when the session ends under the program (SIGTERM, SIGHUP, the display going away).
#include "DesktopSession.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <csignal>

namespace {

// Every recovery copy's text, concatenated.
QByteArray recoveredText(const DesktopSession &session) {
    const QString folder = session.home() + QStringLiteral("/.local/share/Quillet/Recovery");
    QByteArray all;
    // A missing folder gives an empty list and so an empty result, on which the tests' contains()
    // checks fail.
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.data")}, QDir::Files))
        all += readFile(folder + QLatin1Char('/') + name);
    return all;
}

} // namespace

TEST(LogoutAndLock, AStoppedCopyKeepsRunningAloneAndOpensTheFileWhenItResumes) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    writeFile(session.home() + QStringLiteral("/Documents/late.txt"), "late\n");
    QProcess *first = session.startQuillet();
    // The window shows that the first copy is up before it is stopped.
    ASSERT_FALSE(session.waitForWindow(QStringLiteral("Untitled")).isEmpty());

    ::kill(static_cast<pid_t>(first->processId()), SIGSTOP);
    QProcess *second = session.startQuillet({QStringLiteral("Documents/late.txt")});
    // The first copy is stopped and cannot answer, so this exit must not depend on a reply from
    // it.
    EXPECT_EQ(DesktopSession::waitForExit(second, 30000), 0) << "the later launch hands over and leaves";
    // The later launch must not take the silent socket for a leftover and remove it.
    EXPECT_TRUE(QFileInfo::exists(session.home() + QStringLiteral("/runtime/quillet/instance.sock")));
    ::kill(static_cast<pid_t>(first->processId()), SIGCONT);

    // The request was made while the first copy was stopped, so it has to be kept until that copy
    // runs again.
    EXPECT_FALSE(session.waitForWindow(QStringLiteral("late.txt")).isEmpty());
    // The second process has exited, so the one left is the first, and the window is its own.
    EXPECT_EQ(session.quilletProcessCount(), 1);
}

TEST(LogoutAndLock, TheLockOfACopyKilledWithSigkillIsTakenOverByTheNextLaunch) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    QProcess *first = session.startQuillet();
    ASSERT_FALSE(session.waitForWindow(QStringLiteral("Untitled")).isEmpty());
    // On Unix this is SIGKILL, which gives the program no chance to remove its files.
    first->kill();
    first->waitForFinished(5000);
    // The precondition of this test: a leftover lock has to be there for the next launch to meet.
    ASSERT_TRUE(QFileInfo::exists(session.home() + QStringLiteral("/runtime/quillet/instance.lock")));

    writeFile(session.home() + QStringLiteral("/Documents/after.txt"), "after\n");
    QProcess *next = session.startQuillet({QStringLiteral("Documents/after.txt")});
    ASSERT_FALSE(session.waitForWindow(QStringLiteral("after.txt")).isEmpty());
    // Still running means it took the lock over; a launch that had handed its file to another copy
    // would have left.
    EXPECT_EQ(next->state(), QProcess::Running);
    EXPECT_EQ(session.runQuillet({}), 0) << "and it is the running copy from then on";
    EXPECT_EQ(session.quilletProcessCount(), 1);
}

TEST(LogoutAndLock, SigtermSavesTheNoteAndSighupKeepsTheUntitledText) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    const QString path = session.home() + QStringLiteral("/Documents/log.txt");
    writeFile(path, "start\n");
    QProcess *quillet = session.startQuillet({path});
    const QString window = session.waitForWindow(QStringLiteral("log.txt"));
    ASSERT_FALSE(window.isEmpty());
    session.focusWindow(window);
    session.typeText(QStringLiteral("typed "));
    // Sooner than the autosave or the recovery copy would have run.
    ::kill(static_cast<pid_t>(quillet->processId()), SIGTERM);
    // Exit code 0 shows an orderly end, where the signal's default action would have killed the
    // process.
    EXPECT_EQ(DesktopSession::waitForExit(quillet), 0);
    // The words were typed at the start of the text, so they stand before "start".
    EXPECT_EQ(readFile(path), QByteArray("typed start\n"));

    QProcess *again = session.startQuillet();
    const QString untitled = session.waitForWindow(QStringLiteral("Untitled"));
    ASSERT_FALSE(untitled.isEmpty());
    session.focusWindow(untitled);
    session.typeText(QStringLiteral("never saved"));
    ::kill(static_cast<pid_t>(again->processId()), SIGHUP);
    EXPECT_EQ(DesktopSession::waitForExit(again), 0);
    // An untitled note has no file of its own, so its text is looked for in the recovery copies.
    EXPECT_TRUE(recoveredText(session).contains("never saved"));
}

TEST(LogoutAndLock, LosingTheDisplayKeepsTheUntitledText) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    QProcess *quillet = session.startQuillet();
    const QString untitled = session.waitForWindow(QStringLiteral("Untitled"));
    ASSERT_FALSE(untitled.isEmpty());
    session.focusWindow(untitled);
    session.typeText(QStringLiteral("still here"));
    session.killDisplay();
    // With the display gone there are no windows left to look at, so the test goes by the process
    // and its files. It asks for an end within 20 seconds, with no particular exit code.
    quillet->waitForFinished(20000);
    EXPECT_EQ(quillet->state(), QProcess::NotRunning);
    EXPECT_TRUE(recoveredText(session).contains("still here"));
}
