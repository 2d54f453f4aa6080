// Reading, writing, announcing and migrating the application-wide settings.
#include "preferences/ApplicationPreferences.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "preferences/IntegerSetting.h"

namespace {
// Keeps no setting in memory: getters read the defaults each time and replace missing or unknown
// enum texts with a fallback. The constructor runs migrate() before any getter can be called. Most
// setters compare with the getter's answer, write only a difference and then post one notification
// that does not say which setting changed.
const QString dockIconStyleKey = QStringLiteral("dockIconStyle");
const QString menuBarVisibilityKey = QStringLiteral("menuBarVisibility");
const QString legacyShowsMenuBarIconKey = QStringLiteral("showsMenuBarIcon");
const QString quitKey = QStringLiteral("quitWhenLastWindowCloses");
const QString widthKey = QStringLiteral("defaultWindowWidth");
const QString heightKey = QStringLiteral("defaultWindowHeight");
const QString lastPaneKey = QStringLiteral("Quillet.Settings.LastPane");
} // namespace

ApplicationPreferences::ApplicationPreferences(UserDefaults &defaults) : m_defaults(defaults) { migrate(); }

QString ApplicationPreferences::didChangeNotification() {
    return QStringLiteral("Quillet.ApplicationPreferencesDidChange");
}

// This runs at every creation. Once the stored texts are valid, a further run writes nothing.
void ApplicationPreferences::migrate() {
    // An unknown or mistyped icon style is repaired; "white" is written on first launch too.
    if (!enumFromRawValue<DockIconStyle>(m_defaults.stringValue(dockIconStyleKey).value_or(QString())))
        m_defaults.setString(dockIconStyleKey, rawValue(DockIconStyle::white));

    // Once the newer key exists, the old flag is no longer consulted. An unknown text is replaced
    // by autoPasteOnly whatever the flag says.
    if (m_defaults.contains(menuBarVisibilityKey)) {
        if (!enumFromRawValue<MenuBarVisibility>(m_defaults.stringValue(menuBarVisibilityKey).value_or(QString())))
            m_defaults.setString(menuBarVisibilityKey, rawValue(MenuBarVisibility::autoPasteOnly));
        return;
    }
    // Older versions only had an on/off flag, where off still showed the item during Auto Paste.
    const bool showed = m_defaults.boolValue(legacyShowsMenuBarIconKey).value_or(false);
    // A stored true becomes show; false and a missing flag both become autoPasteOnly, which is
    // therefore the result on a first launch.
    const MenuBarVisibility derived = showed ? MenuBarVisibility::show : MenuBarVisibility::autoPasteOnly;
    m_defaults.setString(menuBarVisibilityKey, rawValue(derived));
}

void ApplicationPreferences::post() { NotificationCenter::defaultCenter().post(didChangeNotification(), this); }

DockIconStyle ApplicationPreferences::dockIconStyle() const {
    // A missing entry is an empty optional, which equals no string, so it counts as white like any
    // text other than "black".
    return m_defaults.stringValue(dockIconStyleKey) == QStringLiteral("black") ? DockIconStyle::black
                                                                               : DockIconStyle::white;
}

void ApplicationPreferences::setDockIconStyle(DockIconStyle style) {
    if (style == dockIconStyle()) return;
    m_defaults.setString(dockIconStyleKey, rawValue(style));
    post();
}

MenuBarVisibility ApplicationPreferences::menuBarVisibility() const {
    return enumFromRawValue<MenuBarVisibility>(m_defaults.stringValue(menuBarVisibilityKey).value_or(QString()))
        .value_or(MenuBarVisibility::autoPasteOnly);
}

void ApplicationPreferences::setMenuBarVisibility(MenuBarVisibility visibility) {
    if (visibility == menuBarVisibility()) return;
    m_defaults.setString(menuBarVisibilityKey, rawValue(visibility));
    // The old flag is kept in step with the new key. It is true for show alone, the reverse of how
    // migrate() reads it.
    m_defaults.setBool(legacyShowsMenuBarIconKey, visibility == MenuBarVisibility::show);
    post();
}

bool ApplicationPreferences::quitWhenLastWindowCloses() const { return m_defaults.boolForKey(quitKey); }

void ApplicationPreferences::setQuitWhenLastWindowCloses(bool quit) {
    if (quit == quitWhenLastWindowCloses()) return;
    m_defaults.setBool(quitKey, quit);
    post();
}

qlonglong ApplicationPreferences::defaultWindowWidth() const {
    return integerSetting(m_defaults, widthKey, minimumWindowWidth, defaultWindowWidthValue);
}

void ApplicationPreferences::setDefaultWindowWidth(qlonglong width) {
    // A width below the minimum is dropped, not raised to it, and the previous setting stays. The
    // minimum itself is accepted.
    if (width < minimumWindowWidth || width == defaultWindowWidth()) return;
    m_defaults.setInteger(widthKey, width);
    post();
}

qlonglong ApplicationPreferences::defaultWindowHeight() const {
    return integerSetting(m_defaults, heightKey, minimumWindowHeight, defaultWindowHeightValue);
}

void ApplicationPreferences::setDefaultWindowHeight(qlonglong height) {
    if (height < minimumWindowHeight || height == defaultWindowHeight()) return;
    m_defaults.setInteger(heightKey, height);
    // Width and height post separately, so changing both notifies observers twice, and the first
    // time the height is still the old one if the width was set first.
    post();
}

SettingsPane ApplicationPreferences::lastSettingsPane() const {
    return enumFromRawValue<SettingsPane>(m_defaults.stringValue(lastPaneKey).value_or(QString()))
        .value_or(SettingsPane::application);
}

void ApplicationPreferences::setLastSettingsPane(SettingsPane pane) {
    // The pane is written without a comparison and without a notification, so observers do not
    // hear of a pane switch.
    m_defaults.setString(lastPaneKey, rawValue(pane));
}
