// Counts the notifications of one name posted by one sender, delivered immediately.
#pragma once

#include "platform/core/NotificationCenter.h"

class NotificationSpy {
public:
    NotificationSpy(const QString &name, const void *sender)
        : m_token(NotificationCenter::defaultCenter().observe(name, sender, NotificationDelivery::Immediate,
                                                              [this](const Notification &) { ++m_count; })) {}
    int count() const { return m_count; }
    // Count since the last take().
    int take() { return std::exchange(m_count, 0); }

private:
    int m_count = 0;
    ObserverToken m_token;
};
