// Running the event loop until a condition holds, for the benchmarks.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <functional>

namespace benchwait {

// Runs the event loop until the condition holds, checking it every checkMs; the loop sleeps in
// between, as the application's own does (processEvents with a time limit would spin). False
// when the time runs out first.
inline bool waitFor(const std::function<bool()> &condition, int timeoutMs, int checkMs = 5,
                    Qt::TimerType checkType = Qt::CoarseTimer) {
    if (condition()) return true;
    QEventLoop loop;
    QTimer check;
    check.setTimerType(checkType);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition()) loop.quit();
    });
    check.start(checkMs);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return condition();
}

} // namespace benchwait
