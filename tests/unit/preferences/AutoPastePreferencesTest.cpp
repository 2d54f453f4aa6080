// AutoPastePreferences: separator repair at creation, defaults, write-only-on-change.
#include "unit/preferences/PrintQt.h"
#include "platform/core/UserDefaults.h"
#include "preferences/AutoPastePreferences.h"
#include "unit/preferences/NotificationSpy.h"

#include <gtest/gtest.h>

namespace {

// Checks the separator and the preview switch used for automatic pasting. Creation replaces a
// missing or unknown separator in the defaults, but leaves the preview key alone. Later reads go
// back to the defaults and apply the fallback without repairing what is stored. Writes compare
// with that effective value, so they store and post only when it differs.
const QString separatorKey = QStringLiteral("autoPasteSeparator");
const QString previewKey = QStringLiteral("autoPasteShowsCopiedTextPreview");

// The stored names are matched exactly, so "Comma" is as unknown as "tab" or a number and becomes
// newLine. Known names such as "none" stay as they are.
TEST(AutoPastePreferencesTest, creationRepairsOnlyAnUnknownSeparator) {
    const struct {
        QVariant stored;
        const char *expected;
    } cases[] = {
        {QVariant(), "newLine"},
        {QStringLiteral("Comma"), "newLine"},
        {QStringLiteral("tab"), "newLine"},
        {QStringLiteral(""), "newLine"},
        {QVariant(qlonglong(1)), "newLine"},
        {QStringLiteral("commaSpace"), "commaSpace"},
        {QStringLiteral("none"), "none"},
    };
    for (const auto &c : cases) {
        UserDefaults defaults;
        if (c.stored.isValid()) defaults.setObject(separatorKey, c.stored);
        AutoPastePreferences preferences(defaults);
        EXPECT_EQ(defaults.stringValue(separatorKey), QString::fromLatin1(c.expected))
            << c.stored.toString().toStdString();
        // The preview default is not written at creation; it stays a fallback for reading.
        EXPECT_FALSE(defaults.contains(previewKey));
    }
}

TEST(AutoPastePreferencesTest, separatorStrings) {
    EXPECT_EQ(separatorString(AutoPasteSeparator::newLine), QStringLiteral("\n"));
    EXPECT_EQ(separatorString(AutoPasteSeparator::comma), QStringLiteral(","));
    EXPECT_EQ(separatorString(AutoPasteSeparator::commaSpace), QStringLiteral(", "));
    EXPECT_EQ(separatorString(AutoPasteSeparator::space), QStringLiteral(" "));
    // No separator means an empty string, so joined pieces follow each other directly.
    EXPECT_EQ(separatorString(AutoPasteSeparator::none), QString());
}

TEST(AutoPastePreferencesTest, separatorWritesOnlyRealChanges) {
    UserDefaults defaults;
    AutoPastePreferences preferences(defaults);
    NotificationSpy spy(AutoPastePreferences::didChangeNotification(), &preferences);
    // The second call repeats the value, so the two calls together post once.
    preferences.setSeparator(AutoPasteSeparator::comma);
    preferences.setSeparator(AutoPasteSeparator::comma);
    EXPECT_EQ(spy.take(), 1);
    EXPECT_EQ(defaults.stringValue(separatorKey), QStringLiteral("comma"));

    // Changed behind the store's back: read afresh. An unknown value reads as newLine, so writing
    // newLine is no change.
    defaults.setString(separatorKey, QStringLiteral("tab"));
    EXPECT_EQ(preferences.separator(), AutoPasteSeparator::newLine);
    preferences.setSeparator(AutoPasteSeparator::newLine);
    EXPECT_EQ(spy.take(), 0);
    // The unknown value therefore stays stored after creation, until a different separator is set
    // or a new preferences object repairs it.
    EXPECT_EQ(defaults.stringValue(separatorKey), QStringLiteral("tab"));
}

TEST(AutoPastePreferencesTest, previewDefaultsToOnAndWritesOnlyRealChanges) {
    UserDefaults defaults;
    AutoPastePreferences preferences(defaults);
    NotificationSpy spy(AutoPastePreferences::didChangeNotification(), &preferences);
    EXPECT_TRUE(preferences.showsCopiedTextPreview());
    // The switch reads as on while its key is absent, so turning it on again stores nothing.
    preferences.setShowsCopiedTextPreview(true);
    EXPECT_EQ(spy.take(), 0);
    EXPECT_FALSE(defaults.contains(previewKey));
    preferences.setShowsCopiedTextPreview(false);
    EXPECT_EQ(spy.take(), 1);
    EXPECT_EQ(defaults.boolValue(previewKey), false);

    // A string is not taken as a boolean, so even "false" reads as the default, on.
    defaults.setString(previewKey, QStringLiteral("false"));
    EXPECT_TRUE(preferences.showsCopiedTextPreview());
}

} // namespace
