// Measures our text view and QPlainTextEdit side by side, each case in a fresh child process.
//
//   textview_bench            runs every case and prints one table
//   textview_bench CASE IMPL  runs one case (1mb, 10mb, 100mb, line1mb) with IMPL (ours, plain)
#include "platform/text/core/TextStorage.h"
#include "platform/text/view/TextView.h"
#include "support/ProseText.h"
#include "support/ResidentMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// ASCII prose in lines of 20 to 100 characters, or one line when `oneLine` is set.
QByteArray makeText(qsizetype bytes, bool oneLine) {
    return benchtext::makeProse(bytes,
                                {"note", "text", "quill", "line", "paper", "ink", "margin", "word", "a", "the", "of",
                                 "written", "quickly", "pasted", "kept", "draft"},
                                42, oneLine);
}

// Elapsed nanoseconds divided by a million keep the fraction, so 1,250,000 ns gives 1.25; whole
// milliseconds would turn a fast keystroke into 0.
double milliseconds(const QElapsedTimer &timer) { return double(timer.nsecsElapsed()) / 1e6; }

struct Result {
    double open = 0;
    double keyStart = 0;
    double keyMiddle = 0;
    double keyEnd = 0;
    double scrollEnd = 0;
    // Growth in units of 1048576 bytes, while runCase sizes its texts in units of 1,000,000 bytes.
    // The other fields are milliseconds.
    double residentMb = 0;
};

// The median main-thread time of `count` keystrokes, each handled and painted.
template <typename Place>
double keystrokes(QWidget *target, QWidget *port, int count, Place place) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        // The cursor is placed before the timer starts, so the move itself stays out of the
        // measurement.
        place(i);
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(target, Qt::Key_X);
        // repaint() paints before it returns. An update() would only queue the painting, and the
        // time would cover the key handling alone.
        port->repaint();
        times.push_back(milliseconds(timer));
    }
    std::sort(times.begin(), times.end());
    // With 15 times this is index 7, with 3 it is index 1, and an even count takes the upper of
    // the two middle values. The count must be at least 1, as an empty vector has no middle.
    return times[times.size() / 2];
}

Result runOurs(const QByteArray &bytes, int keys) {
    Result result;
    // The caller already holds the source bytes here, so they are part of the baseline and not of
    // the reported growth.
    const double before = benchmemory::residentBytes();
    QElapsedTimer timer;
    timer.start();
    // Declared before the view, so the view is destroyed first, while the storage it was given
    // still exists.
    TextStorage storage;
    TextView view;
    view.resize(900, 700);
    const QString decoded = QString::fromUtf8(bytes);
    // This and the next readings all count from the same start. The cost of one stage is the
    // difference between neighbours, such as storageMs minus decodeMs.
    const double decodeMs = milliseconds(timer);
    storage.replaceCharacters({0, 0}, decoded);
    const double storageMs = milliseconds(timer);
    view.setTextStorage(&storage);
    const double layoutMs = milliseconds(timer);
    view.show();
    // A failed wait is reported on stderr and the run goes on, so the table on stdout still gets
    // its row.
    if (!QTest::qWaitForWindowExposed(&view)) std::fprintf(stderr, "view not exposed\n");
    const double showMs = milliseconds(timer);
    view.viewport()->repaint();
    result.open = milliseconds(timer);
    if (qEnvironmentVariableIsSet("BENCH_DEBUG"))
        std::fprintf(stderr, "ours: decode %.1f storage %.1f view %.1f show %.1f paint %.1f\n", decodeMs, storageMs,
                     layoutMs, showMs, result.open);
    // Read before any key is pressed, so memory used by editing is not counted as part of opening.
    result.residentMb = (benchmemory::residentBytes() - before) / 1048576;

    QWidget *port = view.viewport();
    // Each press inserts one character, so position i lies right behind the i characters typed
    // before it.
    result.keyStart = keystrokes(&view, port, keys, [&](int i) { view.setSelectedRange({i, 0}); });
    // Fixed once, after the first round of typing has lengthened the text. A length of 1,000,015
    // gives 500,007, and the presses then go to 500,007, 500,008 and so on.
    const qsizetype middle = storage.length() / 2;
    result.keyMiddle = keystrokes(&view, port, keys, [&](int i) {
        view.setSelectedRange({middle + i, 0});
        // Brings the edited place into the viewport, so the timed repaint draws the changed text
        // and not some distant part.
        view.scrollRangeToVisible({middle + i, 0});
    });
    // The length is read again for each key, since every press moves the end by one.
    result.keyEnd = keystrokes(&view, port, keys, [&](int) {
        view.setSelectedRange({storage.length(), 0});
        view.scrollRangeToVisible({storage.length(), 0});
    });
    view.setSelectedRange({0, 0});
    view.setScrollOrigin({0, 0});
    // Paints the top of the text before the timer restarts, so the last figure covers just the
    // jump to the end and its paint.
    port->repaint();
    timer.restart();
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    port->repaint();
    result.scrollEnd = milliseconds(timer);
    return result;
}

