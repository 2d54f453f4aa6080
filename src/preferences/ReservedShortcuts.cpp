// The table of reserved shortcuts.
#include "preferences/ReservedShortcuts.h"

#include <QCoreApplication>

namespace {

QList<ReservedShortcut> buildTable() {
    using M = QuickActionModifier;
    using A = QuickActionIdentifier;
    const QuickActionModifiers command = M::command;
    const QuickActionModifiers shiftCommand = M::shift | M::command;
    const QuickActionModifiers optionCommand = M::option | M::command;
    struct Row {
        const char *key;
        QuickActionModifiers modifiers;
        const char *name;
        std::optional<A> allowed;
    };
    const Row rows[] = {
        {"c", command, QT_TRANSLATE_NOOP("ReservedShortcuts", "Copy selected text"), std::nullopt},
        {"v", command, QT_TRANSLATE_NOOP("ReservedShortcuts", "Paste"), std::nullopt},
        {"x", command, QT_TRANSLATE_NOOP("ReservedShortcuts", "Cut"), std::nullopt},
        {"a", command, QT_TRANSLATE_NOOP("ReservedShortcuts", "Select All"), std::nullopt},
        {"z", command, QT_TRANSLATE_NOOP("ReservedShortcuts", "Undo"), std::nullopt},
        {"s", command, QT_TRANSLATE_NOOP("ReservedShortcuts", "Save"), std::nullopt},
        {"s", shiftCommand, QT_TRANSLATE_NOOP("ReservedShortcuts", "Save As"), std::nullopt},
        {"o", command, QT_TRANSLATE_NOOP("ReservedShortcuts", "Open"), std::nullopt},
        {"n", command, QT_TRANSLATE_NOOP("ReservedShortcuts", "New Document"), std::nullopt},
        {"t", command, QT_TRANSLATE_NOOP("ReservedShortcuts", "New Tab"), A::newTab},
        {"w", command, QT_TRANSLATE_NOOP("ReservedShortcuts", "Close Window"), std::nullopt},
        {"m", command, QT_TRANSLATE_NOOP("ReservedShortcuts", "Minimize"), std::nullopt},
        {"f", command, QT_TRANSLATE_NOOP("ReservedShortcuts", "Find"), std::nullopt},
        {"g", command, QT_TRANSLATE_NOOP("ReservedShortcuts", "Find Next"), std::nullopt},
        {"g", shiftCommand, QT_TRANSLATE_NOOP("ReservedShortcuts", "Find Previous"), std::nullopt},
        {"e", command, QT_TRANSLATE_NOOP("ReservedShortcuts", "Use Selection for Find"), std::nullopt},
        {"z", shiftCommand, QT_TRANSLATE_NOOP("ReservedShortcuts", "Redo"), std::nullopt},
        {"h", command, QT_TRANSLATE_NOOP("ReservedShortcuts", "Hide Quillet"), std::nullopt},
        {"h", optionCommand, QT_TRANSLATE_NOOP("ReservedShortcuts", "Hide Others"), std::nullopt},
        {"q", command, QT_TRANSLATE_NOOP("ReservedShortcuts", "Quit Quillet"), std::nullopt},
        {",", command, QT_TRANSLATE_NOOP("ReservedShortcuts", "Settings"), A::options},
        {"0", optionCommand, QT_TRANSLATE_NOOP("ReservedShortcuts", "Bring All to Front"), std::nullopt},
        {"3", shiftCommand, QT_TRANSLATE_NOOP("ReservedShortcuts", "macOS screenshot"), std::nullopt},
        {"4", shiftCommand, QT_TRANSLATE_NOOP("ReservedShortcuts", "macOS screenshot"), std::nullopt},
        {"5", shiftCommand, QT_TRANSLATE_NOOP("ReservedShortcuts", "macOS screenshot"), std::nullopt},
    };
    QList<ReservedShortcut> table;
    for (const Row &row : rows) {
        // Every key above is one allowed character, so make() cannot fail here.
        const std::optional<QuickActionShortcut> shortcut =
            QuickActionShortcut::make(QString::fromLatin1(row.key), row.modifiers);
        table.append({*shortcut, QCoreApplication::translate("ReservedShortcuts", row.name), row.allowed});
    }
    return table;
}

} // namespace

const QList<ReservedShortcut> &ReservedShortcuts::all() {
    static const QList<ReservedShortcut> table = buildTable();
    return table;
}
