// DocumentStatisticsPreferences: migration and the three-bit metrics rule.
#include "unit/preferences/PrintQt.h"
#include "platform/core/UserDefaults.h"
#include "preferences/DocumentStatisticsPreferences.h"
#include "unit/preferences/NotificationSpy.h"

#include <gtest/gtest.h>

namespace {

// Checks which document statistics are shown and how the choice is stored as a bit mask. Creation
// derives the mask from an older on/off flag when no mask exists, and otherwise leaves the stored
// value as it is. Readers and the change test in the setter look at the low three bits alone, so
// extra bits can stay in the defaults until a real change overwrites them. Line numbers have a key
// of their own but share the notification.
const QString metricsKey = QStringLiteral("documentStatisticsMetrics");

// A legacy true turns on three bits, 1 + 2 + 4 = 7; false, or a value that is not a boolean, gives
// 0. The presence of the new key alone stops the migration, so even the string "all" is kept.
TEST(DocumentStatisticsPreferencesTest, migrationWritesMetricsOnlyWhenAbsent) {
    const struct {
        const char *name;
        QVariant stored, legacy;
        QVariant expected;
    } cases[] = {
        {"fresh installation", {}, {}, QVariant(qlonglong(0))},
        {"legacy bar shown", {}, QVariant(true), QVariant(qlonglong(7))},
        {"legacy bar hidden", {}, QVariant(false), QVariant(qlonglong(0))},
        {"legacy of another kind", {}, QVariant(qlonglong(1)), QVariant(qlonglong(0))},
        {"stored value untouched", QVariant(qlonglong(15)), QVariant(true), QVariant(qlonglong(15))},
        {"stored garbage untouched", QStringLiteral("all"), {}, QStringLiteral("all")},
    };
    for (const auto &c : cases) {
        UserDefaults defaults;
        if (c.stored.isValid()) defaults.setObject(metricsKey, c.stored);
        if (c.legacy.isValid()) defaults.setObject(QStringLiteral("showsDocumentStatisticsBar"), c.legacy);
        DocumentStatisticsPreferences preferences(defaults);
        EXPECT_EQ(defaults.object(metricsKey), c.expected) << c.name;
    }
}

TEST(DocumentStatisticsPreferencesTest, readersSeeOnlyTheLowThreeBits) {
    UserDefaults defaults;
    // This stores 13, and 13 & 7 = 5, so the unknown bit 8 does not reach the readers.
    defaults.setInteger(metricsKey, 8 | 4 | 1);
    DocumentStatisticsPreferences preferences(defaults);
    EXPECT_EQ(preferences.metrics().toInt(), 5);
    EXPECT_TRUE(preferences.isShown(EditorViewOption::words));
    EXPECT_FALSE(preferences.isShown(EditorViewOption::characters));
    EXPECT_TRUE(preferences.isShown(EditorViewOption::lines));
    // A string is not read as a number, so "7" counts as no metrics at all.
    defaults.setString(metricsKey, QStringLiteral("7"));
    EXPECT_EQ(preferences.metrics().toInt(), 0);
}

TEST(DocumentStatisticsPreferencesTest, metricsWriteComparesTheLowThreeBits) {
    UserDefaults defaults;
    DocumentStatisticsPreferences preferences(defaults);
    NotificationSpy spy(DocumentStatisticsPreferences::didChangeNotification(), &preferences);

    // 8 & 7 is 0, equal to the stored mask, so nothing is written.
    preferences.setMetrics(StatisticsMetrics::fromInt(8)); // 0 stored: no change
    EXPECT_EQ(spy.take(), 0);
    EXPECT_EQ(defaults.integerValue(metricsKey), 0);

    preferences.setMetrics(StatisticsMetrics::fromInt(7));
    EXPECT_EQ(spy.take(), 1);
    // 15 & 7 is 7, again equal to the stored mask, so bit 8 does not get into storage.
    preferences.setMetrics(StatisticsMetrics::fromInt(15)); // 7 stored: no change
    EXPECT_EQ(spy.take(), 0);
    EXPECT_EQ(defaults.integerValue(metricsKey), 7);

    // Unknown bits in storage are dropped by the next real write.
    defaults.setInteger(metricsKey, 8 | 7);
    // The stored 15 counts as 7 and differs from 4, so the write happens and replaces the whole
    // number.
    preferences.setMetrics(StatisticsMetric::lines);
    EXPECT_EQ(defaults.integerValue(metricsKey), 4);
    EXPECT_EQ(spy.take(), 1);
}

TEST(DocumentStatisticsPreferencesTest, lineNumbersPostTheSameNotification) {
    UserDefaults defaults;
    DocumentStatisticsPreferences preferences(defaults);
    NotificationSpy spy(DocumentStatisticsPreferences::didChangeNotification(), &preferences);
    EXPECT_FALSE(preferences.showsLineNumbers());
    // The absent key reads as false, so writing false is no change and posts nothing.
    preferences.setShowsLineNumbers(false);
    EXPECT_EQ(spy.take(), 0);
    preferences.setShowsLineNumbers(true);
    EXPECT_EQ(spy.take(), 1);
    EXPECT_EQ(defaults.boolValue(QStringLiteral("editorShowsLineNumbers")), true);
    EXPECT_TRUE(preferences.isShown(EditorViewOption::lineNumbers));
}

} // namespace
