// Shortcut validation rules in order, the reserved table, and both display styles.
#include "unit/preferences/PrintQt.h"
#include "platform/core/UserDefaults.h"
#include "preferences/QuickActionPreferences.h"
#include "preferences/ReservedShortcuts.h"
#include "preferences/ShortcutDisplay.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

using A = QuickActionIdentifier;
using M = QuickActionModifier;

// The optional is dereferenced unchecked, so a key passed here must survive normalisation. The
// text is read as UTF-8 because the display cases pass accented letters and emoji.
QuickActionShortcut shortcut(const char *key, QuickActionModifiers modifiers) {
    return *QuickActionShortcut::make(QString::fromUtf8(key), modifiers);
}

// One question to the validator: may this action take this shortcut?
struct Case {
    const char *name;
    QuickActionShortcut shortcut;
    // The action that asks for the shortcut. It matters because an action is not blocked by its
    // own current shortcut, nor by a reserved row that allows it.
    A action;
    // The full message of the refusal, or empty when the shortcut is accepted.
    std::optional<QString> expected;
};

// The preferences are taken as const and asked repeatedly, so the rows of one call are judged
// against the same assignments. The row's name is printed on failure, since the line number is the
// same for all.
void check(const QuickActionPreferences &preferences, std::initializer_list<Case> cases) {
    for (const Case &c : cases) EXPECT_EQ(preferences.validationMessage(c.shortcut, c.action), c.expected) << c.name;
}

// The rules run in order: the Command key, then shortcuts held by other actions, then the reserved
// table. The first one that applies gives the message. Command+T shows this: the table has a row
// for it too, but while New Tab holds it the answer is "already assigned" and not "reserved".
TEST(ShortcutValidatorTest, rulesWithDefaultShortcuts) {
    // Declared before the preferences so that it is destroyed after them.
    UserDefaults defaults;
    QuickActionPreferences preferences(defaults, ShortcutDisplayStyle::symbolic);
    // A reserved shortcut blocks its exact set of modifiers and no more: command+c is taken,
    // control+command+c is free. A recorded capital "S" is lowered by make() and so still meets
    // the row for shift+command+s.
    check(preferences,
          {
              {"no command", shortcut("c", M::shift | M::option), A::copy,
               QStringLiteral("Shortcuts must include the Command key.")},
              {"new document checked before the table", shortcut("n", M::command), A::copy,
               QStringLiteral("This shortcut is already assigned to New Document.")},
              {"new tab's default", shortcut("t", M::command), A::copy,
               QStringLiteral("This shortcut is already assigned to New Tab.")},
              {"new tab itself", shortcut("t", M::command), A::newTab, std::nullopt},
              {"settings' default", shortcut(",", M::command), A::pin,
               QStringLiteral("This shortcut is already assigned to Settings.")},
              {"settings itself", shortcut(",", M::command), A::options, std::nullopt},
              {"reserved copy", shortcut("c", M::command), A::pin,
               QStringLiteral("This shortcut is reserved for Copy selected text.")},
              {"whole modifier sets compare", shortcut("c", M::control | M::command), A::pin, std::nullopt},
              {"screenshot", shortcut("4", M::shift | M::command), A::pin,
               QStringLiteral("This shortcut is reserved for macOS screenshot.")},
              {"recorded shift+S matches save as", shortcut("S", M::shift | M::command), A::pin,
               QStringLiteral("This shortcut is reserved for Save As.")},
              {"auto paste's default", shortcut("a", M::option | M::command), A::pin,
               QStringLiteral("This shortcut is already assigned to Auto Paste.")},
              {"own current shortcut", shortcut("c", M::option | M::command), A::copy, std::nullopt},
              {"free", shortcut("j", M::command), A::removeEmptyLines, std::nullopt},
              {"quit", shortcut("q", M::command), A::removeEmptyLines,
               QStringLiteral("This shortcut is reserved for Quit Quillet.")},
          });
}

