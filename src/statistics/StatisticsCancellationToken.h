// Lets the main thread abandon a statistics count that runs on the background queue.
#pragma once

#include <QtGlobal>
#include <mutex>

// Shared by the main thread and one background count (and the threads counting its pieces). Every access to the flag
// holds the lock.
class StatisticsCancellationToken {
public:
    StatisticsCancellationToken() = default;
    StatisticsCancellationToken(const StatisticsCancellationToken &) = delete;
    StatisticsCancellationToken &operator=(const StatisticsCancellationToken &) = delete;

    void cancel();
    bool isCancelled() const;

    // For tests of where counting looks at the flag: how often it was read, and a read at which
    // the flag turns true by itself (0: never).
    qint64 reads() const;
    void cancelAtRead(qint64 read);

private:
    mutable std::mutex m_lock;
    mutable bool m_cancelled = false;
    mutable qint64 m_reads = 0;
    qint64 m_cancelAtRead = 0;
};
