// Named notifications posted by one object and observed by others, the way stores announce changes.
#pragma once

#include <QString>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct Notification {
    QString name;
    const void *sender = nullptr; // identity only, never dereferenced
    QVariantMap userInfo;
};

enum class NotificationDelivery {
    Immediate, // synchronously inside post()
    MainQueue, // on the next turn of the main event loop
};

// Removes its observation when destroyed; a moved-from or default token observes nothing.
class ObserverToken {
public:
    ObserverToken() = default;
    ObserverToken(ObserverToken &&other) noexcept = default;
    ObserverToken &operator=(ObserverToken &&other) noexcept;
    ObserverToken(const ObserverToken &) = delete;
    ObserverToken &operator=(const ObserverToken &) = delete;
    ~ObserverToken() { reset(); }

    void reset();
    bool isActive() const { return static_cast<bool>(m_alive); }

private:
    friend class NotificationCenter;
    std::shared_ptr<std::atomic<bool>> m_alive;
    std::function<void()> m_remove;
};

class NotificationCenter {
public:
    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter &) = delete;
    NotificationCenter &operator=(const NotificationCenter &) = delete;

    static NotificationCenter &defaultCenter();

    using Callback = std::function<void(const Notification &)>;

    // sender == nullptr observes every sender of that name. The callback runs on the main thread
    // for MainQueue delivery; Immediate runs on the posting thread.
    [[nodiscard]] ObserverToken observe(const QString &name, const void *sender, NotificationDelivery delivery,
                                        Callback callback);
    void post(const QString &name, const void *sender = nullptr, const QVariantMap &userInfo = {});

    std::size_t observerCount() const;

private:
    struct Observer {
        quint64 id;
        QString name;
        const void *sender;
        NotificationDelivery delivery;
        std::shared_ptr<Callback> callback;
        std::shared_ptr<std::atomic<bool>> alive;
    };
    void remove(quint64 id);

    mutable std::mutex m_mutex;
    std::vector<Observer> m_observers;
    quint64 m_nextId = 1;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};
