// NotificationCenter: sender filtering, both deliveries, and tokens that stop observation.
#include "platform/core/NotificationCenter.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

// Pins down which posts reach an observer and when. Each test builds its own center, registers
// lambdas that bump a local counter, posts, and reads the counter. Immediate observers have run by
// the time post returns, while MainQueue ones need the event loop to turn. The tokens from observe
// must be kept, since destroying or resetting one ends its observation.
TEST(NotificationCenter, DeliversByNameAndSender) {
    NotificationCenter center;
    int a = 0, b = 0;
    int anySender = 0;
    const QString name = QStringLiteral("Quillet.Test");
    ObserverToken onlyA = center.observe(name, &a, NotificationDelivery::Immediate, [&](const Notification &) { ++a; });
    ObserverToken onlyB = center.observe(name, &b, NotificationDelivery::Immediate, [&](const Notification &) { ++b; });
    // A null sender matches a post from any sender, so the post from &a lands here too; the inner
    // expectation shows that userInfo reaches the handler.
    ObserverToken any = center.observe(name, nullptr, NotificationDelivery::Immediate, [&](const Notification &n) {
        ++anySender;
        EXPECT_EQ(n.userInfo.value(QStringLiteral("text")), QStringLiteral("x"));
    });
    center.post(name, &a, {{QStringLiteral("text"), QStringLiteral("x")}});
    // Same sender, different name: if names were ignored, a would end at 2.
    center.post(QStringLiteral("Quillet.Other"), &a);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(anySender, 1);
}

TEST(NotificationCenter, MainQueueDeliveryWaitsForTheEventLoop) {
    NotificationCenter center;
    int calls = 0;
    ObserverToken token = center.observe(QStringLiteral("n"), nullptr, NotificationDelivery::MainQueue,
                                         [&](const Notification &) { ++calls; });
    center.post(QStringLiteral("n"));
    EXPECT_EQ(calls, 0);
    testsupport::spinEventLoop();
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, ResetTokensStopDeliveryEvenWhenAlreadyQueued) {
    NotificationCenter center;
    int calls = 0;
    {
        ObserverToken scoped = center.observe(QStringLiteral("n"), nullptr, NotificationDelivery::Immediate,
                                              [&](const Notification &) { ++calls; });
        EXPECT_EQ(center.observerCount(), 1u);
    }
    EXPECT_EQ(center.observerCount(), 0u);
    ObserverToken queued = center.observe(QStringLiteral("n"), nullptr, NotificationDelivery::MainQueue,
                                          [&](const Notification &) { ++calls; });
    center.post(QStringLiteral("n"));
    queued.reset(); // after posting, before delivery
    testsupport::spinEventLoop();
    EXPECT_EQ(calls, 0);

    ObserverToken moved = center.observe(QStringLiteral("n"), nullptr, NotificationDelivery::Immediate,
                                         [&](const Notification &) { ++calls; });
    // The move carries the observation along: one post gives exactly one call, so it is neither
    // lost nor doubled.
    ObserverToken target = std::move(moved);
    center.post(QStringLiteral("n"));
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, ObserversMayRemoveThemselvesWhileBeingNotified) {
    NotificationCenter center;
    ObserverToken self;
    int calls = 0;
    // The handler resets its own token while post is still delivering. The first post makes calls
    // 1 and the second finds no observer.
    self = center.observe(QStringLiteral("n"), nullptr, NotificationDelivery::Immediate, [&](const Notification &) {
        ++calls;
        self.reset();
    });
    center.post(QStringLiteral("n"));
    center.post(QStringLiteral("n"));
    EXPECT_EQ(calls, 1);
}
