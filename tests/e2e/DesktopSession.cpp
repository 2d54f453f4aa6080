// DesktopSession: Xvfb on a free display, tint2 as tray host, isolated HOME and XDG folders.
#include "DesktopSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace {

// Runs real programs on a private X server and drives them from outside with command-line tools
// such as xdotool, xprop and xclip. The constructor makes the folders, brings up a display and
// then fills m_environment; a child gets a copy of it at its start, so later changes reach only
// programs started afterwards. Long-lived children are kept in m_processes and end with the
// session, while run() blocks on a short command and returns its output. No window events arrive
// here, so results are found by polling through waitUntil.
bool displayInUse(int number) {
    return QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
           QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number));
}

} // namespace

void DesktopSession::sleepMs(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

// Tests first and sleeps after, so a condition that already holds costs no delay. The predicate
// may take its own time, for instance by running commands, so the whole wait can exceed timeoutMs.
bool DesktopSession::waitUntil(const std::function<bool()> &predicate, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!predicate()) {
        // One last test after the deadline, for a condition that came true while the previous test
        // was running. The predicate must therefore stand being called twice in a row.
        if (deadline.hasExpired()) return predicate();
        sleepMs(100);
    }
    return true;
}

DesktopSession::DesktopSession() {
    // Without a home folder nothing is started and isReady() stays false.
    if (!m_home.isValid()) return;
    const QString home = m_home.path();
    for (const char *dir : {".config", ".local/share", ".cache", "runtime", "Documents"})
        QDir(home).mkpath(QLatin1String(dir));
    // The XDG rules want the runtime folder open to its owner alone (mode 0700), and Qt checks
    // this.
    QFile::setPermissions(home + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Parallel tests race for display numbers: try a few until one Xvfb stays up.
    for (int attempt = 0; attempt < 20 && !m_ready; ++attempt) {
        // Numbers run from 200 to 899. Process 1000 starts at 200 + 7000 % 700 = 200 and then
        // tries 213, 226 and so on; process 1001 starts at 207. Twenty steps of 13 span less than
        // 700, so no number is tried twice.
        int number = 200 + static_cast<int>((getpid() * 7 + attempt * 13) % 700);
        if (displayInUse(number)) continue;
        m_display = QStringLiteral(":%1").arg(number);
        // m_environment is still empty here, which makes startDaemon let Xvfb inherit the test's
        // own environment.
        QProcess *xvfb = startDaemon(QStringLiteral("Xvfb"), {m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                                                              QStringLiteral("1280x800x24"),
                                                              QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        m_ready = waitUntil(
            [&] {
                return QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
                       xvfb->state() == QProcess::Running;
            },
            5000);
        // Only the server that came up is remembered, for killDisplay(). Processes of failed
        // attempts stay in m_processes and are ended by the destructor.
        if (m_ready) m_xvfb = xvfb;
    }
    if (!m_ready) return;

    // Starts from the test's environment, to keep PATH and the like, then points home and the XDG
    // folders into the temporary folder so that the user's own settings are neither read nor
    // changed.
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(QStringLiteral("DISPLAY"), m_display);
    m_environment.insert(QStringLiteral("HOME"), home);
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    // With this gone and the xcb platform set below, programs cannot end up on the developer's
    // Wayland desktop.
    m_environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Keeps programs off the user's session bus; enableAccessibility() puts a private one in its
    // place.
    m_environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Read by LeakSanitizer in builds that have it; print_suppressions=0 keeps the list of matched
    // suppressions out of the output.
    m_environment.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=") +
                                                             QStringLiteral(QUILLET_LSAN_SUPPRESSIONS) +
                                                             QStringLiteral(":print_suppressions=0"));

    // Needs DISPLAY, so it comes after the environment is filled. It gets a fixed pause to settle;
    // readiness depends on Xvfb alone.
    startDaemon(QStringLiteral("tint2"), {});
    sleepMs(300);
}

// Walks m_processes backwards, so the order of starting decides the order of ending. Each process
// gets three seconds to leave politely and is then killed. The temporary home is removed
// afterwards, because m_home is declared before m_processes.
DesktopSession::~DesktopSession() {
    // Quillet first, the X server last.
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
        QProcess *process = it->get();
        if (process->state() == QProcess::NotRunning) continue;
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
}

// Kills rather than terminates, so clients get no warning, and waits so that the server is gone on
// return. Does nothing if no server came up.
void DesktopSession::killDisplay() {
    if (!m_xvfb) return;
    m_xvfb->kill();
    m_xvfb->waitForFinished(5000);
}

// The returned pointer is for use only, not for deleting. It stays valid while m_processes grows,
// since the vector moves the unique_ptrs and not the processes.
QProcess *DesktopSession::startDaemon(const QString &program, const QStringList &arguments) {
    auto process = std::make_unique<QProcess>();
    if (!m_environment.isEmpty()) process->setProcessEnvironment(m_environment);
    // Nobody reads these streams, and a talkative child would block once an unread pipe was full.
    // Standard input stays a pipe, which copyFromOtherApplication() needs.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(program, arguments);
    process->waitForStarted(5000);
    m_processes.push_back(std::move(process));
    return m_processes.back().get();
}

QProcess *DesktopSession::startQuillet(const QStringList &arguments, const QString &workingDir) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(m_environment);
    // Starting in the home folder lets tests pass relative paths such as "Documents/list.txt".
    process->setWorkingDirectory(workingDir.isEmpty() ? home() : workingDir);
    // Unlike the daemons, Quillet writes into the test's own output, where its messages help
    // explain a failure.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(QStringLiteral(QUILLET_BINARY), arguments);
    process->waitForStarted(10000);
    m_processes.push_back(std::move(process));
    return m_processes.back().get();
}

// After a time-out the process is not killed here; it stays in m_processes until the session ends.
int DesktopSession::runQuillet(const QStringList &arguments, int timeoutMs, const QString &workingDir) {
    return waitForExit(startQuillet(arguments, workingDir), timeoutMs);
}

// Use it once per process: waitForFinished() also returns false for one already known to have
// finished, which gives -1.
int DesktopSession::waitForExit(QProcess *process, int timeoutMs) {
    if (!process->waitForFinished(timeoutMs)) return -1;
    if (process->exitStatus() != QProcess::NormalExit) return -1;
    return process->exitCode();
}

// Counts only copies started through this session, recognised by their program path.
int DesktopSession::quilletProcessCount() const {
    int count = 0;
    for (const auto &process : m_processes)
        if (process->program() == QStringLiteral(QUILLET_BINARY) && process->state() != QProcess::NotRunning) ++count;
    return count;
}

// A time-out and a program that cannot start both give an empty string and -1. Pass exitCode where
// empty output is also a valid answer.
QString DesktopSession::run(const QString &program, const QStringList &arguments, int timeoutMs, int *exitCode) {
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Collects the killed child before the local QProcess is destroyed.
        process.waitForFinished();
        if (exitCode) *exitCode = -1;
        return {};
    }
    if (exitCode) *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList DesktopSession::windowTitles() {
    // The name is a regular expression, so "." finds windows with any non-empty title.
    const QStringList ids = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                            QStringLiteral("--name"), QStringLiteral(".")})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList titles;
    for (const QString &id : ids)
        titles.append(run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}).trimmed());
    return titles;
}

