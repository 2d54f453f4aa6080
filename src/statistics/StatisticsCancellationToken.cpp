// Lets the main thread abandon a statistics count that runs on the background queue.
#include "statistics/StatisticsCancellationToken.h"

void StatisticsCancellationToken::cancel() {
    std::lock_guard guard(m_lock);
    m_cancelled = true;
}

bool StatisticsCancellationToken::isCancelled() const {
    std::lock_guard guard(m_lock);
    ++m_reads;
    if (m_reads == m_cancelAtRead) m_cancelled = true;
    return m_cancelled;
}

qint64 StatisticsCancellationToken::reads() const {
    std::lock_guard guard(m_lock);
    return m_reads;
}

void StatisticsCancellationToken::cancelAtRead(qint64 read) {
    std::lock_guard guard(m_lock);
    m_cancelAtRead = read;
}
