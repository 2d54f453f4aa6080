// A private X desktop (Xvfb + tint2) with an isolated home, in which tests run the real quillet.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <functional>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

class DesktopSession {
public:
    DesktopSession();
    // Ends every process it started.
    ~DesktopSession();
    DesktopSession(const DesktopSession &) = delete;
    DesktopSession &operator=(const DesktopSession &) = delete;

    bool isReady() const { return m_ready; }
    QString display() const { return m_display; }
    QString home() const { return m_home.path(); }
    QString configDir() const { return m_home.path() + QStringLiteral("/.config"); }
    QProcessEnvironment environment() const { return m_environment; }

    // Starts quillet with the arguments; the process stays owned by the session.
    QProcess *startQuillet(const QStringList &arguments = {}, const QString &workingDir = {});
    // Runs quillet to completion (e.g. a second launch that hands over and exits).
    int runQuillet(const QStringList &arguments, int timeoutMs = 20000, const QString &workingDir = {});
    // Waits for the process to exit; returns its exit code or -1 on time-out or crash.
    static int waitForExit(QProcess *process, int timeoutMs = 20000);
    int quilletProcessCount() const;

    // Runs a command inside the session's display and environment; returns its standard output.
    QString run(const QString &program, const QStringList &arguments, int timeoutMs = 10000, int *exitCode = nullptr);

    QStringList windowTitles();
    // Window id of the first visible window whose title matches exactly, empty when none.
    QString waitForWindow(const QString &title, int timeoutMs = 15000);
    bool waitForWindowCount(const QString &titlePattern, int count, int timeoutMs = 15000);
    void focusWindow(const QString &windowId);
    void typeText(const QString &text);
    void pressKeys(const QString &keys); // xdotool key syntax, e.g. "ctrl+s"
    // Puts text on the clipboard from another process (xclip), as another application would.
    // Another program owns the clipboard with these bytes until someone else copies; its process.
    QProcess *copyFromOtherApplication(const QByteArray &bytes);
    // Starts another program on the session's display; it runs until it exits or the session ends.
    QProcess *startProgram(const QString &program, const QStringList &arguments) {
        return startDaemon(program, arguments);
    }
    QString clipboardText();
    // Saves a screenshot of the whole screen; returns the path.
    QString screenshot(const QString &name);

    // A private session bus with the accessibility bus, for the quillet started after this call;
    // false when the bus does not come up.
    bool enableAccessibility();
    // Runs tests/e2e/accessibility.py with the arguments ("tree", or "press" and a path of names).
    QString accessibility(const QStringList &arguments, int *exitCode = nullptr);
    // Presses the menu item at the path of names, e.g. {"Edit", "Remove Duplicate Lines"}.
    bool pressMenuItem(const QStringList &path);
    // Whether the accessibility tree shows a page tab of that name (any, for an empty name). Tab
    // bars of lone windows stay in the tree, hidden: only a showing tab counts.
    bool showsPageTab(const QString &name = {});
    static bool treeShowsPageTab(const QString &tree, const QString &name = {});
    // Starts openbox, an EWMH window manager, on the display; false when it does not take over.
    bool startWindowManager();
    // Ends the X server at once, as when the display goes away under the programs using it.
    void killDisplay();

    static void sleepMs(int ms);
    static bool waitUntil(const std::function<bool()> &predicate, int timeoutMs);

private:
    QProcess *startDaemon(const QString &program, const QStringList &arguments);

    bool m_ready = false;
    QProcess *m_xvfb = nullptr;
    QTemporaryDir m_home;
    QString m_display;
    QProcessEnvironment m_environment;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
