// Serves every editor's statistics requests: one count at a time, on a background queue.
#pragma once

#include "editor/StatisticsClient.h"
#include "platform/memory/PageBuffer.h"

#include <QObject>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>

class SerialQueue;

class StatisticsScheduler final : public QObject {
    Q_OBJECT
public:
    StatisticsScheduler();
    ~StatisticsScheduler() override;

    static StatisticsScheduler &shared();
    // Seconds of a monotonic clock: the time base of deadlines.
    static double now();

    // Adds or replaces the client's request; a count already running for exactly this stays.
    void schedule(StatisticsClient &client, qint64 revision, StatisticsMetrics metrics, double deadline);
    // Withdraws the client's request and stops its running count.
    void cancel(StatisticsClient &client);
    // Picks and starts the next count, or arms the wake-up timer for the earliest deadline.
    void advance();

    // Counts several texts (a selection) as one: each metric is the sum over the texts. A text
    // in several pieces is copied into scratch a window at a time, each window counted up to its
    // last line break (no grapheme or word reads across one), so the counts are exact and a long
    // text is never held a second time.
    static std::optional<DocumentStatistics> countTexts(const QList<TextSnapshot> &texts, StatisticsMetrics metrics,
                                                        const StatisticsCalculator &calculator,
                                                        const StatisticsCancellationToken *token, PageBuffer &scratch,
                                                        qsizetype windowLength = countWindowLength);
    // Code units of a window: long enough for the counter's parallel pieces.
    static constexpr qsizetype countWindowLength = qsizetype(8) << 20;
    // How long the worker keeps its join memory once nothing is left to count.
    static constexpr int scratchReleaseDelayMs = 5000;

    bool isCounting() const { return m_active.has_value(); }
    std::size_t pendingCount() const { return m_pending.size(); }
    bool hasWakeup() const { return m_wakeupDeadline.has_value(); }

private:
    struct Request {
        std::weak_ptr<StatisticsClient *> client;
        qint64 revision = 0;
        double deadline = 0;
        StatisticsMetrics metrics;
        qint64 order = 0;
    };
    struct Active {
        Request request;
        std::shared_ptr<StatisticsCancellationToken> token;
        const StatisticsClient *client;
    };

    void queueAdvance();
    bool isWanted(const Request &request) const;
    void complete(const Request &request, std::optional<DocumentStatistics> result,
                  const std::shared_ptr<StatisticsCancellationToken> &token);

    std::unique_ptr<SerialQueue> m_worker;
    std::map<const StatisticsClient *, Request> m_pending;
    std::optional<Active> m_active;
    QTimer m_wakeup;
    // Join memory of the worker, touched only by jobs on it; kept across a burst of counts and
    // let go when the scheduler has been idle for a while.
    std::shared_ptr<PageBuffer> m_scratch = std::make_shared<PageBuffer>();
    QTimer m_scratchRelease;
    std::optional<double> m_wakeupDeadline;
    bool m_advanceQueued = false;
    qint64 m_nextOrder = 0;
    std::shared_ptr<StatisticsScheduler *> m_liveness;
};
