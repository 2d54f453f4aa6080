// Counts user-perceived characters (extended grapheme clusters) and line breaks of UTF-16 text.
#pragma once

#include "statistics/CountingCancellation.h"

#include <QStringView>
#include <optional>

// Runs of BMP units whose cluster rules look at pairs alone (see GraphemeBreakClasses.h) are
// counted directly, ASCII and other simple stretches by vector scans. ICU's character iterator
// takes over around every other unit (emoji, ZWJ, regional indicators, viramas of scripts with
// conjuncts, surrogates), from the last boundary where no rule reads across before it to the
// first one after it.
class GraphemeCounter {
public:
    struct Counts {
        qint64 characters = 0;
        qint64 lineBreaks = 0; // CR, LF, and CR LF once
    };

    explicit GraphemeCounter(const CountingCancellation &cancellation);

    // Nothing when the token was found cancelled after one of the 1,024-character steps.
    std::optional<Counts> count(QStringView text);

private:
    bool countRun(const char16_t *text, qsizetype length);
    bool countWithIcu(const char16_t *text, qsizetype length);
    void add(qint64 characters, qint64 lineBreaks);

    const CountingCancellation &m_cancellation;
    Counts m_counts;
    bool m_cancelled = false;
};
