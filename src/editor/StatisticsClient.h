// What the statistics scheduler needs of an editor whose text it counts.
#pragma once

#include "statistics/StatisticsMetrics.h"
#include "statistics/DocumentStatistics.h"
#include "platform/text/core/TextSnapshot.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class StatisticsCancellationToken;

using StatisticsCalculator = std::function<std::optional<DocumentStatistics>(
    QStringView text, StatisticsMetrics metrics, const StatisticsCancellationToken *token)>;

class StatisticsClient {
public:
    StatisticsClient() : m_liveness(std::make_shared<StatisticsClient *>(this)) {}
    virtual ~StatisticsClient() { *m_liveness = nullptr; }
    StatisticsClient(const StatisticsClient &) = delete;
    StatisticsClient &operator=(const StatisticsClient &) = delete;

    virtual qint64 statisticsRevision() const = 0;
    virtual bool statisticsAreVisible() const = 0;
    // The shown metrics without those already counted for the current target.
    virtual StatisticsMetrics missingStatisticsMetrics() const = 0;
    // Immutable copies that the background count may read while the text changes.
    virtual QList<TextSnapshot> takeStatisticsSnapshot(StatisticsMetrics metrics) = 0;
    virtual StatisticsCalculator statisticsCalculator() const = 0;
    virtual void setStatisticsActiveToken(std::shared_ptr<StatisticsCancellationToken> token) = 0;
    virtual void applyStatisticsResult(const DocumentStatistics &result, qint64 revision,
                                       StatisticsMetrics metrics) = 0;

    // Empty once the client is destroyed: the scheduler's weak reference.
    std::weak_ptr<StatisticsClient *> weakReference() const { return m_liveness; }

private:
    std::shared_ptr<StatisticsClient *> m_liveness;
};
