// Operations on the quick-action order, the disabled set and the shortcuts.
#include "preferences/QuickActionPreferences.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "preferences/ShortcutValidator.h"

#include <algorithm>

// Keeps the quick-action settings in memory and in the user defaults in step, and tells observers
// about changes. The constructor loads a repaired copy and writes it back; afterwards reads are
// answered from that copy alone. A setter first rejects or ignores what changes nothing, then
// edits the copy and ends in save(), which writes and then notifies. Shortcuts have two layers,
// the stored text and the built-in default, and shortcut() decides between them for callers and
// for validation alike.
QuickActionPreferences::QuickActionPreferences(UserDefaults &defaults, ShortcutDisplayStyle messageStyle)
    : m_defaults(defaults), m_messageStyle(messageStyle), m_settings(QuickActionSettings::load(defaults)) {
    m_settings.write(m_defaults); // the stored form is canonical from now on
}

QString QuickActionPreferences::didChangeNotification() {
    return QStringLiteral("Quillet.QuickActionPreferencesDidChange");
}

// The switch has no default branch, so a compiler can warn when a new action is not handled here.
// The two line clean-ups have no default shortcut.
std::optional<QuickActionShortcut> QuickActionPreferences::defaultShortcut(QuickActionIdentifier action) {
    const QuickActionModifiers optionCommand = QuickActionModifier::option | QuickActionModifier::command;
    switch (action) {
    case QuickActionIdentifier::copy: return QuickActionShortcut::make(QStringLiteral("c"), optionCommand);
    case QuickActionIdentifier::autoPaste: return QuickActionShortcut::make(QStringLiteral("a"), optionCommand);
    case QuickActionIdentifier::pin: return QuickActionShortcut::make(QStringLiteral("p"), optionCommand);
    case QuickActionIdentifier::options:
        return QuickActionShortcut::make(QStringLiteral(","), QuickActionModifier::command);
    case QuickActionIdentifier::newTab:
        return QuickActionShortcut::make(QStringLiteral("t"), QuickActionModifier::command);
    case QuickActionIdentifier::newDocument:
        return QuickActionShortcut::make(QStringLiteral("n"), QuickActionModifier::command);
    case QuickActionIdentifier::removeEmptyLines:
    case QuickActionIdentifier::removeDuplicateLines: break;
    }
    return std::nullopt;
}

// Disabled actions keep their place in the full order, so one that is switched on again reappears
// where it was.
QList<QuickActionIdentifier> QuickActionPreferences::enabledActions() const {
    QList<QuickActionIdentifier> enabled;
    for (QuickActionIdentifier action : m_settings.orderedActions)
        if (isEnabled(action)) enabled.append(action);
    return enabled;
}

bool QuickActionPreferences::isEnabled(QuickActionIdentifier action) const {
    return !m_settings.disabledActions.contains(action);
}

void QuickActionPreferences::setEnabled(bool enabled, QuickActionIdentifier action) {
    // Setting the present state again neither writes nor notifies.
    if (enabled == isEnabled(action)) return;
    if (enabled)
        m_settings.disabledActions.erase(action);
    else
        m_settings.disabledActions.insert(action);
    save();
}

void QuickActionPreferences::moveAction(int from, int to) {
    const int count = int(m_settings.orderedActions.size());
    if (from < 0 || from >= count) return;
    // With eight actions the last position is 7, so a move from 2 to 20 becomes a move from 2 to
    // 7, and a move from 7 to 20 ends at the next test.
    to = std::clamp(to, 0, count - 1);
    if (from == to) return;
    m_settings.orderedActions.move(from, to);
    save();
}

std::optional<QuickActionShortcut> QuickActionPreferences::shortcut(QuickActionIdentifier action) const {
    // An entry for newDocument would be ignored, which keeps its shortcut fixed.
    if (action != QuickActionIdentifier::newDocument) {
        const auto entry = m_settings.storedShortcuts.find(action);
        if (entry != m_settings.storedShortcuts.end()) {
            // A missing entry and an empty one differ: missing means the default applies, empty
            // means no shortcut at all. Text that cannot be parsed or lacks command falls through
            // to the default.
            if (entry->second.isEmpty()) return std::nullopt;
            const std::optional<QuickActionShortcut> stored = QuickActionShortcut::fromStorageForm(entry->second);
            if (stored && stored->hasCommand()) return stored;
        }
    }
    return defaultShortcut(action);
}

std::optional<QString> QuickActionPreferences::setShortcut(const std::optional<QuickActionShortcut> &shortcut,
                                                           QuickActionIdentifier action) {
    if (action == QuickActionIdentifier::newDocument) return ShortcutValidator::fixedNewDocumentMessage(m_messageStyle);
    if (!shortcut) {
        // The entry is emptied, not erased, since erasing it would bring the default back.
        m_settings.storedShortcuts[action] = QString();
        save();
        return std::nullopt;
    }
    // Validation comes before the assignment, so a refused shortcut leaves the old one stored and
    // sends no notification.
    if (std::optional<QString> message = validationMessage(*shortcut, action)) return message;
    m_settings.storedShortcuts[action] = shortcut->storageForm();
    save();
    return std::nullopt;
}

void QuickActionPreferences::restoreDefaultShortcuts() {
    m_settings.storedShortcuts.clear();
    // Actions without a default end up with no entry, for which shortcut() also returns none. All
    // defaults are stored before the single save, so observers never see a half-restored set.
    for (QuickActionIdentifier action : allQuickActions()) {
        if (action == QuickActionIdentifier::newDocument) continue;
        if (const std::optional<QuickActionShortcut> fallback = defaultShortcut(action))
            m_settings.storedShortcuts[action] = fallback->storageForm();
    }
    save();
}

std::optional<QString> QuickActionPreferences::validationMessage(const QuickActionShortcut &shortcut,
                                                                 QuickActionIdentifier action) const {
    // The callback supplies the shortcuts in effect, so a clash with another action's unstored
    // default can be found too. It needs this-> because the parameter hides the method of the same
    // name.
    return ShortcutValidator::validationMessage(
        shortcut, action, [this](QuickActionIdentifier other) { return this->shortcut(other); }, m_messageStyle);
}

// The change must already be in m_settings. Writing comes before posting, so an observer that
// reads the defaults finds the new values.
void QuickActionPreferences::save() {
    m_settings.write(m_defaults);
    NotificationCenter::defaultCenter().post(didChangeNotification(), this);
}
