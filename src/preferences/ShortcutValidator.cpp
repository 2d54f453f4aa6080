// The rules that accept or reject a new quick-action shortcut.
#include "preferences/ShortcutValidator.h"

#include "preferences/QuickActionPresentation.h"
#include "preferences/ReservedShortcuts.h"

// Checks a proposed shortcut against three rules in turn and returns the message of the first one
// broken. The first rule looks at the shortcut alone, the second asks the caller's callback about
// the other actions, and the third scans the reserved table of the given style. The style
// therefore decides which shortcuts are reserved as well as the wording.
std::optional<QString> ShortcutValidator::validationMessage(const QuickActionShortcut &shortcut,
                                                            QuickActionIdentifier action,
                                                            const EffectiveShortcut &effectiveShortcut,
                                                            ShortcutDisplayStyle style) {
    if (!shortcut.hasCommand()) return missingCommandMessage(style);

    for (QuickActionIdentifier other : allQuickActions()) {
        // Lets an action be given the shortcut it already has.
        if (other == action) continue;
        if (effectiveShortcut(other) == shortcut)
            return tr("This shortcut is already assigned to ") + QuickActionPresentation::shortTitle(other) + tr(".");
    }

    for (const ReservedShortcut &row : ReservedShortcuts::table(style)) {
        // A row without an allowed action differs from every action and so rejects them all.
        if (row.shortcut == shortcut && row.allowedAction != action)
            return tr("This shortcut is reserved for ") + row.name + tr(".");
    }
    return std::nullopt;
}

QString ShortcutValidator::missingCommandMessage(ShortcutDisplayStyle style) {
    return style == ShortcutDisplayStyle::symbolic ? tr("Shortcuts must include the Command key.")
                                                   : tr("Shortcuts must include the Ctrl key.");
}

QString ShortcutValidator::fixedNewDocumentMessage(ShortcutDisplayStyle style) {
    // A single lower-case letter passes make(), so the result can be dereferenced.
    const std::optional<QuickActionShortcut> commandN =
        QuickActionShortcut::make(QStringLiteral("n"), QuickActionModifier::command);
    return tr("New Document uses ") + ShortcutDisplay::displayString(*commandN, style) + tr(".");
}
