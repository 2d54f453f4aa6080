// StatisticsScheduler: ordering, de-duplication, cancellation and stale requests.
#include "statistics/StatisticsCancellationToken.h"
#include "editor/StatisticsScheduler.h"
#include "statistics/StatisticsCounter.h"

#include "support/TestSupport.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// Lets a test hold counts on the worker until it opens the gate.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    // Starts open, so counts run straight through unless a test closes the gate first.
    bool open = true;
    // Atomic because the worker raises it while the test thread polls it without the mutex.
    std::atomic<int> started{0};
    void close() {
        std::lock_guard lock(mutex);
        open = false;
    }
    void release() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        // Notified after the lock is given up, so a woken worker does not at once block on the
        // mutex.
        opened.notify_all();
    }
    void pass() {
        // Raised before waiting, so a test that sees started > 0 knows a count has begun even
        // though the gate holds it.
        ++started;
        std::unique_lock lock(mutex);
        // The predicate covers spurious wakeups and a gate that was opened before the worker got
        // here.
        opened.wait(lock, [this] { return open; });
    }
};

// A client whose answers a test sets through public fields, and which records what the scheduler
// does to it. Editors in one test share the log, so it shows the order in which they were served.
// Log and gate are held by reference and must outlive the editor.
class FakeEditor final : public StatisticsClient {
public:
    FakeEditor(QString name, std::vector<QString> &log, Gate &gate)
        : m_name(std::move(name)), m_log(log), m_gate(gate) {}

    qint64 revision = 1;
    bool visible = true;
    StatisticsMetrics missing = allStatisticsMetrics;
    std::vector<DocumentStatistics> applied;
    int snapshots = 0;
    std::shared_ptr<StatisticsCancellationToken> activeToken;

    qint64 statisticsRevision() const override { return revision; }
    bool statisticsAreVisible() const override { return visible; }
    StatisticsMetrics missingStatisticsMetrics() const override { return missing; }
    // Logs the moment the scheduler serves this client, and returns two texts of 10 and 1
    // characters so that summing shows in the result.
    QList<TextSnapshot> takeStatisticsSnapshot(StatisticsMetrics) override {
        ++snapshots;
        m_log.push_back(m_name);
        return {TextSnapshot(QStringLiteral("two words\n")), TextSnapshot(QStringLiteral("x"))};
    }
    StatisticsCalculator statisticsCalculator() const override {
        // The lambda captures the gate and not the editor, so a count still on the worker stays
        // valid after the editor is destroyed.
        Gate *gate = &m_gate;
        return [gate](QStringView text, StatisticsMetrics metrics, const StatisticsCancellationToken *token) {
            gate->pass();
            // Looked at after the gate, so a count cancelled while it was held gives no result.
            if (token && token->isCancelled()) return std::optional<DocumentStatistics>();
            // Only requested metrics are filled in. Words and lines are a fixed 1 per text, so the
            // totals count the texts.
            DocumentStatistics s;
            if (metrics & StatisticsMetric::characters) s.characters = text.size();
            if (metrics & StatisticsMetric::words) s.words = 1;
            if (metrics & StatisticsMetric::lines) s.lines = 1;
            return std::optional<DocumentStatistics>(s);
        };
    }
    void setStatisticsActiveToken(std::shared_ptr<StatisticsCancellationToken> token) override {
        activeToken = std::move(token);
    }
    void applyStatisticsResult(const DocumentStatistics &result, qint64 forRevision, StatisticsMetrics) override {
        // An answer for an older revision is ignored, so applied holds only results that were
        // current on arrival.
        if (forRevision == revision) applied.push_back(result);
    }

private:
    QString m_name;
    std::vector<QString> &m_log;
    Gate &m_gate;
};

// Both conditions are needed: a request waiting for its deadline is pending but not counting, and
// a running one is counting but no longer pending.
bool settle(StatisticsScheduler &scheduler) {
    return testsupport::runUntil([&] { return !scheduler.isCounting() && scheduler.pendingCount() == 0; });
}

} // namespace

TEST(StatisticsScheduler, EqualDeadlinesAreServedInArrivalOrderAndEarlierDeadlinesFirst) {
    StatisticsScheduler scheduler;
    std::vector<QString> log;
    Gate gate;
    FakeEditor a(QStringLiteral("a"), log, gate), b(QStringLiteral("b"), log, gate), c(QStringLiteral("c"), log, gate);
    // The deadlines lie a little ahead, so all three requests are queued before the first is due.
    // c comes last but is due 0.01 earlier, and b comes before a, so the expected order is c, b, a
    // and not alphabetical.
    const double t = StatisticsScheduler::now() + 0.05;
    scheduler.schedule(b, 1, allStatisticsMetrics, t);
    scheduler.schedule(a, 1, allStatisticsMetrics, t);
    scheduler.schedule(c, 1, allStatisticsMetrics, t - 0.01);
    ASSERT_TRUE(settle(scheduler));
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
    ASSERT_EQ(a.applied.size(), 1u);
    // Two texts are summed: "two words\n" + "x".
    EXPECT_EQ(a.applied[0].characters, 11);
    EXPECT_EQ(a.applied[0].lines, 2);
    // The token is handed back as null once the count is over.
    EXPECT_EQ(a.activeToken, nullptr);
}

