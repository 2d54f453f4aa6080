// StatisticsScheduler: request bookkeeping on the main thread, counting on the worker queue.
#include "editor/StatisticsScheduler.h"

#include "statistics/StatisticsCancellationToken.h"
#include "editor/WindowedCounting.h"
#include "platform/core/MainQueue.h"
#include "platform/core/SerialQueue.h"

#include <chrono>
#include <cmath>

// Runs one count at a time for many clients. A request waits in m_pending, one per client, until
// advance() drops the stale ones, picks the earliest deadline and either arms a timer or sends a
// snapshot to the worker. The result returns through the main queue to complete(), which delivers
// it and calls advance() for the next. The bookkeeping has no lock and must stay on the main
// thread; jobs reach the scheduler and clients again through weak references.
StatisticsScheduler::StatisticsScheduler()
    : m_worker(std::make_unique<SerialQueue>(QStringLiteral("com.quillet.document-statistics"),
                                             SerialQueue::Priority::Utility)),
      m_liveness(std::make_shared<StatisticsScheduler *>(this)) {
    m_wakeup.setSingleShot(true);
    m_wakeup.setTimerType(Qt::PreciseTimer);
    connect(&m_wakeup, &QTimer::timeout, this, [this] {
        m_wakeupDeadline.reset();
        advance();
    });
    m_scratchRelease.setSingleShot(true);
    m_scratchRelease.setInterval(scratchReleaseDelayMs);
    connect(&m_scratchRelease, &QTimer::timeout, this, [this] {
        // A request may have arrived after the timer started, with its advance() still queued; the
        // memory is then kept for that count.
        if (m_active || !m_pending.empty()) return;
        m_worker->async([scratch = m_scratch] { scratch->release(); });
    });
}

StatisticsScheduler::~StatisticsScheduler() {
    *m_liveness = nullptr;
    // Cancelled before the worker is reset, so that a long count can stop early instead of
    // prolonging the wait.
    if (m_active) m_active->token->cancel();
    m_worker.reset(); // waits for the running job; its completion finds no scheduler
}

StatisticsScheduler &StatisticsScheduler::shared() {
    static StatisticsScheduler *scheduler = new StatisticsScheduler; // lives until the process ends
    return *scheduler;
}

double StatisticsScheduler::now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void StatisticsScheduler::schedule(StatisticsClient &client, qint64 revision, StatisticsMetrics metrics,
                                   double deadline) {
    if (m_active && m_active->client == &client) {
        if (m_active->request.revision == revision && m_active->request.metrics == metrics &&
            !m_active->token->isCancelled())
            return;
        // The outdated count still holds the slot until its completion arrives; the new request
        // waits in m_pending until then.
        m_active->token->cancel();
    }
    auto it = m_pending.find(&client);
    // A repeated request keeps its first deadline and its place in the order, even if this call
    // brings another deadline.
    if (it != m_pending.end() && it->second.revision == revision && it->second.metrics == metrics) return;
    m_pending[&client] = Request{client.weakReference(), revision, deadline, metrics, ++m_nextOrder};
    queueAdvance();
}

void StatisticsScheduler::cancel(StatisticsClient &client) {
    const bool removed = m_pending.erase(&client) > 0;
    // m_active is not reset here: the job may still be running, and freeing the slot would let a
    // second count start.
    if (m_active && m_active->client == &client) m_active->token->cancel();
    if (removed) queueAdvance();
}

void StatisticsScheduler::queueAdvance() {
    // Several requests in one turn share a single advance(), which then sees them all.
    if (m_advanceQueued) return;
    m_advanceQueued = true;
    std::weak_ptr<StatisticsScheduler *> self = m_liveness;
    MainQueue::async([self] {
        auto scheduler = self.lock();
        if (!scheduler || !*scheduler) return;
        (*scheduler)->m_advanceQueued = false;
        (*scheduler)->advance();
    });
}

bool StatisticsScheduler::isWanted(const Request &request) const {
    auto client = request.client.lock();
    if (!client || !*client) return false;
    StatisticsClient &editor = **client;
    // The metrics must match exactly: a request for words and lines is dropped once only words are
    // missing.
    return editor.statisticsAreVisible() && request.revision == editor.statisticsRevision() &&
           request.metrics == editor.missingStatisticsMetrics();
}

