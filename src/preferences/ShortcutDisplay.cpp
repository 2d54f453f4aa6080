// Symbolic and native texts of shortcuts.
#include "preferences/ShortcutDisplay.h"

#include "preferences/QuickActionShortcut.h"

#include <QList>

namespace {

QString keyText(const QString &key) {
    // Letters show in upper case; digits and punctuation as themselves.
    const QList<uint> codePoints = key.toUcs4();
    if (!codePoints.isEmpty() && QChar::isLetter(char32_t(codePoints.first()))) return key.toUpper();
    return key;
}

QString symbolicString(const QuickActionShortcut &shortcut) {
    QString text;
    const QuickActionModifiers modifiers = shortcut.modifiers();
    if (modifiers & QuickActionModifier::control) text += QChar(0x2303);
    if (modifiers & QuickActionModifier::option) text += QChar(0x2325);
    if (modifiers & QuickActionModifier::shift) text += QChar(0x21E7);
    if (modifiers & QuickActionModifier::command) text += QChar(0x2318);
    return text + keyText(shortcut.key());
}

QString nativeString(const QuickActionShortcut &shortcut) {
    const QKeySequence sequence = shortcut.keySequence();
    if (!sequence.isEmpty()) return sequence.toString(QKeySequence::NativeText);
    // A key of several code points (an emoji sequence) has no Qt key code; spell it the same way.
    const QString modifiers = QKeySequence(QKeyCombination(qtModifiers(shortcut.modifiers()), Qt::Key_A))
                                  .toString(QKeySequence::NativeText)
                                  .chopped(1);
    return modifiers + keyText(shortcut.key());
}

} // namespace

ShortcutDisplayStyle ShortcutDisplay::platformStyle() { return ShortcutDisplayStyle::native; }

QString ShortcutDisplay::displayString(const QuickActionShortcut &shortcut, ShortcutDisplayStyle style) {
    return style == ShortcutDisplayStyle::symbolic ? symbolicString(shortcut) : nativeString(shortcut);
}
