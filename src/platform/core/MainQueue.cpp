// MainQueue on QTimer and events posted to a receiver on the main thread.
#include "platform/core/MainQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <mutex>

namespace {

const QEvent::Type workEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

// The work travels in an event of its own, so that only the main thread ever touches it after
// posting. (A queued functor is shared with the posting thread by a reference count, and the
// poster could end up destroying what the main thread had just run.) The event is made and first
// read under a lock of our own: Qt's queue orders the two threads as well, but with locks that
// race checkers cannot see.
std::mutex handOver;

class WorkEvent final : public QEvent {
public:
    explicit WorkEvent(std::function<void()> work) : QEvent(workEventType), m_work(std::move(work)) {}
    void run() { m_work(); }

private:
    std::function<void()> m_work;
};

class WorkReceiver final : public QObject {
public:
    bool event(QEvent *event) override {
        bool isWork = false;
        {
            const std::lock_guard lock(handOver);
            isWork = event->type() == workEventType;
        }
        if (!isWork) return QObject::event(event);
        static_cast<WorkEvent *>(event)->run();
        return true;
    }
};

// One for the process, living on the main thread whichever thread asks first.
QObject *workReceiver(QCoreApplication *app) {
    static QObject *receiver = [app] {
        auto *made = new WorkReceiver;
        made->moveToThread(app->thread());
        return made;
    }();
    return receiver;
}

} // namespace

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
    QObject *receiver = workReceiver(app);
    WorkEvent *event = nullptr;
    {
        const std::lock_guard lock(handOver);
        event = new WorkEvent(std::move(work));
    }
    QCoreApplication::postEvent(receiver, event);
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
