// Counts characters, words and lines of a text, or of a long text handed over in pieces.
#pragma once

#include "statistics/StatisticsMetrics.h"
#include "statistics/DocumentStatistics.h"
#include "statistics/StatisticsParallelism.h"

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

    // Counts the next piece of the text. Every piece but the last must end with a line break that
    // the next piece does not continue (an LF, or a CR when the next piece starts with no LF): no
    // grapheme or word rule reads across it, so the sum over the pieces is the count of the whole.
    // Returns false once the count is cancelled.
    bool add(QStringView piece);
    // As add(), but a piece of at least `parallelism.minimumLength` code units is cut after line
    // breaks and its parts are counted on as many threads, all joined before this returns; each
    // part reads the token.
    bool addInParallel(QStringView piece, const StatisticsParallelism &parallelism = {});
    // Adds the counts of the next piece, counted by another counter with the same metrics (on
    // another thread, say); the same rule for the piece's ends holds.
    bool add(const StatisticsCounter &piece);
    // The counts of everything added, exactly the requested metrics present; nothing when cancelled.
    std::optional<DocumentStatistics> result() const;

private:
    // What is known of the text counted so far; pieces merge by adding these.
    struct Tally {
        qint64 length = 0;
        qint64 characters = 0;
        qint64 words = 0;
        qint64 lineBreaks = 0;
        char16_t first = 0;
        char16_t last = 0;
    };

    std::optional<Tally> count(QStringView piece) const;
    bool merge(const Tally &piece);

    StatisticsMetrics m_metrics;
    const StatisticsCancellationToken *m_token;
    Tally m_tally;
    bool m_cancelled = false;
};

// Counts one text; nothing when `token` is cancelled at one of the checks (1,024 characters,
// 4,096 bytes of the line scan, 256 words, and between the steps). Long texts are counted on
// several threads (see StatisticsCounter::addInParallel).
std::optional<DocumentStatistics> countStatistics(QStringView text, StatisticsMetrics metrics,
                                                  const StatisticsCancellationToken *token = nullptr,
                                                  const StatisticsParallelism &parallelism = {});
