// Whether a quick action may take a shortcut, and the message explaining why not.
#pragma once

#include "preferences/QuickActionIdentifier.h"
#include "preferences/QuickActionShortcut.h"
#include "preferences/ShortcutDisplay.h"

#include <QCoreApplication>
#include <functional>
#include <optional>

class ShortcutValidator {
    Q_DECLARE_TR_FUNCTIONS(ShortcutValidator)
public:
    using EffectiveShortcut = std::function<std::optional<QuickActionShortcut>(QuickActionIdentifier)>;

    // The first rule that applies answers: a shortcut without command; one already in effect for
    // another action (defaults and disabled actions count); one reserved for a standard command
    // that `action` is not allowed to use. nullopt when the shortcut is accepted.
    static std::optional<QString> validationMessage(const QuickActionShortcut &shortcut, QuickActionIdentifier action,
                                                    const EffectiveShortcut &effectiveShortcut,
                                                    ShortcutDisplayStyle style = ShortcutDisplay::platformStyle());

    // "Shortcuts must include the Command key." ("Ctrl key" in the native style).
    static QString missingCommandMessage(ShortcutDisplayStyle style = ShortcutDisplay::platformStyle());
    // "New Document uses ⌘N." with the shortcut in the given style.
    static QString fixedNewDocumentMessage(ShortcutDisplayStyle style = ShortcutDisplay::platformStyle());
};
