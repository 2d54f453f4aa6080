// Drives an ApplicationDelegate through launch, re-open, file hand-over and termination.
#pragma once

#include "platform/core/ApplicationDelegate.h"

#include <QObject>
#include <functional>

class ApplicationLifecycle final : public QObject {
    Q_OBJECT
public:
    explicit ApplicationLifecycle(ApplicationDelegate &delegate, QObject *parent = nullptr);
    ~ApplicationLifecycle() override;
    ApplicationLifecycle(const ApplicationLifecycle &) = delete;
    ApplicationLifecycle &operator=(const ApplicationLifecycle &) = delete;

    static ApplicationLifecycle *instance();

    // Runs before the event loop: restoring (a hook set by the document layer), the launch URLs,
    // then the untitled-file question.
    void finishLaunching(const QStringList &launchUrls);
    void setRestoreHandler(std::function<void()> handler) { m_restore = std::move(handler); }

    // A later launch handed over its request.
    void handleRequest(const QStringList &urls);
    void reopen();

    // Asks the delegate; on Later the answer comes through replyToShouldTerminate.
    void terminate();
    void replyToShouldTerminate(bool shouldTerminate);
    bool isTerminating() const { return m_terminating; }
    // A quit that cannot ask (the session ends, the display is gone): the delegate's last work
    // runs at once, open questions are dropped, and the event loop ends.
    void terminateWithoutAsking();
    // Until termination starts, a call to exit() from inside the event loop (as when the display
    // connection breaks) first runs the delegate's last work.
    void guardAgainstAbruptExit();

private:
    void lastWindowClosed();
    void finishTermination();
    static void abruptExit();

    ApplicationDelegate &m_delegate;
    std::function<void()> m_restore;
    bool m_awaitingReply = false;
    bool m_terminating = false;
};
