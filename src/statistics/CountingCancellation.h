// Reads a statistics cancellation token at the steps the counting loops reach.
#pragma once

#include "statistics/StatisticsCancellationToken.h"

#include <QtGlobal>

class CountingCancellation {
public:
    explicit CountingCancellation(const StatisticsCancellationToken *token) : m_token(token) {}

    // True when a token is present and cancelled (read under its lock).
    bool isCancelled() const { return m_token && m_token->isCancelled(); }
    // Reads the token once when a running count passed a multiple of `step`; loops that advance
    // in batches call this after each batch instead of after every item.
    bool isCancelledAfter(qint64 before, qint64 after, qint64 step) const {
        return m_token && before / step != after / step && m_token->isCancelled();
    }

private:
    const StatisticsCancellationToken *m_token;
};
