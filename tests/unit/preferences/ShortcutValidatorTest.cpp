// Shortcut validation rules in order, the reserved table, and both display styles.
#include "unit/preferences/PrintQt.h"
#include "platform/core/UserDefaults.h"
#include "preferences/QuickActionPreferences.h"
#include "preferences/ReservedShortcuts.h"
#include "preferences/ShortcutDisplay.h"

#include <gtest/gtest.h>

namespace {

using A = QuickActionIdentifier;
using M = QuickActionModifier;

QuickActionShortcut shortcut(const char *key, QuickActionModifiers modifiers) {
    return *QuickActionShortcut::make(QString::fromUtf8(key), modifiers);
}

struct Case {
    const char *name;
    QuickActionShortcut shortcut;
    A action;
    std::optional<QString> expected;
};

void check(const QuickActionPreferences &preferences, std::initializer_list<Case> cases) {
    for (const Case &c : cases)
        EXPECT_EQ(preferences.validationMessage(c.shortcut, c.action), c.expected) << c.name;
}

TEST(ShortcutValidatorTest, rulesWithDefaultShortcuts) {
    UserDefaults defaults;
    QuickActionPreferences preferences(defaults, ShortcutDisplayStyle::symbolic);
    check(preferences, {
        {"no command", shortcut("c", M::shift | M::option), A::copy, QStringLiteral("Shortcuts must include the Command key.")},
        {"new document checked before the table", shortcut("n", M::command), A::copy,
         QStringLiteral("This shortcut is already assigned to New Document.")},
        {"new tab's default", shortcut("t", M::command), A::copy, QStringLiteral("This shortcut is already assigned to New Tab.")},
        {"new tab itself", shortcut("t", M::command), A::newTab, std::nullopt},
        {"settings' default", shortcut(",", M::command), A::pin, QStringLiteral("This shortcut is already assigned to Settings.")},
        {"settings itself", shortcut(",", M::command), A::options, std::nullopt},
        {"reserved copy", shortcut("c", M::command), A::pin, QStringLiteral("This shortcut is reserved for Copy selected text.")},
        {"whole modifier sets compare", shortcut("c", M::control | M::command), A::pin, std::nullopt},
        {"screenshot", shortcut("4", M::shift | M::command), A::pin, QStringLiteral("This shortcut is reserved for macOS screenshot.")},
        {"recorded shift+S matches save as", shortcut("S", M::shift | M::command), A::pin,
         QStringLiteral("This shortcut is reserved for Save As.")},
        {"auto paste's default", shortcut("a", M::option | M::command), A::pin,
         QStringLiteral("This shortcut is already assigned to Auto Paste.")},
        {"own current shortcut", shortcut("c", M::option | M::command), A::copy, std::nullopt},
        {"free", shortcut("j", M::command), A::removeEmptyLines, std::nullopt},
        {"quit", shortcut("q", M::command), A::removeEmptyLines, QStringLiteral("This shortcut is reserved for Quit Quillet.")},
    });
}

TEST(ShortcutValidatorTest, disabledActionsAndRemovedShortcuts) {
    UserDefaults defaults;
    QuickActionPreferences preferences(defaults, ShortcutDisplayStyle::symbolic);
    preferences.setEnabled(false, A::autoPaste);
    ASSERT_EQ(preferences.setShortcut(std::nullopt, A::newTab), std::nullopt);
    ASSERT_EQ(preferences.setShortcut(std::nullopt, A::options), std::nullopt);
    check(preferences, {
        {"disabled action still counts", shortcut("a", M::option | M::command), A::pin,
         QStringLiteral("This shortcut is already assigned to Auto Paste.")},
        {"new tab removed: the table answers", shortcut("t", M::command), A::copy,
         QStringLiteral("This shortcut is reserved for New Tab.")},
        {"new tab may take it back", shortcut("t", M::command), A::newTab, std::nullopt},
        {"settings removed", shortcut(",", M::command), A::pin, QStringLiteral("This shortcut is reserved for Settings.")},
        {"settings may take it back", shortcut(",", M::command), A::options, std::nullopt},
    });
}

TEST(ShortcutValidatorTest, nativeStyleNamesCtrl) {
    UserDefaults defaults;
    QuickActionPreferences preferences(defaults, ShortcutDisplayStyle::native);
    EXPECT_EQ(preferences.validationMessage(shortcut("c", M::option), A::copy),
              QStringLiteral("Shortcuts must include the Ctrl key."));
    EXPECT_EQ(preferences.validationMessage(shortcut("c", M::command), A::pin),
              QStringLiteral("This shortcut is reserved for Copy selected text."));
}

TEST(ShortcutValidatorTest, reservedTableOrderAndAllowances) {
    const QList<ReservedShortcut> &table = ReservedShortcuts::all();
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
    for (const ReservedShortcut &row : table) allowed += row.allowedAction.has_value();
    EXPECT_EQ(allowed, 2);
}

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
        EXPECT_EQ(ShortcutDisplay::displayString(c.shortcut, ShortcutDisplayStyle::symbolic), QString::fromUtf8(c.symbolic));
        EXPECT_EQ(ShortcutDisplay::displayString(c.shortcut, ShortcutDisplayStyle::native), QString::fromUtf8(c.native));
    }
#ifndef Q_OS_MACOS
    EXPECT_EQ(ShortcutDisplay::platformStyle(), ShortcutDisplayStyle::native);
#endif
}

} // namespace