void StatisticsScheduler::advance() {
    // Nothing is lost by returning, since complete() calls advance() again.
    if (m_active) return;
    for (auto it = m_pending.begin(); it != m_pending.end();)
        it = isWanted(it->second) ? std::next(it) : m_pending.erase(it);

    // The earliest deadline wins, and the lower order breaks a tie: of (5.0, order 2), (5.0, order
    // 1) and (6.0, order 0), the second is taken.
    auto best = m_pending.end();
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
        if (best == m_pending.end() || it->second.deadline < best->second.deadline ||
            (it->second.deadline == best->second.deadline && it->second.order < best->second.order))
            best = it;

    if (m_wakeupDeadline) {
        // A timer already running for this deadline is left alone; for another deadline it is
        // stopped and set anew below.
        if (best != m_pending.end() && best->second.deadline == *m_wakeupDeadline && m_wakeup.isActive()) return;
        m_wakeup.stop();
        m_wakeupDeadline.reset();
    }
    if (best == m_pending.end()) {
        m_scratchRelease.start();
        return;
    }
    m_scratchRelease.stop();
    auto client = best->second.client.lock();
    if (!client || !*client) return;

    const double wait = best->second.deadline - now();
    if (wait > 0) {
        m_wakeupDeadline = best->second.deadline;
        // Rounded up, so a wait of 0.0123 s becomes 13 ms; 12 ms could wake before the deadline
        // and need another timer.
        m_wakeup.start(static_cast<int>(std::ceil(wait * 1000.0)));
        return;
    }

    // Copied because erasing the map entry destroys the request that best points to.
    const Request request = best->second;
    StatisticsClient &editor = **client;
    m_pending.erase(best);
    auto token = std::make_shared<StatisticsCancellationToken>();
    // Set before the editor is called, so that an advance() reached from those calls finds the
    // slot taken.
    m_active = Active{request, token, &editor};
    editor.setStatisticsActiveToken(token);
    QList<TextSnapshot> texts = editor.takeStatisticsSnapshot(request.metrics);
    StatisticsCalculator calculator = editor.statisticsCalculator();
    std::weak_ptr<StatisticsScheduler *> self = m_liveness;
    m_worker->async(
        [texts = std::move(texts), calculator = std::move(calculator), token, request, self, scratch = m_scratch] {
            std::optional<DocumentStatistics> result =
                countTexts(texts, request.metrics, calculator, token.get(), *scratch);
            // Cancelled jobs report back as well, because the slot is freed in complete().
            MainQueue::async([self, request, result, token] {
                auto scheduler = self.lock();
                if (scheduler && *scheduler) (*scheduler)->complete(request, result, token);
            });
        });
}

void StatisticsScheduler::complete(const Request &request, std::optional<DocumentStatistics> result,
                                   const std::shared_ptr<StatisticsCancellationToken> &token) {
    // Freed before the client is called, so a schedule() from inside the client does not mistake
    // the finished count for a running one.
    m_active.reset();
    auto client = request.client.lock();
    StatisticsClient *editor = client ? *client : nullptr;
    if (editor) editor->setStatisticsActiveToken(nullptr);
    // The token is checked again because a cancel can arrive while the finished result waits in
    // the main queue.
    if (result && !token->isCancelled() && editor)
        editor->applyStatisticsResult(*result, request.revision, request.metrics);
    advance();
}

std::optional<DocumentStatistics> StatisticsScheduler::countTexts(const QList<TextSnapshot> &texts,
                                                                  StatisticsMetrics metrics,
                                                                  const StatisticsCalculator &calculator,
                                                                  const StatisticsCancellationToken *token,
                                                                  PageBuffer &scratch, qsizetype windowLength) {
    DocumentStatistics sum;
    for (const TextSnapshot &snapshot : texts) {
        if (token && token->isCancelled()) return std::nullopt;
        const std::optional<DocumentStatistics> part =
            countInWindows(snapshot, metrics, calculator, token, scratch, windowLength);
        if (!part) return std::nullopt;
        sum.add(*part);
    }
    // A calculator that leaves out a requested metric, or adds another, yields nothing rather than
    // an incomplete or mixed sum.
    if (sum.metrics() != metrics) return std::nullopt;
    return sum;
}
