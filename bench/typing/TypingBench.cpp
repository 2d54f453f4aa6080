// Types into a large note with all three statistics and line numbers shown, and times every
// event the main thread handles. The typing goal: no other event (counting, scheduling, results)
// keeps the main thread busier than one keystroke does.
//
//   typing_bench [MEGABYTES] [KEYSTROKES] [INTERVAL_MS] [--no-line-numbers]   defaults: 50 300 40
#include "document/NoteDocument.h"
#include "document/NoteTextStorage.h"
#include "editor/DocumentStatisticsStatusView.h"
#include "editor/NoteEditorViewController.h"
#include "editor/NoteTextView.h"
#include "statistics/StatisticsCancellationToken.h"
#include "statistics/StatisticsCounter.h"
#include "editor/StatisticsScheduler.h"
#include "editor/StatisticsStatusText.h"
#include "platform/core/Error.h"
#include "platform/core/Localization.h"
#include "platform/core/UserDefaults.h"
#include "preferences/AppearancePreferences.h"
#include "preferences/DocumentStatisticsPreferences.h"
#include "preferences/EditorFontPreferences.h"
#include "support/ProseText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMetaEnum>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace {

// Records how long each outermost event delivery takes, by kind.
class TimedApplication final : public QApplication {
public:
    using QApplication::QApplication;

    enum class Kind { Keystroke, CountStart, Other };
    struct Sample {
        double milliseconds;
        // When the delivery ended, in milliseconds since the last setRecording call, not when it
        // began.
        double at;
        QEvent::Type type;
        Kind kind;
        // Points at the class name in the receiver's meta-object, not into the receiver, so it can
        // still be printed after the object is gone.
        const char *receiver;
    };

