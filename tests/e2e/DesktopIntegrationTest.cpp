// Quillet as the desktop starts it: the desktop entry's New Document action, the window class
// the launcher groups by, and help and version answered on a terminal without a display.
#include "DesktopSession.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

const QString untitledPattern = QStringLiteral("^Untitled( \\d+)?$");

struct Outcome {
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs quillet as from a terminal with no display at all.
Outcome runWithoutDisplay(const QStringList &arguments, const QString &runtimeDir) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       QStringLiteral("suppressions=" QUILLET_LSAN_SUPPRESSIONS ":print_suppressions=0"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUILLET_BINARY), arguments);
    Outcome run;
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit) return run;
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

TEST(DesktopIntegration, HelpAndVersionAnswerWithoutADisplayOrTheRunningCopy) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const Outcome version = runWithoutDisplay({QStringLiteral("--version")}, runtime.path());
    EXPECT_EQ(version.exitCode, 0) << version.errors.toStdString();
    EXPECT_EQ(version.output, QStringLiteral("Quillet " QUILLET_VERSION "\n"));

    // Qt's own options may stand before it, as a launcher might add them.
    const Outcome help = runWithoutDisplay(
        {QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--help")}, runtime.path());
    EXPECT_EQ(help.exitCode, 0) << help.errors.toStdString();
    EXPECT_TRUE(help.output.startsWith(QLatin1String("Usage: quillet"))) << help.output.toStdString();
    EXPECT_TRUE(help.output.contains(QLatin1String("--new-document")));

    // Neither looked for a running copy: its folder was never made.
    EXPECT_FALSE(QFileInfo::exists(runtime.path() + QStringLiteral("/quillet")));
}

TEST(DesktopIntegration, NewDocumentOpensANoteHereOrInTheRunningCopy) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    QFile file(session.home() + QStringLiteral("/Documents/list.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("one\n");
    file.close();

    // At launch beside a file: the file and a new note, though a file alone opens no note.
    QProcess *first = session.startQuillet({QStringLiteral("--new-document"), QStringLiteral("Documents/list.txt")});
    ASSERT_FALSE(session.waitForWindow(QStringLiteral("list.txt")).isEmpty());
    EXPECT_TRUE(session.waitForWindowCount(untitledPattern, 1, 5000));

    // The desktop entry's action, run while Quillet runs: one more note, in the same process.
    EXPECT_EQ(session.runQuillet({QStringLiteral("--new-document")}), 0);
    EXPECT_TRUE(session.waitForWindowCount(untitledPattern, 2, 5000))
        << session.windowTitles().join(u',').toStdString();
    EXPECT_FALSE(session.waitForWindow(QStringLiteral("Untitled 2")).isEmpty());
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(session.quilletProcessCount(), 1);
    session.screenshot(QStringLiteral("desktop-integration-new-document"));

    // A plain launch still only brings the windows forward.
    EXPECT_EQ(session.runQuillet({}), 0);
    EXPECT_TRUE(session.waitForWindowCount(untitledPattern, 2, 1000));
    EXPECT_TRUE(session.waitForWindowCount(QStringLiteral("^list\\.txt$"), 1, 1000));
}

TEST(DesktopIntegration, WindowClassIsTheOneTheDesktopEntryNames) {
    QSettings entry(QStringLiteral(QUILLET_DESKTOP_FILE), QSettings::IniFormat);
    const QString startupClass = entry.value(QStringLiteral("Desktop Entry/StartupWMClass")).toString();
    ASSERT_FALSE(startupClass.isEmpty());

    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    session.startQuillet();
    const QString window = session.waitForWindow(QStringLiteral("Untitled"));
    ASSERT_FALSE(window.isEmpty());
    // WM_CLASS(STRING) = "instance", "class"
    const QString wmClass =
        session.run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_CLASS")});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("= \"([^\"]*)\", \"([^\"]*)\"")).match(wmClass);
    ASSERT_TRUE(match.hasMatch()) << wmClass.toStdString();
    EXPECT_EQ(match.captured(2), startupClass);
}

TEST(DesktopIntegration, OpenedFilesReachTheDesktopRecentList) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    const QString path = session.home() + QStringLiteral("/Documents/to do.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("call back\n");
    file.close();

    session.startQuillet({QStringLiteral("Documents/to do.txt")});
    ASSERT_FALSE(session.waitForWindow(QStringLiteral("to do.txt")).isEmpty());
    // Where file choosers and launchers of every desktop read recent files.
    const QString list = session.home() + QStringLiteral("/.local/share/recently-used.xbel");
    const QByteArray href = "href=\"" + QUrl::fromLocalFile(path).toEncoded() + '"';
    EXPECT_TRUE(DesktopSession::waitUntil(
        [&] {
            QFile xbel(list);
            return xbel.open(QIODevice::ReadOnly) && xbel.readAll().contains(href);
        },
        5000))
        << href.toStdString();
}
