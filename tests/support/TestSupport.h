// Small helpers shared by the tests.
#pragma once

#include <QString>
#include <functional>

namespace testsupport {

// Runs the main event loop until the predicate holds or the time-out passes; returns the predicate.
bool runUntil(const std::function<bool()> &predicate, int timeoutMs = 5000);
// Processes the events posted so far (one or more turns of the main loop).
void spinEventLoop(int turns = 3);
// A fresh temporary directory path, removed with the process's temp tree.
QString makeTempDir();

} // namespace testsupport
