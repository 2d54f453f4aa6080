// Work for the main thread: now-ish (next event-loop turn) or after a delay, cancellable.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

// A handle to delayed work; copies share the same item. cancel() before it runs stops it.
class WorkItem {
public:
    WorkItem() = default;
    void cancel();
    bool isCancelled() const;
    bool isValid() const { return static_cast<bool>(m_state); }

private:
    friend class MainQueue;
    struct State {
        std::atomic<bool> cancelled{false};
        std::function<void()> work;
    };
    std::shared_ptr<State> m_state;
};

class MainQueue {
public:
    // Runs on the main thread on a later turn of its event loop; callable from any thread.
    static void async(std::function<void()> work);
    // Runs on the main thread after the delay in seconds unless cancelled.
    static WorkItem after(double seconds, std::function<void()> work);
    static bool isMainThread();
};
