// SerialQueue on std::thread; utility priority lowers the thread's scheduling weight.
#include "platform/core/SerialQueue.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

// One thread takes closures from a deque guarded by m_mutex: async() wakes it through m_wake, and
// run() wakes drain() through m_idle once nothing is queued or running.
SerialQueue::SerialQueue(QString label, Priority priority) : m_label(std::move(label)), m_priority(priority) {
    m_thread = std::thread([this] { run(); });
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void SerialQueue::async(std::function<void()> work) {
    {
        std::lock_guard lock(m_mutex);
        m_work.push_back(std::move(work));
    }
    m_wake.notify_one();
}

void SerialQueue::drain() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_work.empty() && !m_running; });
}

void SerialQueue::run() {
#ifdef __linux__
    // Linux applies this to the single thread whose id is given, so the worker asks for its own
    // id.
    if (m_priority == Priority::Utility) setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_work.empty(); });
        if (m_work.empty()) return; // stopping and nothing left
        auto work = std::move(m_work.front());
        m_work.pop_front();
        m_running = true;
        // Unlocked so that a closure may call async(); drain() from inside one would never return,
        // as m_running stays true.
        lock.unlock();
        work();
        lock.lock();
        m_running = false;
        if (m_work.empty()) m_idle.notify_all();
    }
}
