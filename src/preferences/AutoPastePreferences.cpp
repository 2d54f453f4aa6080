// Reading, repairing, writing and announcing the Auto Paste settings.
#include "preferences/AutoPastePreferences.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"

namespace {
// Backs the Auto Paste settings with two keys in the given defaults and holds no copy of either
// value, so each getter goes to the store. The constructor puts a usable separator in place first.
// A setter compares with what its own getter returns, writes, then posts, so an observer that
// reads back in response finds the new value.
const QString separatorKey = QStringLiteral("autoPasteSeparator");
const QString previewKey = QStringLiteral("autoPasteShowsCopiedTextPreview");

std::optional<AutoPasteSeparator> storedSeparator(const UserDefaults &defaults) {
    return enumFromRawValue<AutoPasteSeparator>(defaults.stringValue(separatorKey).value_or(QString()));
}
} // namespace

AutoPastePreferences::AutoPastePreferences(UserDefaults &defaults) : m_defaults(defaults) {
    // The preview key is left alone: absent means on.
    if (!storedSeparator(m_defaults)) m_defaults.setString(separatorKey, rawValue(AutoPasteSeparator::newLine));
}

QString AutoPastePreferences::didChangeNotification() {
    return QStringLiteral("Quillet.AutoPastePreferencesDidChange");
}

AutoPasteSeparator AutoPastePreferences::separator() const {
    return storedSeparator(m_defaults).value_or(AutoPasteSeparator::newLine);
}

void AutoPastePreferences::setSeparator(AutoPasteSeparator separator) {
    if (separator == this->separator()) return;
    m_defaults.setString(separatorKey, rawValue(separator));
    NotificationCenter::defaultCenter().post(didChangeNotification(), this);
}

bool AutoPastePreferences::showsCopiedTextPreview() const { return m_defaults.boolValue(previewKey).value_or(true); }

void AutoPastePreferences::setShowsCopiedTextPreview(bool shows) {
    // With the key absent the getter yields true, so setting true writes nothing and leaves it
    // absent; setting false is what creates the key.
    if (shows == showsCopiedTextPreview()) return;
    m_defaults.setBool(previewKey, shows);
    NotificationCenter::defaultCenter().post(didChangeNotification(), this);
}