TEST(StatisticsScheduler, TheSameRequestDoesNotRestartARunningCountButANewRevisionCancelsIt) {
    StatisticsScheduler scheduler;
    std::vector<QString> log;
    Gate gate;
    FakeEditor editor(QStringLiteral("e"), log, gate);
    // Closed before scheduling, or the count could finish before the repeated request arrives.
    gate.close();
    scheduler.schedule(editor, 1, allStatisticsMetrics, 0);
    ASSERT_TRUE(testsupport::runUntil([&] { return gate.started > 0; }));
    // Same revision and metrics as the running count, so it must neither queue nor take a second
    // snapshot.
    scheduler.schedule(editor, 1, allStatisticsMetrics, 0);
    testsupport::spinEventLoop();
    EXPECT_EQ(editor.snapshots, 1);
    EXPECT_EQ(scheduler.pendingCount(), 0u);

    // Typing: a new revision while the count runs.
    std::shared_ptr<StatisticsCancellationToken> running = editor.activeToken;
    // Raised before scheduling, so the new request matches the editor when its turn comes, and a
    // late answer for revision 1 would not be applied.
    editor.revision = 2;
    scheduler.schedule(editor, 2, allStatisticsMetrics, 0);
    // Checked before the event loop runs again: schedule itself cancels the outdated count.
    EXPECT_TRUE(running->isCancelled());
    testsupport::spinEventLoop();
    EXPECT_EQ(editor.snapshots, 1) << "the new revision waits for the running job";
    // The held count now passes the gate, sees its cancelled token and ends, which lets revision 2
    // start.
    gate.release();
    ASSERT_TRUE(settle(scheduler));
    EXPECT_EQ(editor.snapshots, 2);
    ASSERT_EQ(editor.applied.size(), 1u) << "only the fresh revision's answer is applied";
}

TEST(StatisticsScheduler, HiddenOrStaleRequestsAreDroppedAndAskedAgainLater) {
    StatisticsScheduler scheduler;
    std::vector<QString> log;
    Gate gate;
    FakeEditor editor(QStringLiteral("e"), log, gate);
    scheduler.schedule(editor, 1, allStatisticsMetrics, StatisticsScheduler::now() + 0.1);
    testsupport::spinEventLoop();
    // The request is not due yet, so a wakeup is what will bring the scheduler back to it.
    EXPECT_TRUE(scheduler.hasWakeup());
    // Visibility must be read again at the deadline; going by its value at scheduling time would
    // take a snapshot.
    editor.visible = false; // minimised before its deadline
    ASSERT_TRUE(settle(scheduler));
    EXPECT_EQ(editor.snapshots, 0);

    editor.visible = true;
    scheduler.schedule(editor, 1, allStatisticsMetrics, 0);
    ASSERT_TRUE(settle(scheduler));
    EXPECT_EQ(editor.applied.size(), 1u);

    // Metrics no longer missing, or an older revision: dropped.
    editor.missing = StatisticsMetric::words;
    scheduler.schedule(editor, 1, allStatisticsMetrics, 0);
    // Both revisions change before the event loop runs, so when the requests come up they ask for
    // 1 and 4 while the editors are at 5. The one snapshot counted below is from the earlier
    // request.
    editor.revision = 5;
    FakeEditor other(QStringLiteral("o"), log, gate);
    scheduler.schedule(other, 4, allStatisticsMetrics, 0);
    other.revision = 5;
    ASSERT_TRUE(settle(scheduler));
    EXPECT_EQ(editor.snapshots, 1);
    EXPECT_EQ(other.snapshots, 0);
}

TEST(StatisticsScheduler, AClientDestroyedWhileCountingLeavesNothingBehind) {
    StatisticsScheduler scheduler;
    std::vector<QString> log;
    Gate gate;
    auto editor = std::make_unique<FakeEditor>(QStringLiteral("e"), log, gate);
    gate.close();
    scheduler.schedule(*editor, 1, allStatisticsMetrics, 0);
    // Waits until the worker is inside the calculator, so the editor goes away in the middle of a
    // count.
    ASSERT_TRUE(testsupport::runUntil([&] { return gate.started > 0; }));
    // Must come before the reset, since the scheduler was given the editor by reference.
    scheduler.cancel(*editor);
    editor.reset();
    // Without this the worker would stay in the gate and settle could not succeed.
    gate.release();
    EXPECT_TRUE(settle(scheduler));
    EXPECT_FALSE(scheduler.hasWakeup());
}