    // Only the outermost delivery is timed. Events sent while it runs pass straight through, and
    // their time is part of its sample. The depth is kept up even when recording is off, so
    // switching it on inside an event cannot make a nested delivery look like an outermost one.
    bool notify(QObject *receiver, QEvent *event) override {
        if (m_depth > 0 || !m_recording) {
            ++m_depth;
            const bool handled = QApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        // Type and class name are read before delivery, because handling the event may delete the
        // receiver, as a deferred delete does.
        const QEvent::Type type = event->type();
        const char *receiverClass = receiver->metaObject()->className();
        // Reset for each outermost event, so a mark left by an earlier one does not carry over.
        // Code running inside the delivery may then call mark(), and nested deliveries leave that
        // choice alone.
        m_kind = Kind::Other;
        QElapsedTimer timer;
        timer.start();
        ++m_depth;
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        samples.push_back(
            {double(timer.nsecsElapsed()) / 1e6, double(m_clock.nsecsElapsed()) / 1e6, type, m_kind, receiverClass});
        return handled;
    }

    // Files the event being handled as a keystroke or as the start of a count.
    void mark(Kind kind) { m_kind = kind; }
    void setRecording(bool recording) {
        m_recording = recording;
        // Restarts on both switching on and switching off, so sample times count from the latest
        // call.
        m_clock.start();
    }

    std::vector<Sample> samples;

private:
    // The number of notify calls now on the stack; 0 means the next event is an outermost one.
    int m_depth = 0;
    bool m_recording = false;
    Kind m_kind = Kind::Other;
    QElapsedTimer m_clock;
};

// English-like prose with some accented words, in lines of 20 to 100 characters.
QByteArray makeText(qsizetype bytes) {
    return benchtext::makeProse(bytes, {"note", "text",  "quill", "line",  "paper",   "ink",     "margin",
                                        "word", "a",     "the",   "of",    "written", "quickly", "pasted",
                                        "kept", "draft", "café",  "naïve", "don't",   "3.14",    "e-mail"},
                                7);
}

// Picks the nearest rank without interpolating. For 300 values and p = 0.99, 0.99 * 299 + 0.5 is
// 296.51, so index 296 is returned. The values are taken by copy, which leaves the caller's order
// untouched, and an empty list gives 0.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

QString eventName(QEvent::Type type) {
    const char *name = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
    // Types without a name in the enum, such as those registered at run time, give a null key and
    // are shown as their number.
    return name ? QString::fromLatin1(name) : QString::number(int(type));
}

// Tests the condition before processing any event, so one that already holds returns at once. The
// time limit is looked at between rounds of events, so a long event can overrun it. A condition
// that is never true makes this a pause during which events are still handled.
bool waitFor(const std::function<bool()> &condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace

// Loads the note, waits for its first count, types into the middle while recording, waits for the
// counting to finish and then checks the status text. Returns 0 when the text is exact, 2 when it
// differs, and 1 when loading or the first count fails.
int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    QStringList arguments = app.arguments();
    // removeAll returns how many it removed, so the negation is true when the flag is absent.
    // Taking the flag out also keeps the positions of the numeric arguments the same wherever it
    // stood.
    const bool lineNumbers = !arguments.removeAll(QStringLiteral("--no-line-numbers"));
    const qsizetype megabytes = arguments.size() > 1 ? arguments.at(1).toLongLong() : 50;
    const int keystrokes = arguments.size() > 2 ? arguments.at(2).toInt() : 300;
    const int interval = arguments.size() > 3 ? arguments.at(3).toInt() : 40;
    Localization::install(QLocale(QLocale::English));

    UserDefaults defaults;
    AppearancePreferences appearancePreferences(defaults);
    EditorFontPreferences fontPreferences(defaults);
    DocumentStatisticsPreferences statisticsPreferences(defaults);
    statisticsPreferences.setMetrics(StatisticsMetric::words | StatisticsMetric::characters | StatisticsMetric::lines);
    statisticsPreferences.setShowsLineNumbers(lineNumbers);

    NoteDocument document;
    Error error;
    QElapsedTimer clock;
    clock.start();
    if (!document.readFromData(makeText(megabytes * 1000 * 1000), QString(), &error)) {
        std::fprintf(stderr, "could not load the text: %s\n", qPrintable(error.localizedDescription));
        return 1;
    }
    const double loadMs = double(clock.nsecsElapsed()) / 1e6;

    // Declared after the document and the preferences, so it is destroyed before the objects it
    // was built with.
    NoteEditorViewController controller(document, appearancePreferences, fontPreferences, statisticsPreferences);
    // When each count started on the main thread, and how the worker spent its time: copying the
    // snapshot's pieces into its counting window (the time outside the calculator, from the start
    // on) and counting (the calculator, once per window).
    int counts = 0;
    // Started once and not restarted, so readings taken on the main thread and on the worker share
    // one origin and can be subtracted.
    QElapsedTimer countClock;
    countClock.start();
    // The moment the last stage ended: the start of a count, or the return of the latest
    // calculator call. It is atomic because the main thread and the worker both write it.
    std::atomic<qint64> lastMark{0};
    std::atomic<qint64> copyNanoseconds{0};
    std::atomic<qint64> countNanoseconds{0};
    std::atomic<int> calculations{0};
    controller.statistics().setSnapshotObserver([&] {
        ++counts;
        // Moves the mark to the start of this count, so the worker's idle time since the previous
        // count is not added to the copying time.
        lastMark = countClock.nsecsElapsed();
        app.mark(TimedApplication::Kind::CountStart);
    });
    controller.statistics().setCalculator(
        [&](QStringView text, StatisticsMetrics metrics, const StatisticsCancellationToken *token) {
            const qint64 begin = countClock.nsecsElapsed();
            // A count started at 0 ms whose calculator runs from 4 to 10 and again from 12 to 15
            // adds 4 + 2 = 6 ms of copying here, and 6 + 3 = 9 ms of counting below.
            copyNanoseconds += begin - lastMark;
            auto result = countStatistics(text, metrics, token);
            lastMark = countClock.nsecsElapsed();
            countNanoseconds += lastMark - begin;
            ++calculations;
            return result;
        });
    QWidget *view = controller.view();
    view->resize(900, 700);
    clock.restart();
    // Switched on before the view is shown, so the event that starts the first count is among the
    // samples.
    app.setRecording(true);
    view->show();
    StatisticsScheduler &scheduler = StatisticsScheduler::shared();
    // Both tests are needed: a count that is waiting its turn is not yet running, but the work is
    // not done either.
    const auto idle = [&] { return !scheduler.isCounting() && scheduler.pendingCount() == 0; };
    // waitFor tests its condition first, and the scheduler may look idle before showing the view
    // has led to a count. One round of events gives that count a chance to be requested.
    QCoreApplication::processEvents();
    if (!waitFor(idle, 600000)) return 1;
    const double firstCountMs = double(clock.nsecsElapsed()) / 1e6;
    double firstStartMs = 0;
    // Takes the longest start if more than one count began while the note was opening.
    for (const TimedApplication::Sample &sample : app.samples)
        if (sample.kind == TimedApplication::Kind::CountStart)
            firstStartMs = std::max(firstStartMs, sample.milliseconds);
    app.setRecording(false);
    // The opening samples are dropped and the totals below set back to zero after their values
    // have been saved, so the typing figures do not include the first full count. By now the
    // scheduler is idle.
    app.samples.clear();
    const double firstCopyMs = double(copyNanoseconds) / 1e6;
    const double firstCountingMs = double(countNanoseconds) / 1e6;
    copyNanoseconds = 0;
    countNanoseconds = 0;
    calculations = 0;

    NoteTextView &textView = *controller.textView();
    NoteTextStorage &storage = *document.textStorage();
    textView.setSelectedRange({storage.length() / 2, 0});
    // Handles events for 200 ms with recording off, so the work caused by moving the cursor does
    // not show up among the typing samples.
    waitFor([] { return false; }, 200);

    // Letters, with a space every sixth key and a line break every fortieth.
    int typed = 0;
    QTimer typing;
    typing.setInterval(interval);
    QObject::connect(&typing, &QTimer::timeout, [&] {
        // The timer's event is the outermost delivery and the key click is nested in it, so each
        // key gives one sample of this kind. Work the key posts for later, such as a queued
        // repaint, arrives as an event of its own and is filed separately.
        app.mark(TimedApplication::Kind::Keystroke);
        // The line break is tested first and wins where both rules apply: at typed = 119, 119 % 40
        // is 39 and 119 % 6 is 5, which gives Return. Otherwise 5 gives a space and 27 gives B.
        const Qt::Key key = typed % 40 == 39 ? Qt::Key_Return
                            : typed % 6 == 5 ? Qt::Key_Space
                                             : Qt::Key(Qt::Key_A + typed % 26);
        QTest::keyClick(&textView, key);
        if (++typed == keystrokes) typing.stop();
    });
    const int countsBefore = counts;
    app.setRecording(true);
    typing.start();
    // The limit grows with the planned typing time. The defaults give 300 * 40 * 20 + 60000 =
    // 300,000 ms, so slow key handling has room to finish.
    waitFor([&] { return typed == keystrokes; }, keystrokes * interval * 20 + 60000);
    // Typing may end with a count still running or waiting. The status text can be compared with
    // the final note only once that is done, and the pause after it leaves time for events still
    // queued.
    waitFor(idle, 600000);
    waitFor([] { return false; }, 300);
    app.setRecording(false);

    using Kind = TimedApplication::Kind;
    std::vector<double> keys;
    std::vector<double> starts;
    std::vector<double> others;
    std::vector<TimedApplication::Sample> longest;
    for (const TimedApplication::Sample &sample : app.samples) {
        (sample.kind == Kind::Keystroke    ? keys
         : sample.kind == Kind::CountStart ? starts
                                           : others)
            .push_back(sample.milliseconds);
        // Count starts go into this list as well as the other events; keystrokes alone are left
        // out.
        if (sample.kind != Kind::Keystroke) longest.push_back(sample);
    }
    std::sort(longest.begin(), longest.end(),
              [](const auto &a, const auto &b) { return a.milliseconds > b.milliseconds; });

    const QString text = storage.string();
    // Counts the whole text in one call with the function the worker applies window by window, so
    // an error in joining the windows would show as a difference in the status text.
    const std::optional<DocumentStatistics> expected = countStatistics(
        text, StatisticsMetric::words | StatisticsMetric::characters | StatisticsMetric::lines, nullptr);
    const QString bar = controller.statisticsStatusView()->text();
    const QString wanted = StatisticsStatusText::format(*expected, false);

    std::printf("note: %lld MB, %lld UTF-16 units; load %.0f ms; first full count %.0f ms\n", qlonglong(megabytes),
                qlonglong(storage.length()), loadMs, firstCountMs);
    std::printf("line numbers %s\n", lineNumbers ? "shown" : "hidden");
    std::printf("typed %d keys, one every %d ms; counts started while typing: %d\n", typed, interval,
                counts - countsBefore);
    // The divisor is at least 1, so a run in which no window was counted prints zeros instead of
    // dividing by zero.
    std::printf("on the worker, per window counted: %.1f ms copying the pieces into the window, %.1f ms counting\n",
                double(copyNanoseconds) / 1e6 / std::max(1, calculations.load()),
                double(countNanoseconds) / 1e6 / std::max(1, calculations.load()));
    std::printf("first count: start (snapshot) %.1f ms on the main thread; copying %.1f ms and counting "
                "%.1f ms on the worker\n",
                firstStartMs, firstCopyMs, firstCountingMs);
    std::printf(
        "keystroke events (edit, layout, line tracking, scheduling): median %.3f ms, p99 %.3f ms, max %.3f ms\n",
        percentile(keys, 0.5), percentile(keys, 0.99), percentile(keys, 1.0));
    std::printf("count starts (snapshot and hand-over): median %.3f ms, max %.3f ms\n", percentile(starts, 0.5),
                percentile(starts, 1.0));
    std::printf("all other events (%zu): median %.3f ms, p99 %.3f ms, max %.3f ms\n", others.size(),
                percentile(others, 0.5), percentile(others, 0.99), percentile(others, 1.0));
    std::printf("longest other events:");
    for (size_t i = 0; i < std::min<size_t>(5, longest.size()); ++i)
        std::printf(" %s to %s %.2f ms at %.0f ms;", qPrintable(eventName(longest[i].type)), longest[i].receiver,
                    longest[i].milliseconds, longest[i].at);
    std::printf("\nbar: %s (%s)\n", qPrintable(bar),
                bar == wanted ? "exact" : qPrintable(QStringLiteral("expected ") + wanted));
    return bar == wanted ? 0 : 2;
}
