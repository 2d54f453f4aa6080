// Observer bookkeeping and delivery for NotificationCenter.
#include "platform/core/NotificationCenter.h"

#include "platform/core/MainQueue.h"

#include <algorithm>

// Ties each observer to a token through a shared flag and a removal function. observe() records
// the observer and fills the token, post() copies the matching observers under the mutex and calls
// or queues them after releasing it, and reset() ends the observation. Assigning to a token first
// ends the observation it held.
ObserverToken &ObserverToken::operator=(ObserverToken &&other) noexcept {
    if (this != &other) {
        reset();
        m_alive = std::move(other.m_alive);
        m_remove = std::move(other.m_remove);
    }
    return *this;
}

void ObserverToken::reset() {
    // Cleared before the removal, because a copy taken by post() or queued for the main thread
    // outlives the list entry and checks this flag just before calling.
    if (m_alive) *m_alive = false;
    if (m_remove) m_remove();
    m_alive.reset();
    m_remove = nullptr;
}

NotificationCenter &NotificationCenter::defaultCenter() {
    // Never destroyed: an abrupt exit (the display gone) still ends the program through code that
    // posts, from exit handlers that may run after static destructors.
    static NotificationCenter *center = new NotificationCenter;
    return *center;
}

ObserverToken NotificationCenter::observe(const QString &name, const void *sender, NotificationDelivery delivery,
                                          Callback callback) {
    ObserverToken token;
    token.m_alive = std::make_shared<std::atomic<bool>>(true);
    std::lock_guard lock(m_mutex);
    const quint64 id = m_nextId++;
    m_observers.push_back({id, name, sender, delivery, std::make_shared<Callback>(std::move(callback)), token.m_alive});
    // A token may outlive its center. Once the center's m_lifetime is gone, the lock() below fails
    // and the removal does nothing.
    std::weak_ptr<int> centerAlive = m_lifetime;
    token.m_remove = [this, id, centerAlive] {
        if (centerAlive.lock()) remove(id);
    };
    return token;
}

void NotificationCenter::remove(quint64 id) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_observers, [id](const Observer &o) { return o.id == id; });
}

std::size_t NotificationCenter::observerCount() const {
    std::lock_guard lock(m_mutex);
    return m_observers.size();
}

void NotificationCenter::post(const QString &name, const void *sender, const QVariantMap &userInfo) {
    // Snapshot first: callbacks may add or remove observers while we deliver.
    std::vector<Observer> matching;
    {
        std::lock_guard lock(m_mutex);
        for (const Observer &o : m_observers)
            if (o.name == name && (o.sender == nullptr || o.sender == sender)) matching.push_back(o);
    }
    const Notification notification{name, sender, userInfo};
    for (const Observer &o : matching) {
        if (o.delivery == NotificationDelivery::Immediate) {
            // Checked for each observer in turn, since an earlier callback in this loop may have
            // reset a later one's token.
            if (*o.alive) (*o.callback)(notification);
        } else {
            MainQueue::async([alive = o.alive, callback = o.callback, notification] {
                if (*alive) (*callback)(notification);
            });
        }
    }
}
