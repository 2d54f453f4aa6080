// Making, normalising, parsing and formatting quick-action shortcuts.
#include "preferences/QuickActionShortcut.h"

#include "preferences/ShortcutKeyNames.h"

#include <QKeyEvent>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>

namespace {

// Builds shortcuts from key names, key events and stored text, and turns them back into text or a
// Qt key sequence. The ways in all end in make(), which normalises the key and masks the
// modifiers, so equal shortcuts have equal parts however they were entered. Failure is an empty
// optional, passed on unchanged. A shortcut without command is accepted here; callers that require
// it check hasCommand() themselves.
constexpr int modifierMask = int(QuickActionModifier::shift) | int(QuickActionModifier::control) |
                             int(QuickActionModifier::option) | int(QuickActionModifier::command);

// Grapheme clusters in `text`, counting at most two (all we need to know).
int graphemeCountUpToTwo(const QString &text) {
    if (text.isEmpty()) return 0;
    // Creating an iterator is costly and one must not be shared between threads, so each thread
    // keeps its own.
    thread_local std::unique_ptr<icu::BreakIterator> iterator;
    if (!iterator) {
        UErrorCode status = U_ZERO_ERROR;
        iterator.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) iterator.reset();
    }
    if (!iterator) return text.size() == 1 ? 1 : 2; // no ICU data: only single code units pass
    // The false makes this a read-only alias of the string's buffer, not a copy, so `text` must
    // outlive its use.
    const icu::UnicodeString unicode(false, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    iterator->setText(unicode);
    iterator->first();
    const int32_t end = iterator->next();
    // Only the end of the first cluster matters. An "e" with a combining accent has two code units
    // and ends at 2, so it counts as one; "ab" ends at 1, before its length, so it counts as two.
    const int count = (end == icu::BreakIterator::DONE || end >= unicode.length()) ? 1 : 2;
    static const icu::UnicodeString empty;
    iterator->setText(empty); // drop the alias before `unicode` goes away
    return count;
}

bool isWhiteSpaceOrLineBreak(char32_t c) {
    switch (c) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029: return true;
    default: return u_isUWhiteSpace(UChar32(c)) || QChar::isSpace(c);
    }
}

std::optional<QuickActionModifier> modifierForName(const QString &name) {
    const QString lower = name.toLower();
    if (lower == u"command") return QuickActionModifier::command;
    if (lower == u"option") return QuickActionModifier::option;
    if (lower == u"control") return QuickActionModifier::control;
    if (lower == u"shift") return QuickActionModifier::shift;
    return std::nullopt;
}

} // namespace

// " C " becomes "c", while "ab" and a lone space are refused, the space because trimming leaves
// nothing. Counting comes after lower-casing, which can change the number of code units.
std::optional<QString> QuickActionShortcut::normalizedKey(const QString &key) {
    const QString lower = key.trimmed().toLower();
    if (graphemeCountUpToTwo(lower) != 1) return std::nullopt;
    if (isWhiteSpaceOrLineBreak(lower.toUcs4().value(0))) return std::nullopt;
    return lower;
}

std::optional<QuickActionShortcut> QuickActionShortcut::make(const QString &key, QuickActionModifiers modifiers) {
    const std::optional<QString> normalized = normalizedKey(key);
    if (!normalized) return std::nullopt;
    return QuickActionShortcut(*normalized, QuickActionModifiers::fromInt(modifiers.toInt() & modifierMask));
}

std::optional<QuickActionShortcut> QuickActionShortcut::fromKeyEvent(const QKeyEvent &event) {
    // Qt's key code is the character the key types without Ctrl, Alt or Meta (Shift applied), the
    // nearest thing to "characters ignoring modifiers"; codes from Key_Escape up name keys
    // without a character.
    const int code = event.key();
    QString characters;
    // The C key has code 0x43, which gives "C" and then "c" in make(). Space passes this range but
    // is refused there.
    if (code >= 0x20 && code < Qt::Key_Escape) {
        characters = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
    } else if (code == 0 || code == Qt::Key_unknown) {
        const QString text = event.text();
        // Held modifiers can turn the text into a control character, which is no usable key.
        const bool printable = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
            return c.category() != QChar::Other_Control;
        });
        if (printable) characters = text;
    }
    if (characters.isEmpty()) return std::nullopt;
    return make(characters, quickActionModifiers(event.modifiers()));
}

std::optional<QuickActionShortcut> QuickActionShortcut::fromStorageForm(const QString &text) {
    // Empty pieces are skipped, so a plus sign written literally as the key is lost: "command++"
    // leaves only "command".
    const QStringList pieces = text.split(QLatin1Char('+'), Qt::SkipEmptyParts);
    if (pieces.isEmpty()) return std::nullopt;
    QuickActionModifiers modifiers;
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        const std::optional<QuickActionModifier> modifier = modifierForName(pieces.at(i));
        // One unknown modifier rejects the whole text; dropping it would yield a different
        // shortcut from the one written.
        if (!modifier) return std::nullopt;
        modifiers |= *modifier;
    }
    return make(ShortcutKeyNames::keyForName(pieces.last()), modifiers);
}

// The modifier order is fixed, whatever order they were given in, so equal shortcuts have equal
// text.
QString QuickActionShortcut::storageForm() const {
    QStringList parts;
    if (m_modifiers & QuickActionModifier::control) parts << QStringLiteral("control");
    if (m_modifiers & QuickActionModifier::option) parts << QStringLiteral("option");
    if (m_modifiers & QuickActionModifier::shift) parts << QStringLiteral("shift");
    if (m_modifiers & QuickActionModifier::command) parts << QStringLiteral("command");
    parts << ShortcutKeyNames::nameForKey(m_key);
    return parts.join(QLatin1Char('+'));
}

QKeySequence QuickActionShortcut::keySequence() const {
    // Qt names letter keys by their upper-case character.
    QList<uint> codePoints = m_key.toUpper().toUcs4();
    // Upper case can be longer: "ß" becomes "SS", two code points, so the key itself is used
    // instead. A key that still has several code points cannot be a Qt key and gives an empty
    // sequence.
    if (codePoints.size() != 1) codePoints = m_key.toUcs4();
    if (codePoints.size() != 1) return QKeySequence();
    return QKeySequence(QKeyCombination(qtModifiers(m_modifiers), Qt::Key(codePoints.first())));
}
