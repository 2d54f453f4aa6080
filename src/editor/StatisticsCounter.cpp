// Counts characters, words and lines of a text, or of a long text handed over in pieces.
#include "editor/StatisticsCounter.h"

#include "editor/CountingCancellation.h"
#include "editor/GraphemeCounter.h"
#include "editor/LineBreakCounter.h"
#include "editor/WordCounter.h"

// Adds up the requested counts piece by piece and turns the totals into statistics at the end.
// Cancellation is sticky: once a step stops, m_cancelled makes later add() calls fail and result()
// return nothing, so a partial total is not handed out.
StatisticsCounter::StatisticsCounter(StatisticsMetrics metrics, const StatisticsCancellationToken *token)
    : m_metrics(metrics & allStatisticsMetrics), m_token(token)
{
}

bool StatisticsCounter::add(QStringView piece)
{
    Q_ASSERT_X(m_endsWithLineFeed, "StatisticsCounter::add", "an earlier piece did not end with a line feed");
    const CountingCancellation cancellation(m_token);
    if (m_cancelled || cancellation.isCancelled()) {
        m_cancelled = true;
        return false;
    }
    // Leaves before back(), which needs a non-empty view, and keeps the line feed state of the
    // piece before.
    if (piece.isEmpty())
        return true;
    m_length += piece.size();
    m_endsWithLineFeed = piece.back() == u'\n';

    // The grapheme pass finds the line breaks too, so the separate line scan runs only when
    // characters are not requested; running both would count each break twice.
    if (m_metrics & StatisticsMetric::characters) {
        const auto counts = GraphemeCounter(cancellation).count(piece);
        if (!counts) {
            m_cancelled = true;
            return false;
        }
        m_characters += counts->characters;
        m_lineBreaks += counts->lineBreaks;
    } else if (m_metrics & StatisticsMetric::lines) {
        const auto breaks = countLineBreaks(piece, cancellation);
        if (!breaks) {
            m_cancelled = true;
            return false;
        }
        m_lineBreaks += *breaks;
    }

    if (cancellation.isCancelled()) {
        m_cancelled = true;
        return false;
    }
    if (m_metrics & StatisticsMetric::words) {
        const auto words = WordCounter(cancellation).count(piece);
        if (!words) {
            m_cancelled = true;
            return false;
        }
        m_words += *words;
    }
    return true;
}

std::optional<DocumentStatistics> StatisticsCounter::result() const
{
    // Asks the token again, since it may have been cancelled after the last piece was counted.
    if (m_cancelled || CountingCancellation(m_token).isCancelled())
        return std::nullopt;
    DocumentStatistics statistics;
    if (m_metrics & StatisticsMetric::characters)
        statistics.characters = m_characters;
    if (m_metrics & StatisticsMetric::words)
        statistics.words = m_words;
    // "ab\ncd" has one break and gives 2 lines, as does "ab\n", whose empty last line counts.
    if (m_metrics & StatisticsMetric::lines)
        statistics.lines = m_length > 0 ? 1 + m_lineBreaks : 0;
    return statistics;
}

std::optional<DocumentStatistics> countStatistics(QStringView text, StatisticsMetrics metrics,
                                                  const StatisticsCancellationToken *token)
{
    StatisticsCounter counter(metrics, token);
    // The returned flag can be ignored because result() reports a cancelled count as nothing.
    counter.add(text);
    return counter.result();
}
