// Counts characters, words and lines of a text, or of a long text handed over in pieces.
#include "statistics/StatisticsCounter.h"

#include "statistics/CountingCancellation.h"
#include "statistics/GraphemeCounter.h"
#include "statistics/LineBreakCounter.h"
#include "statistics/LineBreakPieces.h"
#include "statistics/WordCounter.h"

#include <QThread>
#include <system_error>
#include <thread>
#include <vector>

// Turns each piece of a text into a tally and merges the tallies in text order into one running
// tally, from which result() derives the requested metrics. A piece is tallied by this counter
// itself, or cut up and tallied by one counter per part on several threads. Cancellation sticks:
// once an add sees it, later adds return false and result() gives nothing.
StatisticsCounter::StatisticsCounter(StatisticsMetrics metrics, const StatisticsCancellationToken *token)
    : m_metrics(metrics & allStatisticsMetrics), m_token(token) {}

bool StatisticsCounter::add(QStringView piece) {
    if (m_cancelled) return false;
    const auto counted = count(piece);
    if (!counted) {
        m_cancelled = true;
        return false;
    }
    return merge(*counted);
}

bool StatisticsCounter::add(const StatisticsCounter &piece) {
    Q_ASSERT(piece.m_metrics == m_metrics);
    if (m_cancelled || piece.m_cancelled) {
        m_cancelled = true;
        return false;
    }
    return merge(piece.m_tally);
}

std::optional<StatisticsCounter::Tally> StatisticsCounter::count(QStringView piece) const {
    const CountingCancellation cancellation(m_token);
    if (cancellation.isCancelled()) return std::nullopt;
    Tally tally;
    if (piece.isEmpty()) return tally;
    tally.length = piece.size();
    tally.first = piece.front().unicode();
    tally.last = piece.back().unicode();

    // The grapheme pass also yields the line breaks, so the separate line scan runs only when
    // characters are not wanted.
    if (m_metrics & StatisticsMetric::characters) {
        const auto counts = GraphemeCounter(cancellation).count(piece);
        if (!counts) return std::nullopt;
        tally.characters = counts->characters;
        tally.lineBreaks = counts->lineBreaks;
    } else if (m_metrics & StatisticsMetric::lines) {
        const auto breaks = countLineBreaks(piece, cancellation);
        if (!breaks) return std::nullopt;
        tally.lineBreaks = *breaks;
    }

    if (cancellation.isCancelled()) return std::nullopt;
    if (m_metrics & StatisticsMetric::words) {
        const auto words = WordCounter(cancellation).count(piece);
        if (!words) return std::nullopt;
        tally.words = *words;
    }
    return tally;
}

bool StatisticsCounter::merge(const Tally &piece) {
    if (CountingCancellation(m_token).isCancelled()) {
        m_cancelled = true;
        return false;
    }
    // An empty piece has 0 as its last unit; merging it would overwrite the real last unit and
    // trip the check below on the next piece.
    if (piece.length == 0) return true;
    // Cutting a CR LF apart would count it twice: "a\r" and "\nb" have one break each, the whole
    // text only one.
    Q_ASSERT_X(m_tally.length == 0 || m_tally.last == u'\n' || (m_tally.last == u'\r' && piece.first != u'\n'),
               "StatisticsCounter::add", "an earlier piece did not end with a line break");
    // A line break ends every grapheme and word, so characters and words add; lines are the line
    // breaks plus one, taken once at the end.
    m_tally.length += piece.length;
    m_tally.characters += piece.characters;
    m_tally.words += piece.words;
    m_tally.lineBreaks += piece.lineBreaks;
    m_tally.last = piece.last;
    return true;
}

std::optional<DocumentStatistics> StatisticsCounter::result() const {
    if (m_cancelled || CountingCancellation(m_token).isCancelled()) return std::nullopt;
    DocumentStatistics statistics;
    if (m_metrics & StatisticsMetric::characters) statistics.characters = m_tally.characters;
    if (m_metrics & StatisticsMetric::words) statistics.words = m_tally.words;
    // "a\nb" has one break and so 2 lines; "a\n" also gives 2.
    if (m_metrics & StatisticsMetric::lines) statistics.lines = m_tally.length > 0 ? 1 + m_tally.lineBreaks : 0;
    return statistics;
}

bool StatisticsCounter::addInParallel(QStringView piece, const StatisticsParallelism &parallelism) {
    const int wanted = parallelism.pieces > 0 ? parallelism.pieces : QThread::idealThreadCount();
    const QList<QStringView> pieces = piece.size() >= parallelism.minimumLength && wanted > 1
                                          ? splitAtLineBreaks(piece, wanted)
                                          : QList<QStringView>();
    if (pieces.size() < 2) return add(piece);

    // One counter per part, so threads write to separate elements and share no tally. The vector
    // has its full size before any thread starts, so the elements never move.
    std::vector<StatisticsCounter> counted(size_t(pieces.size()), StatisticsCounter(m_metrics, m_token));
    {
        // The first piece is counted here; the others on threads of their own, joined on leaving.
        // Pieces no thread could be started for are counted here too.
        std::vector<std::jthread> threads;
        threads.reserve(counted.size());
        std::vector<size_t> here{0};
        for (size_t i = 1; i < counted.size(); ++i) {
            try {
                threads.emplace_back([&counted, &pieces, i] { counted[i].add(pieces[qsizetype(i)]); });
            } catch (const std::system_error &) {
                // The part is kept for this thread, so a failed thread start costs speed but loses
                // no text.
                here.push_back(i);
            }
        }
        // The return value can be dropped: a cancelled part remembers it, and merging that part
        // below reports it.
        for (size_t i : here) counted[i].add(pieces[qsizetype(i)]);
    }
    // The threads are joined by now, so each part is complete. Index order is text order, which
    // the line break check in merge() relies on.
    for (const StatisticsCounter &part : counted) {
        if (!add(part)) return false;
    }
    return true;
}

std::optional<DocumentStatistics> countStatistics(QStringView text, StatisticsMetrics metrics,
                                                  const StatisticsCancellationToken *token,
                                                  const StatisticsParallelism &parallelism) {
    StatisticsCounter counter(metrics, token);
    // A false return has already marked the counter cancelled, so result() gives nothing.
    counter.addInParallel(text, parallelism);
    return counter.result();
}