// Titles are compared here and not by xdotool, whose pattern "Untitled" would also find "Untitled
// 2". The result stays empty on time-out.
QString DesktopSession::waitForWindow(const QString &title, int timeoutMs) {
    QString found;
    waitUntil(
        [&] {
            const QStringList ids =
                run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                QStringLiteral("--name"), QStringLiteral(".")})
                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const QString &id : ids)
                if (run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}).trimmed() == title) {
                    found = id;
                    return true;
                }
            return false;
        },
        timeoutMs);
    return found;
}

// Wants the exact number, so a count of 0 waits for windows to disappear. The pattern may match
// anywhere in a title unless anchored with ^ and $. It returns at the first match, which does not
// show that the count will hold.
bool DesktopSession::waitForWindowCount(const QString &titlePattern, int count, int timeoutMs) {
    const QRegularExpression pattern(titlePattern);
    return waitUntil(
        [&] {
            int matches = 0;
            for (const QString &title : windowTitles())
                if (pattern.match(title).hasMatch()) ++matches;
            return matches == count;
        },
        timeoutMs);
}

bool DesktopSession::startWindowManager() {
    startDaemon(QStringLiteral("openbox"), {});
    // A window manager announces itself through _NET_SUPPORTING_WM_CHECK on the root window.
    return waitUntil(
        [&] {
            return run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains(QStringLiteral("window id"));
        },
        5000);
}

// Call this before typeText() or pressKeys(), whose keys go to the focused window. windowfocus
// sets the X input focus directly and so works without a window manager.
void DesktopSession::focusWindow(const QString &windowId) {
    run(QStringLiteral("xdotool"), {QStringLiteral("windowraise"), windowId});
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId});
    sleepMs(200);
}

