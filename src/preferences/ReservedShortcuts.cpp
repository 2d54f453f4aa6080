// The tables of reserved shortcuts.
#include "preferences/ReservedShortcuts.h"

#include "preferences/TextBindingNames.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>

namespace {

using M = QuickActionModifier;
using A = QuickActionIdentifier;

// One reserved shortcut in source form, with plain literals so that the tables below stay short.
// append() turns each row into a ReservedShortcut. The key is read as Latin-1, and the name is the
// untranslated source text.
struct Row {
    const char *key;
    QuickActionModifiers modifiers;
    const char *name;
    // Without a value the shortcut is refused to every quick action, since the validator compares
    // this with the action asking and an empty optional equals none.
    std::optional<A> allowed;
};

const QuickActionModifiers command = M::command;
const QuickActionModifiers shiftCommand = M::shift | M::command;
const QuickActionModifiers optionCommand = M::option | M::command;

// Both styles start from these rows. QT_TRANSLATE_NOOP only marks a text for translation and
// leaves the literal as it is, so its context has to match the one append() passes to translate().
const Row commandRows[] = {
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
};

// Only the symbolic table takes these rows; the native one adds desktopRows in their place.
const Row symbolicScreenshotRows[] = {
    {"3", shiftCommand, QT_TRANSLATE_NOOP("ReservedShortcuts", "macOS screenshot"), std::nullopt},
    {"4", shiftCommand, QT_TRANSLATE_NOOP("ReservedShortcuts", "macOS screenshot"), std::nullopt},
    {"5", shiftCommand, QT_TRANSLATE_NOOP("ReservedShortcuts", "macOS screenshot"), std::nullopt},
};

// GNOME records the screen with Ctrl+Alt+Shift+R; its screenshot keys (Print and its
// combinations) have no character, so no quick-action shortcut can reach them.
const Row desktopRows[] = {
    {"r", M::option | M::shift | M::command, QT_TRANSLATE_NOOP("ReservedShortcuts", "screen recording"), std::nullopt},
};

// The array is taken by reference so that N is deduced and the loop covers a table of any length
// without a separate count.
template <std::size_t N>
void append(QList<ReservedShortcut> &table, const Row (&rows)[N]) {
    for (const Row &row : rows) {
        // Every key above is one allowed character, so make() cannot fail here.
        const std::optional<QuickActionShortcut> shortcut =
            QuickActionShortcut::make(QString::fromLatin1(row.key), row.modifiers);
        // The name is translated here and stored as text, so a table that is kept also keeps the
        // language in force when it was built.
        table.append({*shortcut, QCoreApplication::translate("ReservedShortcuts", row.name), row.allowed});
    }
}

// Compares key and modifiers only; a row's name and allowed action play no part.
bool contains(const QList<ReservedShortcut> &table, const QuickActionShortcut &shortcut) {
    return std::any_of(table.begin(), table.end(),
                       [&](const ReservedShortcut &row) { return row.shortcut == shortcut; });
}

// Every shortcut with Ctrl (command) and a printable ASCII key: the only keys that the text
// view's bindings and a quick action can both use.
QList<QuickActionShortcut> commandShortcuts() {
    QList<QuickActionShortcut> shortcuts;
    // The three low bits of extra select the modifiers added to command, which gives all eight
    // combinations. For example, 5 is binary 101 and adds shift and control, while 0 leaves
    // command alone.
    for (int extra = 0; extra < 8; ++extra) {
        QuickActionModifiers modifiers = M::command;
        if (extra & 1) modifiers |= M::shift;
        if (extra & 2) modifiers |= M::option;
        if (extra & 4) modifiers |= M::control;
        // The range starts just after the space, which make() would reject as white space. It
        // holds 94 characters, 68 once the capitals are skipped, so at most 544 shortcuts result.
        for (char16_t key = u'!'; key <= u'~'; ++key) {
            if (key >= u'A' && key <= u'Z') continue; // the same shortcuts as the lower-case letters
            if (const std::optional<QuickActionShortcut> shortcut =
                    QuickActionShortcut::make(QString(QChar(key)), modifiers))
                shortcuts.append(*shortcut);
        }
    }
    return shortcuts;
}

QList<ReservedShortcut> symbolicTable() {
    QList<ReservedShortcut> table;
    append(table, commandRows);
    append(table, symbolicScreenshotRows);
    return table;
}

} // namespace

// Fixed rows go in first, then each remaining candidate is played to the binder as a key press and
// added if the answer has a name.
QList<ReservedShortcut> ReservedShortcuts::nativeTable(const KeyBinder &binder) {
    QList<ReservedShortcut> table;
    append(table, commandRows);
    append(table, desktopRows);
    for (const QuickActionShortcut &shortcut : commandShortcuts()) {
        // Keeps the fixed row as the only one for its shortcut. The validator checks every row, so
        // a second Ctrl+T row without an allowed action would refuse the shortcut to newTab as
        // well.
        if (contains(table, shortcut)) continue;
        // Indexing needs a sequence that is not empty, which holds because each candidate key is a
        // single ASCII code point.
        const QKeyCombination combination = shortcut.keySequence()[0];
        // The event carries a key code and modifiers but no text, so the binder has to decide from
        // those two.
        const QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
        const QString name = TextBindingNames::name(binder(press));
        // An empty name means the text view has no use for the key, which leaves the shortcut free
        // for quick actions.
        if (!name.isEmpty()) table.append({shortcut, name, std::nullopt});
    }
    return table;
}

// Each style has its own static table, built on the first call that asks for that style. The
// returned reference stays valid because the table is never rebuilt.
const QList<ReservedShortcut> &ReservedShortcuts::table(ShortcutDisplayStyle style) {
    if (style == ShortcutDisplayStyle::symbolic) {
        static const QList<ReservedShortcut> symbolic = symbolicTable();
        return symbolic;
    }
    static const QList<ReservedShortcut> native =
        nativeTable([](const QKeyEvent &press) { return TextKeyBindings::bindingForKey(&press); });
    return native;
}
