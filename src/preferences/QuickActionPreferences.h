// The persistent order, on/off state and shortcuts of the quick actions.
#pragma once

#include "preferences/QuickActionSettings.h"
#include "preferences/QuickActionShortcut.h"
#include "preferences/ShortcutDisplay.h"

#include <optional>

class UserDefaults;

// Keys "quickActionOrder", "disabledQuickActions" and "quickActionShortcuts". Creation loads,
// repairs and writes them back without posting; every change writes all three and posts
// didChangeNotification() once (sender: this store).
class QuickActionPreferences {
public:
    // messageStyle: how messages that name a shortcut show it ("⌘N" or "Ctrl+N").
    explicit QuickActionPreferences(UserDefaults &defaults,
                                    ShortcutDisplayStyle messageStyle = ShortcutDisplay::platformStyle());
    QuickActionPreferences(const QuickActionPreferences &) = delete;
    QuickActionPreferences &operator=(const QuickActionPreferences &) = delete;

    static QString didChangeNotification();

    // The fixed default of an action, if it has one (newDocument: command + N, unchangeable).
    static std::optional<QuickActionShortcut> defaultShortcut(QuickActionIdentifier action);

    UserDefaults &defaults() const { return m_defaults; }

    const QList<QuickActionIdentifier> &orderedActions() const { return m_settings.orderedActions; }
    // The order without the disabled actions: what a note window shows in its title bar.
    QList<QuickActionIdentifier> enabledActions() const;
    const std::set<QuickActionIdentifier> &disabledActions() const { return m_settings.disabledActions; }
    const std::map<QuickActionIdentifier, QString> &storedShortcuts() const { return m_settings.storedShortcuts; }

    bool isEnabled(QuickActionIdentifier action) const;
    void setEnabled(bool enabled, QuickActionIdentifier action);

    // Moves the action at `from` to `to` (clamped; a position in the list after removal).
    // A `from` out of range, or no movement, does nothing.
    void moveAction(int from, int to);

    // The shortcut in effect: the user's, none when the user removed it, else the default.
    std::optional<QuickActionShortcut> shortcut(QuickActionIdentifier action) const;
    // Stores the shortcut (nullopt removes it) and returns nullopt, or returns why it was refused
    // and changes nothing.
    std::optional<QString> setShortcut(const std::optional<QuickActionShortcut> &shortcut,
                                       QuickActionIdentifier action);
    // Forgets every user change: the defaults are stored for all actions but newDocument.
    void restoreDefaultShortcuts();

    std::optional<QString> validationMessage(const QuickActionShortcut &shortcut, QuickActionIdentifier action) const;

private:
    void save();

    UserDefaults &m_defaults;
    ShortcutDisplayStyle m_messageStyle;
    QuickActionSettings m_settings;
};