// Takes the same steps as runOurs, with the same widget size and key count, so that the two rows
// of a case can be compared column by column.
Result runPlain(const QByteArray &bytes, int keys) {
    Result result;
    const double before = benchmemory::residentBytes();
    QElapsedTimer timer;
    timer.start();
    QPlainTextEdit edit;
    edit.resize(900, 700);
    edit.setPlainText(QString::fromUtf8(bytes));
    edit.show();
    if (!QTest::qWaitForWindowExposed(&edit)) std::fprintf(stderr, "editor not exposed\n");
    edit.viewport()->repaint();
    result.open = milliseconds(timer);
    result.residentMb = (benchmemory::residentBytes() - before) / 1048576;

    QWidget *port = edit.viewport();
    const auto place = [&](int position) {
        // textCursor() returns a copy, so the new position has no effect on the editor until
        // setTextCursor hands it back.
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(position);
        edit.setTextCursor(cursor);
    };
    result.keyStart = keystrokes(&edit, port, keys, [&](int i) { place(i); });
    const int middle = edit.document()->characterCount() / 2;
    result.keyMiddle = keystrokes(&edit, port, keys, [&](int i) { place(middle + i); });
    // characterCount() includes the final paragraph separator, so the last valid position is one
    // less. An empty document has a count of 1 and the single position 0.
    result.keyEnd = keystrokes(&edit, port, keys, [&](int) { place(edit.document()->characterCount() - 1); });
    place(0);
    edit.verticalScrollBar()->setValue(0);
    port->repaint();
    timer.restart();
    QTest::keyClick(&edit, Qt::Key_End, Qt::ControlModifier);
    port->repaint();
    result.scrollEnd = milliseconds(timer);
    return result;
}

int runCase(const QString &name, const QString &implementation) {
    const bool line = name == QStringLiteral("line1mb");
    // Dropping the last two characters turns "100mb" into 100. The single-line case needs its own
    // branch, because "line1" is not a number and would convert to 0.
    const qsizetype megabytes = line ? 1 : name.chopped(2).toLongLong();
    const QByteArray bytes = makeText(megabytes * 1000 * 1000, line);
    const int keys = line && implementation == QStringLiteral("plain") ? 3 : 15;
    // Any implementation name other than "ours" runs the QPlainTextEdit side.
    const Result r = implementation == QStringLiteral("ours") ? runOurs(bytes, keys) : runPlain(bytes, keys);
    std::printf("%-8s %-6s %10.1f %10.2f %10.2f %10.2f %10.1f %10.1f\n", qPrintable(name), qPrintable(implementation),
                r.open, r.keyStart, r.keyMiddle, r.keyEnd, r.scrollEnd, r.residentMb);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // The platform plugin is chosen while QApplication is constructed, so the variable has to be
    // set before that. A value the user has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // The program name counts as an argument, so three means CASE and IMPL were given. This is the
    // branch the child processes take.
    if (arguments.size() == 3) return runCase(arguments[1], arguments[2]);

    std::printf("times in ms (keystrokes: median of handling plus repaint), memory: resident MB added by open\n");
    std::fflush(stdout);
    std::printf("%-8s %-6s %10s %10s %10s %10s %10s %10s\n", "case", "view", "open+paint", "key start", "key middle",
                "key end", "to end", "rss MB");
    // The children write to the same output themselves. Without the flush, a redirected heading
    // could wait in this process's buffer and appear below their rows.
    std::fflush(stdout);
    for (const char *name : {"1mb", "10mb", "100mb", "line1mb"}) {
        for (const char *implementation : {"ours", "plain"}) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QString::fromLatin1(name), QString::fromLatin1(implementation)});
            // Waits without a time limit, where the default would give up after 30 seconds. The
            // cases run one after another and do not compete for the processor.
            child.waitForFinished(-1);
        }
    }
    return 0;
}
