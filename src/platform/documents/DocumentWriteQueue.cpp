// DocumentWriteQueue: one serial queue, and completions handed back to the main thread in order.
#include "platform/documents/DocumentWriteQueue.h"

#include "platform/core/SerialQueue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <deque>
#include <memory>

namespace {

struct Pending {
    QPointer<QObject> owner;
    std::function<void()> completion;
    std::atomic<bool> written = false;
};

std::atomic<int> s_writeDelayMs = 0;

// Main thread only: the writes whose completions have not run, oldest first.
// Never destroyed either: exit handlers still save and wait.
std::deque<std::shared_ptr<Pending>> &pending() {
    static auto *list = new std::deque<std::shared_ptr<Pending>>;
    return *list;
}

SerialQueue &queue() {
    // Never destroyed: documents still finishing at exit must find it.
    static auto *writer = new SerialQueue(QStringLiteral("Document writes"));
    return *writer;
}

// Runs the completions of the writes that are done, stopping at the first one still running so
// that completions keep the order of their writes. A completion may queue or wait for writes.
void runFinishedCompletions() {
    auto &list = pending();
    while (!list.empty() && list.front()->written.load(std::memory_order_acquire)) {
        const std::shared_ptr<Pending> next = list.front();
        list.pop_front();
        if (next->owner && next->completion) next->completion();
    }
}

} // namespace

namespace DocumentWriteQueue {

void write(QObject *owner, std::function<void()> work, std::function<void()> completion) {
    auto entry = std::make_shared<Pending>();
    entry->owner = owner;
    entry->completion = std::move(completion);
    pending().push_back(entry);
    queue().async([entry, work = std::move(work)]() mutable {
        if (const int delay = s_writeDelayMs.load()) QThread::msleep(static_cast<unsigned long>(delay));
        work();
        // What the work captured is let go here, before the write counts as done.
        work = nullptr;
        entry->written.store(true, std::memory_order_release);
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [] { runFinishedCompletions(); }, Qt::QueuedConnection);
    });
}

void writeHere(const std::function<void()> &work, const std::function<void()> &completion) {
    waitForWrites();
    work();
    completion();
}

void waitForWrites() {
    if (pending().empty()) return;
    queue().drain();
    runFinishedCompletions();
}

bool hasPendingWrites() { return !pending().empty(); }

void setWriteDelayForTesting(int milliseconds) { s_writeDelayMs.store(milliseconds); }

} // namespace DocumentWriteQueue
