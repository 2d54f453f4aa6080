// The real application restoring preserved notes at launch, and the review before quitting.
#include "DesktopSession.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// What a previous run left: one untitled note with unsaved text.
void leavePreservedNote(const DesktopSession &session) {
    const QString folder = session.home() + QStringLiteral("/.local/share/Quillet/Recovery");
    QDir().mkpath(folder);
    const QString id = QStringLiteral("3f2b1c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d");
    writeFile(folder + QLatin1Char('/') + id + QStringLiteral(".data"), "left unsaved\n");
    writeFile(
        folder + QStringLiteral("/index.json"),
        QStringLiteral(
            R"({"version":1,"documents":[{"id":"%1","file":"","untitledName":"Untitled 3","edited":true,"fileType":"text/plain"}]})")
            .arg(id)
            .toUtf8());
}

} // namespace

TEST(DocumentRestore, PreservedNoteReturnsInsteadOfANewOneAndCancelledQuitKeepsRunning) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    leavePreservedNote(session);
    QProcess *quillet = session.startQuillet();
    // Restored and marked edited; no fresh untitled note beside it.
    const QString window = session.waitForWindow(QStringLiteral("Untitled 3*"));
    ASSERT_FALSE(window.isEmpty()) << session.windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(session.waitForWindowCount(QStringLiteral("^Untitled( \\d+)?\\*?$"), 1, 1500));
    session.screenshot(QStringLiteral("restored-note"));

    // Quitting asks first; Escape is Cancel, and the application stays.
    session.focusWindow(window);
    session.pressKeys(QStringLiteral("ctrl+q"));
    const QString review = session.waitForWindow(QStringLiteral("Quillet"));
    ASSERT_FALSE(review.isEmpty()) << session.windowTitles().join(QLatin1Char('|')).toStdString();
    DesktopSession::sleepMs(300);
    session.screenshot(QStringLiteral("review-at-quit"));
    session.focusWindow(review);
    session.pressKeys(QStringLiteral("Escape"));
    EXPECT_TRUE(session.waitForWindowCount(QStringLiteral("^Quillet$"), 0, 10000));
    DesktopSession::sleepMs(500);
    EXPECT_EQ(quillet->state(), QProcess::Running);

    // Still preserved: killed now, the note comes back at the next launch.
    ::kill(static_cast<pid_t>(quillet->processId()), SIGKILL);
    quillet->waitForFinished(10000);
    QProcess *second = session.startQuillet();
    EXPECT_FALSE(session.waitForWindow(QStringLiteral("Untitled 3*")).isEmpty());
    EXPECT_EQ(second->state(), QProcess::Running);
}