TEST(StatisticsScheduler, CountingSeveralTextsSumsEachMetricOrGivesNothing) {
    // Leaves words empty and ignores its token, so the checks below depend on how countTexts
    // itself treats both.
    const StatisticsCalculator calculator = [](QStringView text, StatisticsMetrics metrics,
                                               const StatisticsCancellationToken *) {
        DocumentStatistics s;
        if (metrics & StatisticsMetric::lines) s.lines = 1;
        if (metrics & StatisticsMetric::characters) s.characters = text.size();
        return std::optional<DocumentStatistics>(s);
    };
    PageBuffer scratch;
    const auto lines =
        StatisticsScheduler::countTexts({TextSnapshot(QStringLiteral("a")), TextSnapshot(QStringLiteral("b"))},
                                        StatisticsMetric::lines, calculator, nullptr, scratch);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(lines->lines, 2) << "two selected words on one line show 2 lines";
    // Characters were not requested, so they stay empty instead of becoming 0.
    EXPECT_FALSE(lines->characters.has_value());
    // The calculator does not provide words: the result lacks a requested metric.
    EXPECT_FALSE(StatisticsScheduler::countTexts({TextSnapshot(QStringLiteral("a"))}, allStatisticsMetrics, calculator,
                                                 nullptr, scratch));
    StatisticsCancellationToken cancelled;
    // Cancelled before the call. As the calculator never looks at the token, countTexts has to
    // notice it.
    cancelled.cancel();
    EXPECT_FALSE(StatisticsScheduler::countTexts({TextSnapshot(QStringLiteral("a"))}, StatisticsMetric::lines,
                                                 calculator, &cancelled, scratch));
}

TEST(StatisticsScheduler, TextsInPiecesAreJoinedBeforeCounting) {
    // Keeps the text of each calculator call, to show that a text in pieces arrives as one string.
    QStringList seen;
    const StatisticsCalculator calculator = [&seen](QStringView text, StatisticsMetrics,
                                                    const StatisticsCancellationToken *) {
        seen.append(text.toString());
        DocumentStatistics s;
        s.characters = text.size();
        return std::optional<DocumentStatistics>(s);
    };
    const QString chunk = QStringLiteral("0123456789");
    // A long text, then a shorter one joined into the same memory, then a single piece.
    const TextSnapshot longer({{chunk, 2, 8}, {chunk, 0, 10}, {chunk, 0, 3}});
    // Joins to "890". Characters left over in scratch from the longer text must not show up here.
    const TextSnapshot shorter({{chunk, 8, 2}, {chunk, 0, 1}});
    const TextSnapshot single({{chunk, 4, 2}});
    PageBuffer scratch;
    const auto counted = StatisticsScheduler::countTexts({longer, shorter, single}, StatisticsMetric::characters,
                                                         calculator, nullptr, scratch);
    ASSERT_TRUE(counted.has_value());
    EXPECT_EQ(counted->characters, 21 + 3 + 2);
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("234567890123456789012"), QStringLiteral("890"), QStringLiteral("45")}));
}

TEST(StatisticsScheduler, TextsInPiecesCountedInWindowsMatchTheWholeText) {
    // Windows far smaller than the text, so that cuts fall everywhere: inside CR LF, after a CR
    // at a window's end, inside surrogate pairs and clusters, in lines longer than a window.
    static const char16_t alphabet[] = {u'a', u'b', u' ', u'\n', u'\r', u'.', 0x00E9, 0x0301, 0xD83D, 0xDE00, 0x4E2D};
    // A fixed seed, so a failing round comes back with the same text on the next run.
    QRandomGenerator random(11);
    const StatisticsCalculator calculator = [](QStringView text, StatisticsMetrics metrics,
                                               const StatisticsCancellationToken *token) {
        return countStatistics(text, metrics, token);
    };
    for (int round = 0; round < 60; ++round) {
        // Between 1 and 300 units, so the text is never empty.
        QString text(1 + random.bounded(300), Qt::Uninitialized);
        for (QChar &c : text) c = QChar(alphabet[random.bounded(int(std::size(alphabet)))]);
        std::vector<TextSnapshot::Piece> pieces;
        for (qsizetype from = 0; from < text.size();) {
            // Pieces are 1 to 40 units long and the last is cut to fit, so the loop always
            // advances and together they cover the text exactly.
            const qsizetype length = std::min<qsizetype>(1 + random.bounded(40), text.size() - from);
            pieces.push_back({text, from, length});
            from += length;
        }
        const TextSnapshot snapshot(std::move(pieces));
        // The reference result, counted on the unbroken string by the same function the calculator
        // uses.
        const std::optional<DocumentStatistics> whole = countStatistics(text, allStatisticsMetrics);
        // Window 1 cuts after each unit, while 1000 is longer than any text here.
        for (const qsizetype window : {1, 2, 3, 7, 64, 1000}) {
            PageBuffer scratch;
            EXPECT_EQ(StatisticsScheduler::countTexts({snapshot}, allStatisticsMetrics, calculator, nullptr, scratch,
                                                      window),
                      whole)
                << "round " << round << " window " << window;
        }
    }
}
