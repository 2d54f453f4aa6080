// QuickActionShortcut: key normalisation, the storage form both ways, and key events.
#include "unit/preferences/PrintQt.h"
#include "preferences/QuickActionShortcut.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

using M = QuickActionModifier;

// normalizedKey() trims white space, lowers the case and then accepts exactly one character as a
// reader sees it. "  x \n" becomes "x", while "a b" still holds three characters after trimming
// and is refused. Input that is nothing but white space or line separators trims to nothing and
// gives an empty optional.
TEST(QuickActionShortcutTest, keyNormalisation) {
    const struct {
        // Length in QChars is no measure here: an emoji outside the BMP, a letter with a combining
        // accent and a ZWJ sequence each take several units and still count as one key. Two emoji
        // in a row count as two. The accented pair also comes back decomposed, not composed into
        // one code point.
        QString key;
        std::optional<QString> expected;
    } cases[] = {
        {QStringLiteral("C"), QStringLiteral("c")},
        {QStringLiteral("  x \n"), QStringLiteral("x")},
        {QStringLiteral(","), QStringLiteral(",")},
        {QStringLiteral("1"), QStringLiteral("1")},
        {QStringLiteral("É"), QStringLiteral("é")},
        {QStringLiteral("e\u0301"), QStringLiteral("e\u0301")},                         // one grapheme, two code points
        {QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("\xF0\x9F\x98\x80")}, // outside the BMP
        {QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"),
         QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB")}, // ZWJ sequence
        {QString(), std::nullopt},
        {QStringLiteral(" "), std::nullopt},
        {QStringLiteral("ab"), std::nullopt},
        {QStringLiteral("a b"), std::nullopt},
        {QStringLiteral("\t"), std::nullopt},
        {QStringLiteral("\r\n"), std::nullopt},
        {QStringLiteral("\u0085"), std::nullopt},
        {QStringLiteral("\u2028"), std::nullopt},
        {QStringLiteral("\u2029"), std::nullopt},
        {QStringLiteral("\u000B"), std::nullopt},
        {QStringLiteral("\u00A0"), std::nullopt},
        {QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), std::nullopt},
    };
    for (const auto &c : cases) EXPECT_EQ(QuickActionShortcut::normalizedKey(c.key), c.expected) << c.key.toStdString();
}

// 0xFF sets eight bits, but four flags come back, so make() masks out whatever is not a known
// modifier. Without that, two shortcuts that look the same could differ in a stray bit and compare
// unequal.
TEST(QuickActionShortcutTest, makeKeepsOnlyTheFourModifiers) {
    const auto shortcut = QuickActionShortcut::make(QStringLiteral("K"), QuickActionModifiers::fromInt(0xFF));
    ASSERT_TRUE(shortcut);
    EXPECT_EQ(shortcut->key(), QStringLiteral("k"));
    EXPECT_EQ(shortcut->modifiers(), M::shift | M::control | M::option | M::command);
    // Equality works on the normalised key, so " K " and "k" give the same shortcut. The modifiers
    // take part as well.
    EXPECT_EQ(QuickActionShortcut::make(QStringLiteral("k"), M::command),
              QuickActionShortcut::make(QStringLiteral(" K "), M::command));
    EXPECT_NE(QuickActionShortcut::make(QStringLiteral("k"), M::command),
              QuickActionShortcut::make(QStringLiteral("k"), M::command | M::shift));
}

// The written order is control, option, shift, command, then the key, whatever order the flags
// were combined in: command with shift and "s" becomes "shift+command+s". Punctuation keys are
// written as words. The plus key needs this most, since "+" is the separator and a bare one would
// be lost when the text is split.
TEST(QuickActionShortcutTest, storageFormFormatting) {
    const struct {
        const char *key;
        QuickActionModifiers modifiers;
        const char *expected;
    } cases[] = {
        {"s", M::command | M::shift, "shift+command+s"},
        {"k", M::control | M::option | M::command, "control+option+command+k"},
        {"k", M::command | M::shift | M::option | M::control, "control+option+shift+command+k"},
        {"=", M::command, "command+equal"},
        {"+", M::command, "command+plus"},
        {"-", M::command, "command+minus"},
        {",", M::command, "command+comma"},
        {".", M::command, "command+period"},
        {"/", M::command, "command+slash"},
        {";", M::command, "command+semicolon"},
        {"'", M::command, "command+quote"},
        {"[", M::command, "command+bracketleft"},
        {"]", M::command, "command+bracketright"},
        {"\\", M::command, "command+backslash"},
        {"`", M::command, "command+backtick"},
        {"q", {}, "q"},
    };
    for (const auto &c : cases) {
        const auto shortcut = QuickActionShortcut::make(QString::fromLatin1(c.key), c.modifiers);
        // A failed make() must stop the test here, because the next lines dereference the
        // optional.
        ASSERT_TRUE(shortcut) << c.expected;
        EXPECT_EQ(shortcut->storageForm(), QString::fromLatin1(c.expected));
        // Reading the text back must give an equal shortcut, so each key word that is written also
        // has to be known to the parser.
        EXPECT_EQ(QuickActionShortcut::fromStorageForm(shortcut->storageForm()), shortcut) << c.expected;
    }
}

