// The background thread that writes documents and their recovery copies, one write after another.
#pragma once

#include <QObject>
#include <functional>

// Writes run on one thread in the order they were queued, so a later save never lands before an
// earlier one, nor a recovery copy before the save it follows. The work captures what it writes
// (immutable bytes or snapshots), never a document. Each write's completion runs afterwards on
// the main thread, in queue order, unless its owner is gone by then. Queue and wait from the
// main thread only.
namespace DocumentWriteQueue {

void write(QObject *owner, std::function<void()> work, std::function<void()> completion);

// Waits for the writes queued so far, then does this one on the calling thread: the synchronous
// saves, which also keep the calling thread's file permissions.
void writeHere(const std::function<void()> &work, const std::function<void()> &completion);

// Blocks until every write queued so far is on disk, then runs the completions still waiting.
// Quitting, and the synchronous forms of saving, go through here.
void waitForWrites();

// True while a write has been queued and its completion has not run yet.
bool hasPendingWrites();

// For tests: every write first waits this long, so that work can be done while it runs.
void setWriteDelayForTesting(int milliseconds);

} // namespace DocumentWriteQueue