// Once New Tab and Settings have given up their shortcuts, the search through the actions finds
// nothing and the reserved table gets to answer. Its allowedAction then lets the owner take the
// key back while others are refused.
TEST(ShortcutValidatorTest, disabledActionsAndRemovedShortcuts) {
    UserDefaults defaults;
    QuickActionPreferences preferences(defaults, ShortcutDisplayStyle::symbolic);
    // Disabling an action leaves its shortcut assigned, so option+command+a stays taken by Auto
    // Paste.
    preferences.setEnabled(false, A::autoPaste);
    // Passing an empty optional removes the shortcut, and an empty result means success. These are
    // ASSERTs because the rows below depend on both removals.
    ASSERT_EQ(preferences.setShortcut(std::nullopt, A::newTab), std::nullopt);
    ASSERT_EQ(preferences.setShortcut(std::nullopt, A::options), std::nullopt);
    check(preferences, {
                           {"disabled action still counts", shortcut("a", M::option | M::command), A::pin,
                            QStringLiteral("This shortcut is already assigned to Auto Paste.")},
                           {"new tab removed: the table answers", shortcut("t", M::command), A::copy,
                            QStringLiteral("This shortcut is reserved for New Tab.")},
                           {"new tab may take it back", shortcut("t", M::command), A::newTab, std::nullopt},
                           {"settings removed", shortcut(",", M::command), A::pin,
                            QStringLiteral("This shortcut is reserved for Settings.")},
                           {"settings may take it back", shortcut(",", M::command), A::options, std::nullopt},
                       });
}

// The style changes the words and not the rule: option+c lacks the same command modifier as
// before, but the message calls it Ctrl. Names taken from the table, such as "Copy selected text",
// stay as they are.
TEST(ShortcutValidatorTest, nativeStyleNamesCtrl) {
    UserDefaults defaults;
    QuickActionPreferences preferences(defaults, ShortcutDisplayStyle::native);
    EXPECT_EQ(preferences.validationMessage(shortcut("c", M::option), A::copy),
              QStringLiteral("Shortcuts must include the Ctrl key."));
    EXPECT_EQ(preferences.validationMessage(shortcut("c", M::command), A::pin),
              QStringLiteral("This shortcut is reserved for Copy selected text."));
}

// The positions matter: the first 22 rows are the application's commands, and the native table is
// compared with them index by index further down. Inserting a row shifts the numbers in both
// tests.
TEST(ShortcutValidatorTest, reservedTableOrderAndAllowances) {
    const QList<ReservedShortcut> &table = ReservedShortcuts::table(ShortcutDisplayStyle::symbolic);
    // Stops the test before at(24) could go out of range.
    ASSERT_EQ(table.size(), 25);
    EXPECT_EQ(table.at(0).shortcut.storageForm(), QStringLiteral("command+c"));
    EXPECT_EQ(table.at(6).shortcut.storageForm(), QStringLiteral("shift+command+s"));
    EXPECT_EQ(table.at(9).name, QStringLiteral("New Tab"));
    EXPECT_EQ(table.at(9).allowedAction, A::newTab);
    EXPECT_EQ(table.at(20).shortcut.storageForm(), QStringLiteral("command+comma"));
    EXPECT_EQ(table.at(20).allowedAction, A::options);
    EXPECT_EQ(table.at(21).shortcut.storageForm(), QStringLiteral("option+command+0"));
    EXPECT_EQ(table.at(24).name, QStringLiteral("macOS screenshot"));
    int allowed = 0;
    // has_value() adds 0 or 1. The total of 2 means that the rows for New Tab and Settings,
    // checked above, are the ones with an exception and no other row has one.
    for (const ReservedShortcut &row : table) allowed += row.allowedAction.has_value();
    EXPECT_EQ(allowed, 2);
}

