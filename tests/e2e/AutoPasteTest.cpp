// Auto Paste in the real application: copies made by other programs land in the note, exactly once
// and with the chosen separator; what was there before, pictures and password managers' secrets do
// not; undo takes back one capture; a clipboard owner that never answers does not lose later copies.
#include "DesktopSession.h"
#include "TestFiles.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

bool savedAs(DesktopSession &session, const QString &path, const QByteArray &expected) {
    session.pressKeys(QStringLiteral("ctrl+s"));
    return DesktopSession::waitUntil([&] { return readFile(path) == expected; }, 10000);
}

QProcess *copyWithXclip(DesktopSession &session, const QByteArray &bytes) {
    QProcess *xclip = session.copyFromOtherApplication(bytes);
    DesktopSession::sleepMs(300);
    return xclip;
}

// A copy xclip cannot make: waits until the clipboard offers the owner's type.
QProcess *copyWithOwner(DesktopSession &session, const QStringList &arguments, const QString &offeredType) {
    QProcess *owner = session.startProgram(QStringLiteral(CLIPBOARD_OWNER), arguments);
    DesktopSession::waitUntil(
        [&] {
            return session
                .run(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                               QStringLiteral("-t"), QStringLiteral("TARGETS"), QStringLiteral("-o")})
                .contains(offeredType);
        },
        15000);
    DesktopSession::sleepMs(300);
    return owner;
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
    copyWithXclip(session, "one"); // a repeat is a new copy
    copyWithOwner(session, {QStringLiteral("image")}, QStringLiteral("image/png"));
    copyWithOwner(session, {QStringLiteral("secret"), QStringLiteral("hunter2")},
                  QStringLiteral("x-kde-passwordManagerHint"));
    copyWithXclip(session, "line\r\nbreak"); // CR LF inside a capture is kept
    session.screenshot(QStringLiteral("auto-paste-captured"));
    EXPECT_TRUE(savedAs(session, path, "start\none\none\nline\r\nbreak")) << readFile(path).toStdString();

    // Undo takes back the last capture alone.
    session.pressKeys(QStringLiteral("ctrl+z"));
    EXPECT_TRUE(savedAs(session, path, "start\none\none")) << readFile(path).toStdString();

    // An owner that never hands its text over: the read gives up, nothing lands, later copies do.
    QProcess *hung = copyWithOwner(session, {QStringLiteral("hang")}, QStringLiteral("text/plain"));
    DesktopSession::sleepMs(7000);
    hung->kill();
    copyWithXclip(session, "later");
    EXPECT_TRUE(savedAs(session, path, "start\none\none\nlater")) << readFile(path).toStdString();

    // Switched off: nothing more.
    session.pressKeys(QStringLiteral("ctrl+alt+a"));
    DesktopSession::sleepMs(300);
    copyWithXclip(session, "after");
    DesktopSession::sleepMs(500);
    EXPECT_TRUE(savedAs(session, path, "start\none\none\nlater")) << readFile(path).toStdString();
}
