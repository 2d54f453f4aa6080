// Reading, validating, writing and announcing the editor font settings.
#include "preferences/EditorFontPreferences.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "preferences/EditorFontResolver.h"

#include <algorithm>
#include <cmath>

namespace {
// Loads family and size into members once, validating both on the way in, and serves later reads
// from those members, so a change made to the defaults elsewhere goes unnoticed by this object. An
// unusable stored value is replaced in memory only and stays in the defaults until a setter
// overwrites it. Setters update the member, then the store, then post, so an observer reading back
// gets the new value. font() hands both members to EditorFontResolver.
const QString familyKey = QStringLiteral("editorFontFamily");
const QString sizeKey = QStringLiteral("editorFontSize");
} // namespace

EditorFontPreferences::EditorFontPreferences(UserDefaults &defaults)
    : m_defaults(defaults), m_storedPointSize(pointSizeFromStoredValue(defaults.object(sizeKey))),
      m_family(enumFromRawValue<EditorFontFamily>(defaults.stringValue(familyKey).value_or(QString()))
                   .value_or(EditorFontFamily::system)) {}

QString EditorFontPreferences::didChangeNotification() {
    return QStringLiteral("Quillet.EditorFontPreferencesDidChange");
}

int EditorFontPreferences::pointSizeFromStoredValue(const QVariant &stored) {
    const int type = stored.typeId();
    if (type != QMetaType::LongLong && type != QMetaType::Double) return defaultPointSize; // booleans too
    // 12.0 equals its rounded value and gives 12; 12.5 rounds to 13, differs and gives 11, as do 7
    // and 73.
    const double value = stored.toDouble();
    // std::round rounds halves away from zero, so 12.5 is not whole.
    if (!std::isfinite(value) || value < minimumPointSize || value > maximumPointSize || value != std::round(value))
        return defaultPointSize;
    return static_cast<int>(value);
}

void EditorFontPreferences::setFamily(EditorFontFamily family) {
    if (family == m_family) return;
    m_family = family;
    m_defaults.setString(familyKey, rawValue(family));
    NotificationCenter::defaultCenter().post(didChangeNotification(), this);
}

void EditorFontPreferences::setPointSize(int pointSize) {
    const int clamped = std::clamp(pointSize, minimumPointSize, maximumPointSize);
    // Compares after clamping: at 72, a request for 100 becomes 72 and neither writes nor posts.
    if (clamped == m_storedPointSize) return;
    m_storedPointSize = clamped;
    m_defaults.setInteger(sizeKey, clamped);
    NotificationCenter::defaultCenter().post(didChangeNotification(), this);
}

QFont EditorFontPreferences::font() const { return EditorFontResolver::font(m_family, m_storedPointSize); }