// The symbolic style puts the signs in the order control, option, shift, command with nothing
// between them. The native style joins names with "+" in the order Meta, Ctrl, Alt, Shift, so the
// plus key reads "Ctrl++". The key is shown in upper case: "e" with a combining accent becomes "E"
// and keeps its accent, and an emoji stays as it is.
TEST(ShortcutValidatorTest, displayStrings) {
    const struct {
        QuickActionShortcut shortcut;
        const char *symbolic;
        const char *native;
    } cases[] = {
        {shortcut("c", M::option | M::command), "⌥⌘C", "Ctrl+Alt+C"},
        {shortcut(",", M::command), "⌘,", "Ctrl+,"},
        {shortcut("s", M::shift | M::command), "⇧⌘S", "Ctrl+Shift+S"},
        {shortcut("k", M::control | M::option | M::shift | M::command), "⌃⌥⇧⌘K", "Meta+Ctrl+Alt+Shift+K"},
        {shortcut("1", M::command), "⌘1", "Ctrl+1"},
        {shortcut("+", M::command), "⌘+", "Ctrl++"},
        {shortcut("é", M::command), "⌘É", "Ctrl+É"},
        {shortcut("\xF0\x9F\x98\x80", M::command), "⌘\xF0\x9F\x98\x80", "Ctrl+\xF0\x9F\x98\x80"},
        {shortcut("e\xCC\x81", M::command), "⌘E\xCC\x81", "Ctrl+E\xCC\x81"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ShortcutDisplay::displayString(c.shortcut, ShortcutDisplayStyle::symbolic),
                  QString::fromUtf8(c.symbolic));
        EXPECT_EQ(ShortcutDisplay::displayString(c.shortcut, ShortcutDisplayStyle::native),
                  QString::fromUtf8(c.native));
    }
    EXPECT_EQ(ShortcutDisplay::platformStyle(), ShortcutDisplayStyle::native);
}

// A text view of the X11 keyboard scheme, whatever the scheme of the machine running the tests.
TextKeyBinding x11Binder(const QKeyEvent &press) {
    // The modifiers are compared for equality, so a press with one more modifier held does not
    // match.
    if (press.modifiers() == Qt::ControlModifier && press.key() == Qt::Key_D) return {TextCommand::DeleteForward};
    if (press.modifiers() == Qt::ControlModifier && press.key() == Qt::Key_C) return {TextCommand::Copy};
    // The last value marks a movement that extends the selection. It is what turns the row's name
    // into "Select to End of Line".
    if (press.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) && press.key() == Qt::Key_E)
        return {TextCommand::Move, TextMovement::EndOfLine, true};
    // Presses without a binding add no row to the table.
    return {};
}

// The binder is passed in, so the table can be checked against a fixed keyboard scheme. The rows
// come from three sources: the application's commands, the screen recording key and the keys the
// binder claims.
TEST(ShortcutValidatorTest, nativeTableNamesWhatLinuxReserves) {
    const QList<ReservedShortcut> table = ReservedShortcuts::nativeTable(x11Binder);
    const QList<ReservedShortcut> &symbolic = ReservedShortcuts::table(ShortcutDisplayStyle::symbolic);
    // Returns a copy of the first row with this storage form. Where the result is dereferenced
    // directly below, the row must exist.
    const auto find = [&](const char *storageForm) -> std::optional<ReservedShortcut> {
        for (const ReservedShortcut &row : table)
            if (row.shortcut.storageForm() == QString::fromLatin1(storageForm)) return row;
        return std::nullopt;
    };
    // The application's commands keep their rows, in the same order and with the same allowances.
    for (qsizetype i = 0; i < 22; ++i) {
        EXPECT_EQ(table.at(i).shortcut, symbolic.at(i).shortcut) << i;
        EXPECT_EQ(table.at(i).name, symbolic.at(i).name) << i;
        EXPECT_EQ(table.at(i).allowedAction, symbolic.at(i).allowedAction) << i;
    }
    // None of the symbolic table's screenshot rows (22 to 24) comes along, under any key.
    for (const ReservedShortcut &row : table) EXPECT_NE(row.name, symbolic.at(24).name) << row.name.toStdString();
    EXPECT_FALSE(find("shift+command+4").has_value());
    // One row for screen recording takes the place of the three screenshot rows.
    EXPECT_EQ(find("option+shift+command+r")->name, QStringLiteral("screen recording"));
    // The text view's keys, named after what they do there; a key the table has keeps its row.
    EXPECT_EQ(find("command+d")->name, QStringLiteral("Delete Forward"));
    EXPECT_EQ(find("shift+command+e")->name, QStringLiteral("Select to End of Line"));
    // The binder claims Ctrl+C as well, but the application's row is already there and keeps its
    // name.
    EXPECT_EQ(find("command+c")->name, QStringLiteral("Copy selected text"));
    // 22 commands, 1 row for screen recording and 2 from the binder. It claims three keys, but its
    // Ctrl+C adds nothing, so a larger number would point to a duplicate row.
    EXPECT_EQ(table.size(), 22 + 1 + 2);
}

