// MainQueue on QTimer and queued invocations of the application object.
#include "platform/core/MainQueue.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <cmath>

void WorkItem::cancel() {
    if (m_state) m_state->cancelled = true;
}

bool WorkItem::isCancelled() const { return m_state && m_state->cancelled; }

bool MainQueue::isMainThread() {
    QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void MainQueue::async(std::function<void()> work) {
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) return; // no event loop will ever run it
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

WorkItem MainQueue::after(double seconds, std::function<void()> work) {
    WorkItem item;
    item.m_state = std::make_shared<WorkItem::State>();
    item.m_state->work = std::move(work);
    const int ms = seconds <= 0 ? 0 : static_cast<int>(std::lround(seconds * 1000.0));
    auto state = item.m_state;
    async([state, ms] {
        QTimer::singleShot(ms, Qt::PreciseTimer, QCoreApplication::instance(), [state] {
            if (state->cancelled) return;
            auto work = std::move(state->work);
            state->work = nullptr;
            if (work) work();
        });
    });
    return item;
}
