// Reading, writing and announcing the editors' appearance mode.
#include "preferences/AppearancePreferences.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"

namespace {
// Serves the mode from memory after one read of the defaults, where a missing or unknown text
// becomes automatic.
const QString modeKey = QStringLiteral("appearanceMode");
}

AppearancePreferences::AppearancePreferences(UserDefaults &defaults)
    : m_defaults(defaults), m_mode(enumFromRawValue<AppearanceMode>(defaults.stringValue(modeKey).value_or(QString()))
                                       .value_or(AppearanceMode::automatic)) {}

QString AppearancePreferences::didChangeNotification() { return QStringLiteral("Quillet.AppearanceModeDidChange"); }

void AppearancePreferences::setMode(AppearanceMode mode) {
    if (mode == m_mode) return;
    // Memory and defaults are both updated before the notification, so an observer that calls
    // mode() gets the new value.
    m_mode = mode;
    m_defaults.setString(modeKey, rawValue(mode));
    NotificationCenter::defaultCenter().post(didChangeNotification(), this);
}