// Unlike the test above, this one uses the keyboard scheme of the machine it runs on, so the set
// of bound keys may differ from one desktop to another.
TEST(ShortcutValidatorTest, nativeStyleRefusesEveryCtrlKeyOfTheTextView) {
    UserDefaults defaults;
    QuickActionPreferences preferences(defaults, ShortcutDisplayStyle::native);
    check(preferences, {
                           {"no screenshot keys", shortcut("4", M::shift | M::command), A::pin, std::nullopt},
                           {"screen recording", shortcut("r", M::option | M::shift | M::command), A::pin,
                            QStringLiteral("This shortcut is reserved for screen recording.")},
                           {"commands as before", shortcut("q", M::command), A::pin,
                            QStringLiteral("This shortcut is reserved for Quit Quillet.")},
                       });
    // Whatever keyboard scheme the desktop uses (Ctrl+D deletes forward on X11, Ctrl+Y redoes in
    // others), a key the text view acts on is refused with the name of what it does.
    int bound = 0;
    // Qt numbers these keys by their ASCII codes, so the loop covers the 94 printable characters
    // after the space. With three sets of modifiers that makes 282 presses.
    for (int key = '!'; key <= '~'; ++key) {
        // Ctrl is part of each press. Without it the missing Command key would be reported first,
        // and the message would say nothing about the text view.
        for (Qt::KeyboardModifiers extra : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                            Qt::KeyboardModifiers(Qt::AltModifier)}) {
            const QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier | extra);
            const TextKeyBinding binding = TextKeyBindings::bindingForKey(&press);
            if (binding.command == TextCommand::None) continue;
            const std::optional<QuickActionShortcut> candidate = QuickActionShortcut::fromKeyEvent(press);
            ASSERT_TRUE(candidate.has_value());
            ++bound;
            // Remove Duplicate Lines is neither of the two actions with an allowance in the table,
            // so the rows for New Tab and Settings are not excused for it.
            const std::optional<QString> message = preferences.validationMessage(*candidate, A::removeDuplicateLines);
            ASSERT_TRUE(message.has_value()) << candidate->storageForm().toStdString();
            // This start is shared by "already assigned to" and "reserved for". Either is a
            // correct refusal here, while the message about a missing Ctrl key would fail.
            EXPECT_TRUE(message->startsWith(QStringLiteral("This shortcut is"))) << message->toStdString();
        }
    }
    // Without a lower limit the loop would also pass if no key were bound at all.
    EXPECT_GE(bound, 8) << "undo, redo, cut, copy, paste, select all and the find keys at least";
    const QKeyEvent ctrlD(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier);
    // The exact name is checked just where the desktop's scheme binds Ctrl+D to this command.
    if (TextKeyBindings::bindingForKey(&ctrlD).command == TextCommand::DeleteForward) {
        EXPECT_EQ(preferences.validationMessage(shortcut("d", M::command), A::pin),
                  QStringLiteral("This shortcut is reserved for Delete Forward."));
    }
}

} // namespace
