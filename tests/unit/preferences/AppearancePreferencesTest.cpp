// AppearancePreferences: exact raw values, write-once-per-change.
#include "unit/preferences/PrintQt.h"
#include "platform/core/UserDefaults.h"
#include "preferences/AppearancePreferences.h"
#include "unit/preferences/NotificationSpy.h"

#include <gtest/gtest.h>

namespace {

// Checks that the appearance mode is read from an exact stored string, kept in memory, and written
// and announced when it really changes. A preferences object reads its key from the shared
// defaults at construction, so a stored value must be in place before the object is made. The
// notification spies are bound to one sender, which lets two objects over the same defaults be
// told apart.
TEST(AppearancePreferencesTest, readsOnlyTheExactRawValues) {
    const struct {
        QVariant stored;
        AppearanceMode expected;
    } cases[] = {
        {QVariant(), AppearanceMode::automatic},
        {QStringLiteral("light"), AppearanceMode::light},
        {QStringLiteral("dark"), AppearanceMode::dark},
        {QStringLiteral("automatic"), AppearanceMode::automatic},
        {QStringLiteral("Dark"), AppearanceMode::automatic},
        {QStringLiteral(" dark"), AppearanceMode::automatic},
        {QVariant(qlonglong(2)), AppearanceMode::automatic},
        {QVariant(true), AppearanceMode::automatic},
    };
    for (const auto &c : cases) {
        UserDefaults defaults;
        // An invalid QVariant stands for an absent key, so nothing is stored for it.
        if (c.stored.isValid()) defaults.setObject(QStringLiteral("appearanceMode"), c.stored);
        AppearancePreferences preferences(defaults);
        EXPECT_EQ(preferences.mode(), c.expected) << c.stored.toString().toStdString();
    }
}

TEST(AppearancePreferencesTest, writesAndPostsOnlyRealChanges) {
    UserDefaults defaults;
    AppearancePreferences preferences(defaults);
    NotificationSpy spy(QStringLiteral("Quillet.AppearanceModeDidChange"), &preferences);

    // With no stored value the mode already is automatic, so this neither posts nor creates the
    // key.
    preferences.setMode(AppearanceMode::automatic);
    EXPECT_EQ(spy.take(), 0);
    EXPECT_FALSE(defaults.contains(QStringLiteral("appearanceMode")));

    preferences.setMode(AppearanceMode::dark);
    EXPECT_EQ(spy.take(), 1);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("appearanceMode")), QStringLiteral("dark"));
    // Setting dark again matches the current mode; take() counts from the previous take(), hence 0
    // here and not 1.
    preferences.setMode(AppearanceMode::dark);
    EXPECT_EQ(spy.take(), 0);

    // The mode is a snapshot: a value changed behind the store's back is not seen.
    defaults.setString(QStringLiteral("appearanceMode"), QStringLiteral("light"));
    EXPECT_EQ(preferences.mode(), AppearanceMode::dark);
}

TEST(AppearancePreferencesTest, postsWithTheStoreAsSender) {
    UserDefaults defaults;
    AppearancePreferences first(defaults);
    AppearancePreferences second(defaults);
    NotificationSpy firstSpy(AppearancePreferences::didChangeNotification(), &first);
    NotificationSpy secondSpy(AppearancePreferences::didChangeNotification(), &second);
    // Both objects share the defaults, but the notification carries the changed object as sender,
    // so observers of the second one hear nothing.
    first.setMode(AppearanceMode::light);
    EXPECT_EQ(firstSpy.count(), 1);
    EXPECT_EQ(secondSpy.count(), 0);
}

} // namespace
