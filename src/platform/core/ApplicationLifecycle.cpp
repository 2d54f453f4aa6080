// ApplicationLifecycle on QGuiApplication's window signals.
#include "platform/core/ApplicationLifecycle.h"

#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>

namespace {
// Lets abruptExit, which std::atexit calls without arguments, find the lifecycle.
ApplicationLifecycle *s_instance = nullptr;
}

ApplicationLifecycle::ApplicationLifecycle(ApplicationDelegate &delegate, QObject *parent)
    : QObject(parent), m_delegate(delegate) {
    // The first lifecycle keeps the place; the destructor clears it only for that one.
    if (!s_instance) s_instance = this;
    // Otherwise Qt would quit by itself when the last window closes, without asking the delegate.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Needs an existing QGuiApplication; without one nothing is connected.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::lastWindowClosed, this, &ApplicationLifecycle::lastWindowClosed);
}

ApplicationLifecycle::~ApplicationLifecycle() {
    if (s_instance == this) s_instance = nullptr;
}

ApplicationLifecycle *ApplicationLifecycle::instance() { return s_instance; }

void ApplicationLifecycle::guardAgainstAbruptExit() {
    static bool registered = false;
    // Each registration would add another call at exit, hence at most one per process.
    if (!registered) std::atexit(&ApplicationLifecycle::abruptExit);
    registered = true;
}

void ApplicationLifecycle::abruptExit() {
    // A normal end has destroyed the lifecycle, or finished terminating, before exit() runs.
    ApplicationLifecycle *lifecycle = s_instance;
    if (!lifecycle || lifecycle->m_terminating) return;
    // Set before the delegate runs, so a terminate() from its last work does nothing. The process
    // is already exiting, so no event loop has to be ended here.
    lifecycle->m_terminating = true;
    lifecycle->m_delegate.applicationWillTerminate();
}

void ApplicationLifecycle::terminateWithoutAsking() {
    if (m_terminating) return;
    // Drops the open question, so a late reply is ignored.
    m_awaitingReply = false;
    finishTermination();
}

void ApplicationLifecycle::finishLaunching(const QStringList &launchUrls) {
    m_delegate.applicationWillFinishLaunching();
    if (m_restore) m_restore();
    if (!launchUrls.isEmpty()) m_delegate.openUrls(launchUrls);
    // Asked after restoring and the launch URLs, so the delegate can take into account what they
    // opened.
    if (m_delegate.applicationShouldOpenUntitledFile()) m_delegate.applicationOpenUntitledFile();
    m_delegate.applicationDidFinishLaunching();
}

void ApplicationLifecycle::handleRequest(const QStringList &urls) {
    if (urls.isEmpty())
        reopen();
    else
        m_delegate.openUrls(urls);
}

void ApplicationLifecycle::reopen() {
    bool hasVisibleWindows = false;
    // A tooltip or popup alone does not count as a visible window.
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->type() != Qt::ToolTip && window->type() != Qt::Popup)
            hasVisibleWindows = true;
    m_delegate.applicationShouldHandleReopen(hasVisibleWindows);
}

void ApplicationLifecycle::terminate() {
    // While an answer is pending, further requests are dropped, so the delegate is not asked
    // twice.
    if (m_awaitingReply || m_terminating) return;
    switch (m_delegate.applicationShouldTerminate()) {
    case TerminateReply::Now: finishTermination(); break;
    case TerminateReply::Cancel: break;
    // Set only once the delegate has returned, so its reply must come after
    // applicationShouldTerminate has ended; an earlier one is ignored.
    case TerminateReply::Later: m_awaitingReply = true; break;
    }
}

void ApplicationLifecycle::replyToShouldTerminate(bool shouldTerminate) {
    if (!m_awaitingReply) return;
    m_awaitingReply = false;
    if (shouldTerminate) finishTermination();
}

void ApplicationLifecycle::finishTermination() {
    // Comes first so that windows closed during the delegate's last work do not start another
    // termination through lastWindowClosed.
    m_terminating = true;
    m_delegate.applicationWillTerminate();
    // Only tells the event loop to end; control returns to the caller.
    QCoreApplication::exit(0);
}

void ApplicationLifecycle::lastWindowClosed() {
    if (m_terminating) return;
    if (m_delegate.applicationShouldTerminateAfterLastWindowClosed()) terminate();
}
