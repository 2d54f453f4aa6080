// The defaults file after the stores are created on an empty or a legacy configuration.
#include "unit/preferences/PrintQt.h"
#include "platform/core/UserDefaults.h"
#include "preferences/AppearancePreferences.h"
#include "preferences/ApplicationPreferences.h"
#include "preferences/AutoPastePreferences.h"
#include "preferences/DocumentStatisticsPreferences.h"
#include "preferences/EditorFontPreferences.h"
#include "preferences/QuickActionPreferences.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Creates all six preference stores on one defaults file, saves it, and compares the JSON on disk
// with what construction alone should leave there. One test starts from a path it has written
// nothing to, the other from a file with older keys and spellings. Both use the same helper, so
// starting content must be on disk before the call.
QJsonObject createStoresAndReadFile(const QString &path) {
    {
        // Declared before the stores so that it is destroyed after them, and the inner scope ends
        // both before the file is read.
        UserDefaults defaults(path);
        AppearancePreferences appearance(defaults);
        ApplicationPreferences application(defaults);
        EditorFontPreferences font(defaults);
        DocumentStatisticsPreferences statistics(defaults);
        AutoPastePreferences autoPaste(defaults);
        QuickActionPreferences quickActions(defaults);
        // Checked here so that a failed save is reported as such and not only as a JSON mismatch
        // later. EXPECT is needed because ASSERT macros cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(defaults.synchronize());
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object();
}

TEST(PreferencesFirstLaunchTest, emptyConfigurationGetsTheCreationValues) {
    // The path includes a Quillet folder that this test does not create itself.
    const QString path = testsupport::makeTempDir() + QStringLiteral("/Quillet/defaults.json");
    const QJsonObject stored = createStoresAndReadFile(path);
    const QJsonObject expected{
        {QStringLiteral("quickActionOrder"),
         QJsonArray{QStringLiteral("copy"), QStringLiteral("autoPaste"), QStringLiteral("pin"),
                    QStringLiteral("removeEmptyLines"), QStringLiteral("removeDuplicateLines"),
                    QStringLiteral("newTab"), QStringLiteral("newDocument"), QStringLiteral("options")}},
        {QStringLiteral("disabledQuickActions"),
         QJsonArray{QStringLiteral("newDocument"), QStringLiteral("newTab"), QStringLiteral("options"),
                    QStringLiteral("removeDuplicateLines"), QStringLiteral("removeEmptyLines")}},
        {QStringLiteral("quickActionShortcuts"), QJsonObject()},
        {QStringLiteral("autoPasteSeparator"), QStringLiteral("newLine")},
        {QStringLiteral("dockIconStyle"), QStringLiteral("white")},
        {QStringLiteral("menuBarVisibility"), QStringLiteral("autoPasteOnly")},
        {QStringLiteral("documentStatisticsMetrics"), 0},
    };
    // The whole object is compared, so an extra key written at creation fails the test just like a
    // missing one.
    EXPECT_EQ(stored, expected) << QJsonDocument(stored).toJson().toStdString();
}

TEST(PreferencesFirstLaunchTest, legacyValuesAreMigrated) {
    const QString path = testsupport::makeTempDir() + QStringLiteral("/defaults.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"showsMenuBarIcon": true, "showsDocumentStatisticsBar": true, "autoPasteSeparator": "Comma",
                  "quickActionOrder": ["copy", "pin", "options"],
                  "quickActionShortcuts": {"pin": "Command+Shift+S", "newDocument": "command+d"}})");
    file.close();
    const QJsonObject stored = createStoresAndReadFile(path);
    // The old boolean true becomes "show", whereas an empty configuration gets "autoPasteOnly".
    EXPECT_EQ(stored.value(QStringLiteral("menuBarVisibility")), QStringLiteral("show"));
    // Migration leaves the old key in the file.
    EXPECT_EQ(stored.value(QStringLiteral("showsMenuBarIcon")), true);
    // The old bar flag turns on all three metric bits, 1 + 2 + 4 = 7; without it the value is 0.
    EXPECT_EQ(stored.value(QStringLiteral("documentStatisticsMetrics")), 7);
    // The capitalised "Comma" is not accepted, so the creation value replaces it.
    EXPECT_EQ(stored.value(QStringLiteral("autoPasteSeparator")), QStringLiteral("newLine"));
    EXPECT_EQ(stored.value(QStringLiteral("quickActionOrder")).toArray().size(), 8);
    // The pin entry is rewritten in lower case with shift before command, and the newDocument
    // entry is dropped.
    EXPECT_EQ(stored.value(QStringLiteral("quickActionShortcuts")),
              QJsonObject({{QStringLiteral("pin"), QStringLiteral("shift+command+s")}}));
}

} // namespace