// At 20 ms a character, 1000 characters take 20 seconds, beyond the default limit of run(); hence
// the full minute.
void DesktopSession::typeText(const QString &text) {
    run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text},
        60000);
}

// Returns once the keys are sent, not once the program has acted on them, so callers wait for the
// effect.
void DesktopSession::pressKeys(const QString &keys) {
    // One xdotool argument per key combination: "ctrl+Home Down" presses two.
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50")};
    arguments += keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    run(QStringLiteral("xdotool"), arguments);
}

QProcess *DesktopSession::copyFromOtherApplication(const QByteArray &bytes) {
    // xclip in the foreground stays the clipboard's owner until someone else copies; its stdin is
    // written out before the wait, since nothing here runs an event loop to flush it.
    QProcess *xclip = startDaemon(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                            QStringLiteral("-quiet"), QStringLiteral("-i")});
    xclip->write(bytes);
    xclip->waitForBytesWritten(5000);
    // xclip reads its input to the end before it takes the clipboard, so it needs this end of
    // file.
    xclip->closeWriteChannel();
    waitUntil([&] { return clipboardText().toUtf8() == bytes || xclip->state() != QProcess::Running; }, 5000);
    return xclip;
}

// Reads through a separate process, as another application would. An owner that does not answer in
// time gives an empty string, just like an empty clipboard.
QString DesktopSession::clipboardText() {
    return run(QStringLiteral("xclip"),
               {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")});
}

bool DesktopSession::enableAccessibility() {
    const QString address = QStringLiteral("unix:path=") + home() + QStringLiteral("/runtime/bus");
    QProcess *bus = startDaemon(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                                QStringLiteral("--address=") + address});
    // The socket file shows that the bus is listening. On failure m_environment is left unchanged.
    if (!waitUntil([&] { return QFile::exists(home() + QStringLiteral("/runtime/bus")); }, 5000) ||
        bus->state() != QProcess::Running)
        return false;
    // Set before the launcher and dbus-send start, as both find the bus through it.
    m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    // Makes Qt expose its accessibility tree without a screen reader asking for it.
    m_environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    m_environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("0"));
    startDaemon(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {QStringLiteral("--launch-immediately")});
    int exitCode = -1;
    // The bus launcher answers once the accessibility bus is up.
    return waitUntil(
        [&] {
            run(QStringLiteral("dbus-send"),
                {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.a11y.Bus"),
                 QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus.GetAddress")},
                5000, &exitCode);
            return exitCode == 0;
        },
        10000);
}

QString DesktopSession::accessibility(const QStringList &arguments, int *exitCode) {
    // The absolute path keeps another Python earlier in PATH from being picked.
    return run(QStringLiteral("/usr/bin/python3"),
               QStringList{QStringLiteral(QUILLET_ACCESSIBILITY_SCRIPT)} + arguments, 30000, exitCode);
}

// Looks once without waiting; wrap it in waitUntil() for a tab that is still to come.
bool DesktopSession::showsPageTab(const QString &name) {
    return treeShowsPageTab(accessibility({QStringLiteral("tree")}), name);
}

bool DesktopSession::treeShowsPageTab(const QString &tree, const QString &name) {
    // The tree prints one accessible per line: role, name and states, tab-separated.
    const QStringList lines = tree.split(QLatin1Char('\n'));
    return std::any_of(lines.begin(), lines.end(), [&](const QString &line) {
        const QStringList fields = line.trimmed().split(QLatin1Char('\t'));
        // "page tab", "notes.txt" and "focusable,showing" count; the same tab with only
        // "focusable" does not. The size test comes first because trimming drops a trailing tab,
        // leaving two fields when there are no states. Splitting at commas makes the state match
        // as a whole word.
        return fields.size() >= 3 && fields.at(0) == QStringLiteral("page tab") &&
               (name.isEmpty() || fields.at(1) == name) &&
               fields.at(2).split(QLatin1Char(',')).contains(QStringLiteral("showing"));
    });
}

bool DesktopSession::pressMenuItem(const QStringList &path) {
    int exitCode = -1;
    accessibility(QStringList{QStringLiteral("press")} + path, &exitCode);
    return exitCode == 0;
}

// The folder lies outside the temporary home, so pictures outlive the session. The path is
// returned even if import failed.
QString DesktopSession::screenshot(const QString &name) {
    QDir().mkpath(QStringLiteral(QUILLET_SCREENSHOT_DIR));
    const QString path = QStringLiteral(QUILLET_SCREENSHOT_DIR) + QLatin1Char('/') + name + QStringLiteral(".png");
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    return path;
}
