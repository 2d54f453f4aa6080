// Drives an ApplicationDelegate through launch, re-open, file hand-over and termination.
#pragma once

#include "platform/core/ApplicationDelegate.h"

#include <QObject>
#include <functional>

class ApplicationLifecycle final : public QObject {
    Q_OBJECT
public:
    explicit ApplicationLifecycle(ApplicationDelegate &delegate, QObject *parent = nullptr);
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

private:
    void lastWindowClosed();
    void finishTermination();

    ApplicationDelegate &m_delegate;
    std::function<void()> m_restore;
    bool m_awaitingReply = false;
    bool m_terminating = false;
};
