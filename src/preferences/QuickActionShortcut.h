// A quick action's keyboard shortcut: one lower-case key and a set of modifiers.
#pragma once

#include "preferences/QuickActionModifiers.h"

#include <QKeySequence>
#include <QString>
#include <optional>

class QKeyEvent;

// Always valid: the key is one grapheme, lower case, neither white space nor a line break.
class QuickActionShortcut {
public:
    // nullopt when the key does not normalise to a single allowed character.
    static std::optional<QuickActionShortcut> make(const QString &key, QuickActionModifiers modifiers);
    // From a key press: the key's character ignoring modifiers, and its modifiers. nullopt for
    // keys without a character (arrows, F1...).
    static std::optional<QuickActionShortcut> fromKeyEvent(const QKeyEvent &event);
    // Parses "shift+command+s"; modifier and key names are compared in lower case.
    static std::optional<QuickActionShortcut> fromStorageForm(const QString &text);

    // Trims white space and line breaks, lower-cases, then requires exactly one grapheme that is
    // neither white space nor a line break.
    static std::optional<QString> normalizedKey(const QString &key);

    const QString &key() const { return m_key; }
    QuickActionModifiers modifiers() const { return m_modifiers; }
    bool hasCommand() const { return m_modifiers.testFlag(QuickActionModifier::command); }

    // Modifier names in the order control, option, shift, command, then the key name, joined by "+".
    QString storageForm() const;
    // The same shortcut for QAction; empty when Qt cannot name the key as one code point.
    QKeySequence keySequence() const;

    friend bool operator==(const QuickActionShortcut &a, const QuickActionShortcut &b) {
        return a.m_key == b.m_key && a.m_modifiers == b.m_modifiers;
    }

private:
    QuickActionShortcut(QString key, QuickActionModifiers modifiers) : m_key(std::move(key)), m_modifiers(modifiers) {}

    QString m_key;
    QuickActionModifiers m_modifiers;
};
