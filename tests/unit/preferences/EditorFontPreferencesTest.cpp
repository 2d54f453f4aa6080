// EditorFontPreferences: the point-size rule, clamping, and falling back to the system font.
#include "unit/preferences/PrintQt.h"
#include "platform/core/UserDefaults.h"
#include "preferences/EditorFontPreferences.h"
#include "preferences/EditorFontResolver.h"
#include "unit/preferences/NotificationSpy.h"

#include <QFontDatabase>
#include <gtest/gtest.h>
#include <limits>

namespace {

const QString sizeKey = QStringLiteral("editorFontSize");

TEST(EditorFontPreferencesTest, storedPointSizeRule) {
    const struct {
        const char *name;
        QVariant stored;
        int expected;
    } cases[] = {
        {"absent", QVariant(), 11},
        {"integer", QVariant(qlonglong(12)), 12},
        {"whole double", QVariant(12.0), 12},
        {"half", QVariant(12.5), 11},
        {"string", QVariant(QStringLiteral("12")), 11},
        {"boolean", QVariant(true), 11},
        {"lowest", QVariant(qlonglong(8)), 8},
        {"highest", QVariant(72.0), 72},
        {"too small", QVariant(qlonglong(7)), 11},
        {"too large", QVariant(qlonglong(73)), 11},
        {"just under the top", QVariant(71.9999), 11},
        {"nan", QVariant(std::numeric_limits<double>::quiet_NaN()), 11},
        {"infinite", QVariant(std::numeric_limits<double>::infinity()), 11},
    };
    for (const auto &c : cases) {
        UserDefaults defaults;
        if (c.stored.isValid()) defaults.setObject(sizeKey, c.stored);
        EditorFontPreferences preferences(defaults);
        EXPECT_EQ(preferences.storedPointSize(), c.expected) << c.name;
    }
}

TEST(EditorFontPreferencesTest, pointSizeIsClampedAndPostedOnlyOnChange) {
    UserDefaults defaults;
    EditorFontPreferences preferences(defaults);
    NotificationSpy spy(EditorFontPreferences::didChangeNotification(), &preferences);

    preferences.setPointSize(5);
    EXPECT_EQ(preferences.storedPointSize(), 8);
    EXPECT_EQ(defaults.integerValue(sizeKey), 8);
    EXPECT_EQ(spy.take(), 1);

    preferences.setPointSize(8);
    preferences.setPointSize(-100);
    EXPECT_EQ(spy.take(), 0);

    preferences.setPointSize(100);
    EXPECT_EQ(preferences.storedPointSize(), 72);
    EXPECT_EQ(defaults.integerValue(sizeKey), 72);
    EXPECT_EQ(spy.take(), 1);
}

TEST(EditorFontPreferencesTest, familyReadsExactRawValuesAndPostsOnChange) {
    UserDefaults defaults;
    defaults.setString(QStringLiteral("editorFontFamily"), QStringLiteral("Georgia"));
    EXPECT_EQ(EditorFontPreferences(defaults).family(), EditorFontFamily::system);
    defaults.setString(QStringLiteral("editorFontFamily"), QStringLiteral("georgia"));
    EditorFontPreferences preferences(defaults);
    EXPECT_EQ(preferences.family(), EditorFontFamily::georgia);

    NotificationSpy spy(EditorFontPreferences::didChangeNotification(), &preferences);
    preferences.setFamily(EditorFontFamily::georgia);
    EXPECT_EQ(spy.take(), 0);
    preferences.setFamily(EditorFontFamily::comicSans);
    EXPECT_EQ(spy.take(), 1);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("editorFontFamily")), QStringLiteral("comicSans"));
}

TEST(EditorFontPreferencesTest, missingFamilyGivesTheSystemFontAtTheChosenSize) {
    // The machines this runs on carry no Microsoft or Apple fonts.
    ASSERT_FALSE(QFontDatabase::hasFamily(QStringLiteral("Comic Sans MS")));
    const QFont font = EditorFontResolver::font(EditorFontFamily::comicSans, 17);
    const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    EXPECT_EQ(font.family(), system.family());
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 17.0);

    UserDefaults defaults;
    EditorFontPreferences preferences(defaults);
    preferences.setFamily(EditorFontFamily::comicSans);
    preferences.setPointSize(20);
    EXPECT_EQ(preferences.font().family(), system.family());
    EXPECT_DOUBLE_EQ(preferences.font().pointSizeF(), 20.0);
}

TEST(EditorFontPreferencesTest, installedFamilyIsUsedByName) {
    // Every family maps to its name; system requests none.
    EXPECT_EQ(EditorFontResolver::familyName(EditorFontFamily::system), std::nullopt);
    EXPECT_EQ(EditorFontResolver::familyName(EditorFontFamily::comicSans), QStringLiteral("Comic Sans MS"));
    EXPECT_EQ(EditorFontResolver::familyName(EditorFontFamily::timesNewRoman), QStringLiteral("Times New Roman"));
    EXPECT_EQ(EditorFontResolver::familyName(EditorFontFamily::helveticaNeue), QStringLiteral("Helvetica Neue"));
    for (EditorFontFamily family : allCases<EditorFontFamily>()) {
        const std::optional<QString> name = EditorFontResolver::familyName(family);
        if (!name || !QFontDatabase::hasFamily(*name)) continue;
        const QFont font = EditorFontResolver::font(family, 13);
        EXPECT_EQ(font.family(), *name);
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 13.0);
    }
}

} // namespace