// The text is split at "+", empty pieces are dropped, the last piece is the key and those before
// it must be modifier names. "command++t" leaves "command" and "t" and is accepted; "super+c"
// fails on the unknown modifier. Case does not matter, a repeated modifier counts once, and a key
// without modifiers is valid here, since the Command rule belongs to the validation of
// preferences.
TEST(QuickActionShortcutTest, storageFormParsing) {
    const struct {
        const char *text;
        std::optional<QuickActionShortcut> expected;
    } cases[] = {
        {"Command+Shift+S", QuickActionShortcut::make(QStringLiteral("s"), M::command | M::shift)},
        {"command+plus", QuickActionShortcut::make(QStringLiteral("+"), M::command)},
        {"command+PLUS", QuickActionShortcut::make(QStringLiteral("+"), M::command)},
        {"command++t", QuickActionShortcut::make(QStringLiteral("t"), M::command)}, // empty pieces dropped
        {"x", QuickActionShortcut::make(QStringLiteral("x"), {})},
        {"option+c", QuickActionShortcut::make(QStringLiteral("c"), M::option)},
        {"command+command+c", QuickActionShortcut::make(QStringLiteral("c"), M::command)},
        {"command+", std::nullopt}, // the key would be "command"
        {"", std::nullopt},
        {"+", std::nullopt},
        {"+++", std::nullopt},
        {"super+c", std::nullopt},
        {"command+tab", std::nullopt},
        {"command+ ", std::nullopt},
        {"command+ab", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QuickActionShortcut::fromStorageForm(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// The modifiers follow Qt's macOS naming on each platform: Control stands for command, Meta for
// control, Alt for option. The keypad flag is dropped, so the Key_K row ends as control and shift
// with "k".
TEST(QuickActionShortcutTest, fromKeyEventUsesQtsModifierMapping) {
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        // The key code decides when it names a character, which is why Key_C works with an empty
        // text. With Key_unknown the text steps in, as for "ß". Text holding a control character,
        // such as "\x03", gives no shortcut, and neither do arrows, function keys, Space or
        // Return.
        QString text;
        std::optional<QuickActionShortcut> expected;
    } cases[] = {
        {Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, QString(),
         QuickActionShortcut::make(QStringLiteral("c"), M::command | M::option)},
        {Qt::Key_K, Qt::MetaModifier | Qt::ShiftModifier | Qt::KeypadModifier, QStringLiteral("K"),
         QuickActionShortcut::make(QStringLiteral("k"), M::control | M::shift)},
        {Qt::Key_Comma, Qt::ControlModifier, QString(), QuickActionShortcut::make(QStringLiteral(","), M::command)},
        {0x00C9 /* É */, Qt::ControlModifier, QString(), QuickActionShortcut::make(QStringLiteral("é"), M::command)},
        {Qt::Key_unknown, Qt::ControlModifier, QStringLiteral("ß"),
         QuickActionShortcut::make(QStringLiteral("ß"), M::command)},
        {Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "), std::nullopt},
        {Qt::Key_Left, Qt::ControlModifier, QString(), std::nullopt},
        {Qt::Key_F1, Qt::ControlModifier, QString(), std::nullopt},
        {Qt::Key_Return, Qt::ControlModifier, QStringLiteral("\r"), std::nullopt},
        {Qt::Key_unknown, Qt::ControlModifier, QStringLiteral("\x03"), std::nullopt},
    };
    for (const auto &c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        // std::hex prints the key code in the form in which Qt lists its special keys.
        EXPECT_EQ(QuickActionShortcut::fromKeyEvent(event), c.expected) << std::hex << c.key;
    }
}

// This is the way back from fromKeyEvent(): command becomes CTRL, option ALT and control META.
TEST(QuickActionShortcutTest, keySequenceForMenus) {
    const auto shortcut = QuickActionShortcut::make(QStringLiteral("c"), M::command | M::option);
    EXPECT_EQ(shortcut->keySequence(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    const auto comma = QuickActionShortcut::make(QStringLiteral(","), M::command | M::control);
    EXPECT_EQ(comma->keySequence(), QKeySequence(Qt::CTRL | Qt::META | Qt::Key_Comma));
    const auto cluster = QuickActionShortcut::make(QStringLiteral("e\u0301"), M::command);
    // A letter with a combining accent is a valid shortcut but has no single Qt key code, so the
    // sequence is empty. Code that builds menus has to expect this for a shortcut that exists.
    EXPECT_TRUE(cluster->keySequence().isEmpty());
}

} // namespace
