// MainQueue ordering and cancellation; SerialQueue runs FIFO off the main thread.
#include "platform/core/MainQueue.h"
#include "platform/core/SerialQueue.h"

#include "support/TestSupport.h"

#include <QThread>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

// Checks the order, cancellation and thread of queued work. Main queue blocks run only once the
// test turns the event loop, so the counters they touch need no lock. Serial queue blocks run on
// another thread, and their results come back either through drain or by a hop to the main queue.
TEST(MainQueue, AsyncRunsLaterInOrder) {
    std::vector<int> order;
    MainQueue::async([&] { order.push_back(1); });
    MainQueue::async([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(testsupport::runUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(MainQueue, CancelledWorkNeverRuns) {
    int runs = 0;
    WorkItem kept = MainQueue::after(0.01, [&] { ++runs; });
    // Adds 100 so that a wrongly run item shows up as 101 instead of 1.
    WorkItem cancelled = MainQueue::after(0.01, [&] { runs += 100; });
    cancelled.cancel();
    ASSERT_TRUE(testsupport::runUntil([&] { return runs > 0; }));
    // The predicate is never true, so the loop keeps turning until the time limit, giving the
    // cancelled item a chance to fire late.
    testsupport::runUntil([] { return false; }, 50);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(cancelled.isCancelled());
}

TEST(SerialQueue, RunsWorkInOrderOnOneBackgroundThread) {
    SerialQueue queue(QStringLiteral("test"), SerialQueue::Priority::Utility);
    std::mutex mutex;
    std::vector<int> order;
    std::vector<QThread *> threads;
    for (int i = 0; i < 50; ++i)
        queue.async([&, i] {
            std::lock_guard lock(mutex);
            order.push_back(i);
            threads.push_back(QThread::currentThread());
        });
    // Must precede the checks, which read both vectors without the mutex.
    queue.drain();
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
    for (QThread *thread : threads) {
        EXPECT_EQ(thread, threads.front());
        EXPECT_NE(thread, QThread::currentThread());
    }
}

TEST(SerialQueue, WorkFromTheQueueReachesTheMainThread) {
    SerialQueue queue(QStringLiteral("test"));
    QThread *resultThread = nullptr;
    queue.async([&] { MainQueue::async([&] { resultThread = QThread::currentThread(); }); });
    ASSERT_TRUE(testsupport::runUntil([&] { return resultThread != nullptr; }));
    EXPECT_EQ(resultThread, QThread::currentThread());
}
