// Editing notes in the real application: typing and saving, CR LF files, clean-up with undo, kill -9.
#include "TestFiles.h"
#include "DesktopSession.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Saves and waits until the file holds the expected bytes.
bool savedAs(DesktopSession &session, const QString &path, const QByteArray &expected) {
    // The keys go to whichever window has the focus, so a caller focuses the note first.
    session.pressKeys(QStringLiteral("ctrl+s"));
    // The comparison is byte for byte, and a file that already holds the expected bytes passes at
    // once; expected must therefore differ from what was on disk before the keys.
    return DesktopSession::waitUntil([&] { return readFile(path) == expected; }, 10000);
}

} // namespace

TEST(NoteEditing, TypingAndSavingWritesExactlyTheTypedBytes) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    const QString path = session.home() + QStringLiteral("/Documents/typed.txt");
    writeFile(path, "");
    session.startQuillet({path});
    const QString window = session.waitForWindow(QStringLiteral("typed.txt"));
    ASSERT_FALSE(window.isEmpty());
    session.focusWindow(window);
    session.typeText(QStringLiteral("Hello, note!"));
    session.pressKeys(QStringLiteral("Return"));
    session.typeText(QStringLiteral("second line"));
    // Return has to arrive as a single LF, and saving must not add a line end after the last line.
    EXPECT_TRUE(savedAs(session, path, "Hello, note!\nsecond line")) << readFile(path).toStdString();
    session.screenshot(QStringLiteral("typed-note"));
}

TEST(NoteEditing, EditingTheMiddleOfACrLfFileKeepsEveryCrLf) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    const QString path = session.home() + QStringLiteral("/Documents/windows.txt");
    writeFile(path, "one\r\ntwo\r\nthree\r\n");
    session.startQuillet({path});
    const QString window = session.waitForWindow(QStringLiteral("windows.txt"));
    ASSERT_FALSE(window.isEmpty());
    session.focusWindow(window);
    // Ctrl+Home goes to the start, Down to line two and End behind "two", so the typed text lands
    // just before that line's CR LF.
    session.pressKeys(QStringLiteral("ctrl+Home Down End"));
    session.typeText(QStringLiteral(" and a half"));
    EXPECT_TRUE(savedAs(session, path, "one\r\ntwo and a half\r\nthree\r\n")) << readFile(path).toStdString();
}

TEST(NoteEditing, RemovingDuplicateLinesThenUndoRestoresTheText) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    ASSERT_TRUE(session.enableAccessibility());
    const QString path = session.home() + QStringLiteral("/Documents/dupes.txt");
    // "apple" and "banana" each occur twice and the empty line once. Keeping first occurrences in
    // order leaves apple, banana, the empty line and cherry.
    const QByteArray original = "apple\nbanana\napple\n\nbanana\ncherry\n";
    writeFile(path, original);
    session.startQuillet({path});
    const QString window = session.waitForWindow(QStringLiteral("dupes.txt"));
    ASSERT_FALSE(window.isEmpty());
    session.focusWindow(window);
    // Edit > Remove Duplicate Lines, reached by name as a screen reader user would.
    ASSERT_TRUE(session.pressMenuItem({QStringLiteral("Edit"), QStringLiteral("Remove Duplicate Lines")}))
        << session.accessibility({QStringLiteral("tree")}).toStdString();
    DesktopSession::sleepMs(300);
    session.screenshot(QStringLiteral("duplicates-removed"));
    EXPECT_TRUE(savedAs(session, path, "apple\nbanana\n\ncherry\n")) << readFile(path).toStdString();
    // A single undo has to bring back both removed lines, even though the note was saved in
    // between.
    session.pressKeys(QStringLiteral("ctrl+z"));
    EXPECT_TRUE(savedAs(session, path, original)) << readFile(path).toStdString();
}

TEST(NoteEditing, UnsavedTextComesBackAfterKill9) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    QProcess *quillet = session.startQuillet();
    const QString window = session.waitForWindow(QStringLiteral("Untitled"));
    ASSERT_FALSE(window.isEmpty());
    session.focusWindow(window);
    session.typeText(QStringLiteral("do not lose me"));
    // The preserved copy is written a couple of seconds after the last change.
    const QString recovery = session.home() + QStringLiteral("/.local/share/Quillet/Recovery");
    // Typing arrives bit by bit, so an early copy may hold only part of the text. The kill waits
    // for a copy with all of it, or the restored note could fall short.
    ASSERT_TRUE(DesktopSession::waitUntil(
        [&] {
            // The copy's file name isn't known here, so each data file is tried; with none there
            // yet, the loop finds nothing and the wait goes on.
            for (const QString &name : QDir(recovery).entryList({QStringLiteral("*.data")}, QDir::Files))
                if (readFile(recovery + QLatin1Char('/') + name) == "do not lose me") return true;
            return false;
        },
        15000));
    ::kill(static_cast<pid_t>(quillet->processId()), SIGKILL);
    // SIGKILL can't be caught, so no shutdown code runs. Waiting for the exit keeps the old
    // process from overlapping the next start.
    quillet->waitForFinished(10000);

    // Same session, same home folder, and no path given: the text has to come from what the killed
    // run left there.
    session.startQuillet();
    const QString restored = session.waitForWindow(QStringLiteral("Untitled*"));
    ASSERT_FALSE(restored.isEmpty()) << session.windowTitles().join(QLatin1Char('|')).toStdString();
    session.focusWindow(restored);
    // The untitled note has no file to read back, so its whole text is checked through the
    // clipboard.
    session.pressKeys(QStringLiteral("ctrl+a ctrl+c"));
    EXPECT_TRUE(
        DesktopSession::waitUntil([&] { return session.clipboardText() == QStringLiteral("do not lose me"); }, 5000))
        << session.clipboardText().toStdString();
}
