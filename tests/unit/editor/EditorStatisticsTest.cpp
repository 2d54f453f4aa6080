// EditorStatistics: targets, kept counts, large-note line tracking and visibility.
#include "editor/EditorStatistics.h"

#include "document/NoteTextStorage.h"
#include "statistics/StatisticsCounter.h"
#include "editor/StatisticsScheduler.h"
#include "platform/core/UserDefaults.h"
#include "preferences/DocumentStatisticsPreferences.h"

#include "support/TestSupport.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

struct Shown {
    DocumentStatistics counts;
    bool selection = false;
    int times = 0;
};

class EditorStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        preferences.setMetrics(StatisticsMetric::words | StatisticsMetric::characters | StatisticsMetric::lines);
        // The callbacks read the fixture's fields when called, so a test changes selection or
        // showing and then calls settle() to have it picked up.
        statistics.selectedRanges = [this] { return selection; };
        statistics.viewIsLoaded = [] { return true; };
        statistics.windowIsShowing = [this] { return showing; };
        statistics.display = [this](const DocumentStatistics &counts, bool isSelection) {
            shown.counts = counts;
            shown.selection = isSelection;
            ++shown.times;
        };
        statistics.setActive(true);
    }

    void setText(const QString &text) {
        storage.replaceCharacters(TextRange{0, storage.length()}, text);
        settle();
    }
    void settle() {
        statistics.requestStatistics();
        // Waits for both the running count and any queued ones. On failure ASSERT_TRUE returns
        // from settle() alone, so the calling test carries on with the failure recorded.
        ASSERT_TRUE(testsupport::runUntil([&] { return !scheduler.isCounting() && scheduler.pendingCount() == 0; }));
    }
    // The reference answer: a full count of the whole text in all metrics, made directly and apart
    // from the scheduler.
    DocumentStatistics exact() const { return *countStatistics(storage.string(), allStatisticsMetrics); }

    UserDefaults defaults;
    DocumentStatisticsPreferences preferences{defaults};
    NoteTextStorage storage;
    StatisticsScheduler scheduler;
    // Built from storage, preferences and scheduler, so they must be declared before it; being
    // destroyed first, it never outlives them.
    EditorStatistics statistics{storage, preferences, scheduler};
    QList<TextRange> selection;
    bool showing = true;
    Shown shown;
};

QString largeText(qsizetype lines) {
    QString text;
    for (qsizetype i = 0; i < lines; ++i) text += QStringLiteral("line %1 with some words\r\n").arg(i);
    return text;
}

} // namespace

TEST_F(EditorStatisticsTest, SmallNotesAreCountedAndOldCountsStayUntilNewOnesArrive) {
    setText(QStringLiteral("two words"));
    EXPECT_EQ(shown.counts, (DocumentStatistics{9, 2, 1}));
    EXPECT_FALSE(shown.selection);

    storage.replaceCharacters(TextRange{9, 0}, QStringLiteral(" more"));
    EXPECT_EQ(shown.counts, (DocumentStatistics{9, 2, 1})) << "previous numbers stay on screen";
    // Without a request nothing new is shown, yet the stored result is already empty: display and
    // result are separate states.
    EXPECT_TRUE(statistics.statisticsResult().isNone());
    settle();
    EXPECT_EQ(shown.counts, (DocumentStatistics{14, 3, 1}));
}

TEST_F(EditorStatisticsTest, SelectionsAreCountedAsTheirMergedRanges) {
    setText(QStringLiteral("alpha beta gamma\nsecond line"));
    selection = {TextRange{11, 5}, TextRange{0, 5}, TextRange{2, 2}};
    settle();
    // {2, 2} lies inside {0, 5} and vanishes into it, and the rest is sorted by location, which
    // leaves "alpha" and "gamma": 10 characters and 2 words.
    EXPECT_EQ(statistics.statisticsSelection(), (QList<TextRange>{{0, 5}, {11, 5}}));
    EXPECT_TRUE(shown.selection);
    EXPECT_EQ(shown.counts, (DocumentStatistics{10, 2, 2})) << "two words on one line give 2 lines";

    selection = {TextRange{0, storage.length()}};
    settle();
    EXPECT_TRUE(shown.selection);
    EXPECT_EQ(shown.counts, exact()) << "the whole text selected shows the whole-text counts";

    selection = {TextRange{4, 0}};
    settle();
    EXPECT_FALSE(shown.selection);
    EXPECT_EQ(shown.counts, exact());
}

