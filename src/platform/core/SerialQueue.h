// One background worker thread running submitted work in FIFO order.
#pragma once

#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class SerialQueue {
public:
    enum class Priority { Default, Utility };

    explicit SerialQueue(QString label, Priority priority = Priority::Default);
    // Finishes the work already queued, then joins the thread.
    ~SerialQueue();
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    void async(std::function<void()> work);
    // Blocks until everything queued before this call has run (for tests and shutdown).
    void drain();
    const QString &label() const { return m_label; }

private:
    void run();

    QString m_label;
    Priority m_priority;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_work;
    bool m_running = false;
    bool m_stopping = false;
    std::thread m_thread;
};
