// ApplicationPreferences: migration at creation, validated reads, silent and announced writes.
#include "unit/preferences/PrintQt.h"
#include "platform/core/UserDefaults.h"
#include "preferences/ApplicationPreferences.h"
#include "unit/preferences/NotificationSpy.h"

#include <gtest/gtest.h>

namespace {

// Checks the application settings from their migration at creation to their later reads and
// writes. The constructor repairs or fills in the icon style and the menu bar visibility, so old
// values must be stored before the object is made. Afterwards the getters read the defaults afresh
// and replace unusable values by a fallback, while the setters compare with the current value
// before they write. Changes are announced through one shared notification, except for the last
// settings pane, which is stored silently.
const QString dockKey = QStringLiteral("dockIconStyle");
const QString visibilityKey = QStringLiteral("menuBarVisibility");
const QString legacyKey = QStringLiteral("showsMenuBarIcon");

// Creation alone writes the two migrated keys. The window size is served as 660 by 420 without
// being stored, and the old boolean key is not created.
TEST(ApplicationPreferencesTest, firstLaunchWritesIconStyleAndVisibility) {
    UserDefaults defaults;
    ApplicationPreferences preferences(defaults);
    EXPECT_EQ(defaults.stringValue(dockKey), QStringLiteral("white"));
    EXPECT_EQ(defaults.stringValue(visibilityKey), QStringLiteral("autoPasteOnly"));
    EXPECT_FALSE(defaults.contains(legacyKey));
    EXPECT_FALSE(defaults.contains(QStringLiteral("defaultWindowWidth")));
    EXPECT_EQ(preferences.defaultWindowWidth(), 660);
    EXPECT_EQ(preferences.defaultWindowHeight(), 420);
    EXPECT_FALSE(preferences.quitWhenLastWindowCloses());
    EXPECT_EQ(preferences.lastSettingsPane(), SettingsPane::application);
}

// The visibility is settled in order: a valid stored string is kept, an unusable one becomes
// autoPasteOnly, and the old flag counts only when the key is absent. So "always" with a legacy
// true ends as autoPasteOnly, not show. A legacy false does not mean hide, because it also ends as
// autoPasteOnly.
TEST(ApplicationPreferencesTest, migratesStoredValues) {
    const struct {
        const char *name;
        QVariant dock, visibility, legacy; // invalid = absent
        const char *expectedDock, *expectedVisibility;
    } cases[] = {
        {"black kept", QStringLiteral("black"), {}, {}, "black", "autoPasteOnly"},
        {"unknown style repaired", QStringLiteral("Black"), {}, {}, "white", "autoPasteOnly"},
        {"style of the wrong type", QVariant(qlonglong(1)), {}, {}, "white", "autoPasteOnly"},
        {"legacy true shows", {}, {}, QVariant(true), "white", "show"},
        {"legacy false is not hide", {}, {}, QVariant(false), "white", "autoPasteOnly"},
        {"legacy of another kind", {}, {}, QStringLiteral("yes"), "white", "autoPasteOnly"},
        {"valid visibility kept over legacy", {}, QStringLiteral("hide"), QVariant(true), "white", "hide"},
        {"unknown visibility repaired", {}, QStringLiteral("always"), QVariant(true), "white", "autoPasteOnly"},
        {"visibility of the wrong type", {}, QVariant(true), {}, "white", "autoPasteOnly"},
    };
    for (const auto &c : cases) {
        // A new store for each case keeps one row's migrated values from deciding the next row.
        UserDefaults defaults;
        if (c.dock.isValid()) defaults.setObject(dockKey, c.dock);
        if (c.visibility.isValid()) defaults.setObject(visibilityKey, c.visibility);
        if (c.legacy.isValid()) defaults.setObject(legacyKey, c.legacy);
        // Migration runs inside this constructor, so the values above have to be stored first.
        ApplicationPreferences preferences(defaults);
        EXPECT_EQ(defaults.stringValue(dockKey), QString::fromLatin1(c.expectedDock)) << c.name;
        EXPECT_EQ(defaults.stringValue(visibilityKey), QString::fromLatin1(c.expectedVisibility)) << c.name;
        // The legacy key is only read, never removed or rewritten by the migration.
        EXPECT_EQ(defaults.object(legacyKey), c.legacy) << c.name;
    }
}

TEST(ApplicationPreferencesTest, visibilityWritesKeepTheLegacyFlagInStep) {
    UserDefaults defaults;
    ApplicationPreferences preferences(defaults);
    NotificationSpy spy(ApplicationPreferences::didChangeNotification(), &preferences);

    // Migration has already stored this value, so the call is no change and leaves the old flag
    // absent.
    preferences.setMenuBarVisibility(MenuBarVisibility::autoPasteOnly);
    EXPECT_EQ(spy.take(), 0);
    EXPECT_FALSE(defaults.contains(legacyKey));

    // A real change writes both keys but posts once; the old flag becomes false for hide and true
    // for show.
    preferences.setMenuBarVisibility(MenuBarVisibility::hide);
    EXPECT_EQ(spy.take(), 1);
    EXPECT_EQ(defaults.stringValue(visibilityKey), QStringLiteral("hide"));
    EXPECT_EQ(defaults.boolValue(legacyKey), false);

    preferences.setMenuBarVisibility(MenuBarVisibility::show);
    EXPECT_EQ(spy.take(), 1);
    EXPECT_EQ(defaults.boolValue(legacyKey), true);
    EXPECT_EQ(preferences.menuBarVisibility(), MenuBarVisibility::show);
}

// Values are changed in the store after creation, past the migration, so the getters must validate
// for themselves. The match is exact: "BLACK" reads as white, while "black" reads as black.
TEST(ApplicationPreferencesTest, readsFollowTheStoreAndFallBack) {
    UserDefaults defaults;
    ApplicationPreferences preferences(defaults);
    defaults.setString(dockKey, QStringLiteral("BLACK"));
    EXPECT_EQ(preferences.dockIconStyle(), DockIconStyle::white);
    defaults.setString(dockKey, QStringLiteral("black"));
    EXPECT_EQ(preferences.dockIconStyle(), DockIconStyle::black);
    defaults.setString(visibilityKey, QStringLiteral("Show"));
    EXPECT_EQ(preferences.menuBarVisibility(), MenuBarVisibility::autoPasteOnly);
    // A boolean is not accepted as a number, so the width falls back to 660 instead of becoming 1.
    defaults.setObject(QStringLiteral("defaultWindowWidth"), QVariant(true));
    EXPECT_EQ(preferences.defaultWindowWidth(), 660);
    // The string "true" is not accepted as a boolean, so the setting keeps its default of false.
    defaults.setObject(QStringLiteral("quitWhenLastWindowCloses"), QStringLiteral("true"));
    EXPECT_FALSE(preferences.quitWhenLastWindowCloses());
    // The capital in "QuickActions" makes it an unknown name, which falls back to the application
    // pane.
    for (const auto &[raw, pane] :
         {std::pair{"textEditor", SettingsPane::textEditor}, std::pair{"quickActions", SettingsPane::quickActions},
          std::pair{"QuickActions", SettingsPane::application}}) {
        defaults.setString(QStringLiteral("Quillet.Settings.LastPane"), QString::fromLatin1(raw));
        EXPECT_EQ(preferences.lastSettingsPane(), pane) << raw;
    }
}

TEST(ApplicationPreferencesTest, windowSizeBelowTheMinimumIsIgnored) {
    UserDefaults defaults;
    ApplicationPreferences preferences(defaults);
    NotificationSpy spy(ApplicationPreferences::didChangeNotification(), &preferences);

    // Values under the minimum are dropped, not raised to it: a height of 109 misses the limit of
    // 110 by one and leaves no key behind.
    preferences.setDefaultWindowWidth(150);
    preferences.setDefaultWindowHeight(109);
    EXPECT_EQ(spy.take(), 0);
    EXPECT_FALSE(defaults.contains(QStringLiteral("defaultWindowWidth")));
    EXPECT_FALSE(defaults.contains(QStringLiteral("defaultWindowHeight")));

    // The limits themselves are accepted. Width and height are separate properties, so two writes
    // give two posts.
    preferences.setDefaultWindowWidth(160);
    preferences.setDefaultWindowHeight(110);
    EXPECT_EQ(spy.take(), 2);
    EXPECT_EQ(defaults.integerValue(QStringLiteral("defaultWindowWidth")), 160);
    EXPECT_EQ(preferences.defaultWindowHeight(), 110);

    preferences.setDefaultWindowWidth(160);
    EXPECT_EQ(spy.take(), 0);
    // Writing the default while the key is absent is no change either.
    UserDefaults fresh;
    ApplicationPreferences other(fresh);
    NotificationSpy otherSpy(ApplicationPreferences::didChangeNotification(), &other);
    // The setter compares with the effective value, which is 660 for an absent key, so the default
    // is not written out.
    other.setDefaultWindowWidth(660);
    EXPECT_EQ(otherSpy.count(), 0);
    EXPECT_FALSE(fresh.contains(QStringLiteral("defaultWindowWidth")));
}

// The first pair of calls repeats the values in force and is silent. The second pair changes two
// properties and gives two posts, not one combined post.
TEST(ApplicationPreferencesTest, eachAnnouncedPropertyPostsOncePerChange) {
    UserDefaults defaults;
    ApplicationPreferences preferences(defaults);
    NotificationSpy spy(ApplicationPreferences::didChangeNotification(), &preferences);
    preferences.setDockIconStyle(DockIconStyle::white);
    preferences.setQuitWhenLastWindowCloses(false);
    EXPECT_EQ(spy.take(), 0);
    preferences.setDockIconStyle(DockIconStyle::black);
    preferences.setQuitWhenLastWindowCloses(true);
    EXPECT_EQ(spy.take(), 2);
    EXPECT_EQ(defaults.stringValue(dockKey), QStringLiteral("black"));
    EXPECT_EQ(defaults.boolValue(QStringLiteral("quitWhenLastWindowCloses")), true);
}

// The pane is stored like the other settings, but observers are not told, so code that must follow
// it cannot rely on the notification.
TEST(ApplicationPreferencesTest, lastSettingsPaneIsWrittenSilently) {
    UserDefaults defaults;
    ApplicationPreferences preferences(defaults);
    NotificationSpy spy(ApplicationPreferences::didChangeNotification(), &preferences);
    preferences.setLastSettingsPane(SettingsPane::quickActions);
    preferences.setLastSettingsPane(SettingsPane::quickActions);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("Quillet.Settings.LastPane")), QStringLiteral("quickActions"));
}

} // namespace
