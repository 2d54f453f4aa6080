// Counts characters, words and lines of a text, or of a long text handed over in pieces.
#pragma once

#include "preferences/StatisticsMetrics.h"
#include "editor/DocumentStatistics.h"

#include <QStringView>
#include <optional>

class StatisticsCancellationToken;

// Characters are extended grapheme clusters (CR LF is one); words are the segments of ICU's word
// iterator whose rule status is not "none"; lines are 1 + the line breaks (CR, LF, CR LF once) of
// a non-empty text and 0 for the empty one. Only the requested metrics are counted.
class StatisticsCounter {
public:
    // `token` may be null; otherwise it must outlive the counter.
    StatisticsCounter(StatisticsMetrics metrics, const StatisticsCancellationToken *token);

    // Counts the next piece of the text. Every piece but the last must end with a line feed, after
    // which no grapheme or word rule reads on, so the sum over the pieces is the count of the whole.
    // Returns false once the count is cancelled.
    bool add(QStringView piece);
    // The counts of everything added, exactly the requested metrics present; nothing when cancelled.
    std::optional<DocumentStatistics> result() const;

private:
    StatisticsMetrics m_metrics;
    const StatisticsCancellationToken *m_token;
    qint64 m_length = 0;
    qint64 m_characters = 0;
    qint64 m_words = 0;
    qint64 m_lineBreaks = 0;
    bool m_cancelled = false;
    bool m_endsWithLineFeed = true;
};

// Counts one text; nothing when `token` is cancelled at one of the checks (1,024 characters,
// 4,096 bytes of the line scan, 256 words, and between the steps).
std::optional<DocumentStatistics> countStatistics(QStringView text, StatisticsMetrics metrics,
                                                  const StatisticsCancellationToken *token = nullptr);