TEST_F(EditorStatisticsTest, ALargeNoteCarriesItsLineCountThroughSmallEdits) {
    setText(largeText(2000)); // ~56,000 code units
    ASSERT_GT(storage.length(), EditorStatistics::largeTextLimit);
    const qint64 lines = *exact().lines;
    EXPECT_EQ(shown.counts.lines, lines);

    storage.replaceCharacters(TextRange{10, 0}, QStringLiteral("\n"));
    EXPECT_EQ(shown.counts.lines, lines + 1) << "exact at once, before any background count";
    EXPECT_EQ(statistics.statisticsResult().lines, lines + 1);
    // Lines are carried across the edit, so only words and characters still wait for a background
    // count.
    EXPECT_EQ(statistics.missingStatisticsMetrics(), StatisticsMetric::words | StatisticsMetric::characters);
    settle();

    // An LF right after an existing CR joins it: no new line; removing it again changes nothing.
    const qsizetype cr = storage.string().indexOf(QLatin1Char('\r'));
    storage.replaceCharacters(TextRange{cr + 1, 1}, QString()); // remove the LF of a CR LF
    settle();
    const qint64 afterSplit = *statistics.statisticsResult().lines;
    storage.replaceCharacters(TextRange{cr + 1, 0}, QStringLiteral("\n"));
    // Read before settle(), so this is the tracked value: CR plus the returned LF is one break
    // again.
    EXPECT_EQ(statistics.statisticsResult().lines, afterSplit);
    settle();
    EXPECT_EQ(statistics.statisticsResult(), exact());
}

TEST_F(EditorStatisticsTest, EditsOverTheBudgetRecountLinesInTheBackground) {
    setText(largeText(2000));
    // 9000 inserted units exceed what is tracked in place, so the line count is dropped rather
    // than carried, and lines joins the missing metrics.
    storage.replaceCharacters(TextRange{0, 0}, QString(9000, QLatin1Char('\n')));
    EXPECT_FALSE(statistics.statisticsResult().lines.has_value());
    EXPECT_TRUE(statistics.missingStatisticsMetrics() & StatisticsMetric::lines);
    settle();
    EXPECT_EQ(statistics.statisticsResult(), exact());
}

TEST_F(EditorStatisticsTest, TrackedLinesAlwaysEqualACountOnRandomEdits) {
    preferences.setMetrics(StatisticsMetric::lines); // keeps each background recount cheap
    setText(largeText(1500));
    QRandomGenerator random(20261216);
    const QString pieces[] = {
        QStringLiteral("\r"),   QStringLiteral("\n"),   QStringLiteral("\r\n"), QStringLiteral("x"),
        QStringLiteral("a\rb"), QStringLiteral("\n\r"), QStringLiteral("😀"),    QString()};
    for (int step = 0; step < 300; ++step) {
        const qsizetype length = storage.length();
        // The bound is exclusive, so length + 1 lets an edit fall at the very end; up to three
        // units are removed, cut to what is left there.
        const qsizetype location = random.bounded(static_cast<int>(length + 1));
        const qsizetype removed = std::min<qsizetype>(random.bounded(4), length - location);
        // One editing pass may hold two replacements, the second at the start in about a third of
        // the steps, so tracking must account for both before a count is read.
        storage.beginEditing();
        storage.replaceCharacters(TextRange{location, removed}, pieces[random.bounded(8)]);
        if (random.bounded(3) == 0) storage.replaceCharacters(TextRange{0, 0}, pieces[random.bounded(8)]);
        storage.endEditing();
        // The count may be dropped, but when one is present it must be exact.
        if (statistics.statisticsResult().lines) {
            ASSERT_EQ(*statistics.statisticsResult().lines, *exact().lines) << "step " << step;
        }
        // Recounts a dropped value, so the next step starts from a known count again.
        settle();
    }
}

TEST_F(EditorStatisticsTest, NothingIsCountedWhileHiddenAndMissingMetricsFollowWhenShown) {
    showing = false;
    setText(QStringLiteral("hidden words"));
    EXPECT_TRUE(statistics.statisticsResult().isNone());
    showing = true;
    settle();
    EXPECT_EQ(statistics.statisticsResult(), exact());

    preferences.setMetrics(StatisticsMetric::words);
    storage.replaceCharacters(TextRange{0, 0}, QStringLiteral("more "));
    settle();
    // Only words are asked for: "more hidden words" gives 3, and the other metrics are absent
    // rather than zero.
    EXPECT_EQ(shown.counts, (DocumentStatistics{std::nullopt, 3, std::nullopt})) << "only the shown metric";

    // Deactivating forgets both the last displayed counts and the selection.
    statistics.setActive(false);
    EXPECT_TRUE(statistics.lastDisplayedCounts().isNone());
    EXPECT_TRUE(statistics.statisticsSelection().isEmpty());
}
