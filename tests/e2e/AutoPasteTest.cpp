// Auto Paste in the real application: copies made by other programs land in the note, exactly once
// and with the chosen separator; what was there before, pictures and password managers' secrets do
// not; undo takes back one capture; a clipboard owner that hangs does not lose later copies.
#include "DesktopSession.h"
#include "TestFiles.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>

namespace {

bool savedAs(DesktopSession &session, const QString &path, const QByteArray &expected) {
    session.pressKeys(QStringLiteral("ctrl+s"));
    return DesktopSession::waitUntil([&] { return readFile(path) == expected; }, 10000);
}

// Another program owns the clipboard with this text (xclip, which answers until it is replaced).
QProcess *copyWithXclip(DesktopSession &session, const QByteArray &bytes) {
    QProcess *xclip = session.startProgram(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                                      QStringLiteral("-i")});
    xclip->write(bytes);
    xclip->closeWriteChannel();
    DesktopSession::sleepMs(300);
    return xclip;
}

void copyWithOwner(DesktopSession &session, const QStringList &arguments) {
    QProcess *owner = session.startProgram(QStringLiteral(CLIPBOARD_OWNER), arguments);
    owner->waitForReadyRead(10000);
    DesktopSession::sleepMs(300);
}

} // namespace

TEST(AutoPaste, CopiesFromOtherProgramsLandInTheNoteOnceEach) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    ASSERT_TRUE(session.startWindowManager());
    const QString path = session.home() + QStringLiteral("/Documents/basket.txt");
    writeFile(path, "start");
    copyWithXclip(session, "copied before");
    session.startQuillet({path});
    const QString window = session.waitForWindow(QStringLiteral("basket.txt"));
    ASSERT_FALSE(window.isEmpty());
    session.focusWindow(window);
    session.pressKeys(QStringLiteral("ctrl+alt+a"));
    DesktopSession::sleepMs(300);

    copyWithXclip(session, "one");
    copyWithXclip(session, "one");              // a repeat is a new copy
    copyWithOwner(session, {QStringLiteral("image")});
    copyWithOwner(session, {QStringLiteral("secret"), QStringLiteral("hunter2")});
    copyWithXclip(session, "line\r\nbreak");     // CR LF inside a capture is kept
    session.screenshot(QStringLiteral("auto-paste-captured"));
    EXPECT_TRUE(savedAs(session, path, "start\none\none\nline\r\nbreak")) << readFile(path).toStdString();

    // Undo takes back the last capture alone.
    session.pressKeys(QStringLiteral("ctrl+z"));
    EXPECT_TRUE(savedAs(session, path, "start\none\none")) << readFile(path).toStdString();

    // An owner that stops answering: the read gives up, nothing lands, later copies still do.
    QProcess *hung = copyWithXclip(session, "never read");
    ::kill(static_cast<pid_t>(hung->processId()), SIGSTOP);
    DesktopSession::sleepMs(6000);
    ::kill(static_cast<pid_t>(hung->processId()), SIGKILL);
    copyWithXclip(session, "later");
    EXPECT_TRUE(savedAs(session, path, "start\none\none\nlater")) << readFile(path).toStdString();

    // Switched off: nothing more.
    session.pressKeys(QStringLiteral("ctrl+alt+a"));
    DesktopSession::sleepMs(300);
    copyWithXclip(session, "after");
    DesktopSession::sleepMs(500);
    EXPECT_TRUE(savedAs(session, path, "start\none\none\nlater")) << readFile(path).toStdString();
}
