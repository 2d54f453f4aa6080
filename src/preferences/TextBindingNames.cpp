// Names of the text view's commands and caret movements, as the shortcut messages show them.
#include "preferences/TextBindingNames.h"

#include <QCoreApplication>

namespace {

// Gives the untranslated source text of a command, or null when the command alone has no name. The
// translation context is the one the reserved tables use, so a text such as "Undo" is translated
// once for both.
const char *commandName(TextCommand command) {
    // There is no default label, so a compiler that checks enum switches can point out a command
    // added later without a name here.
    switch (command) {
    case TextCommand::DeleteBackward: return QT_TRANSLATE_NOOP("ReservedShortcuts", "Delete Backward");
    case TextCommand::DeleteForward: return QT_TRANSLATE_NOOP("ReservedShortcuts", "Delete Forward");
    case TextCommand::DeleteWordBackward: return QT_TRANSLATE_NOOP("ReservedShortcuts", "Delete Word Backward");
    case TextCommand::DeleteWordForward: return QT_TRANSLATE_NOOP("ReservedShortcuts", "Delete Word Forward");
    case TextCommand::InsertNewline: return QT_TRANSLATE_NOOP("ReservedShortcuts", "Insert Line Break");
    case TextCommand::InsertTab: return QT_TRANSLATE_NOOP("ReservedShortcuts", "Insert Tab");
    case TextCommand::Undo: return QT_TRANSLATE_NOOP("ReservedShortcuts", "Undo");
    case TextCommand::Redo: return QT_TRANSLATE_NOOP("ReservedShortcuts", "Redo");
    case TextCommand::Cut: return QT_TRANSLATE_NOOP("ReservedShortcuts", "Cut");
    // Same wording as the Ctrl+C row of the reserved tables, so the user reads one name for the
    // command whichever way a shortcut came to be reserved.
    case TextCommand::Copy: return QT_TRANSLATE_NOOP("ReservedShortcuts", "Copy selected text");
    case TextCommand::Paste: return QT_TRANSLATE_NOOP("ReservedShortcuts", "Paste");
    case TextCommand::SelectAll: return QT_TRANSLATE_NOOP("ReservedShortcuts", "Select All");
    case TextCommand::ShowFindInterface: return QT_TRANSLATE_NOOP("ReservedShortcuts", "Find");
    case TextCommand::FindNext: return QT_TRANSLATE_NOOP("ReservedShortcuts", "Find Next");
    case TextCommand::FindPrevious: return QT_TRANSLATE_NOOP("ReservedShortcuts", "Find Previous");
    case TextCommand::UseSelectionForFind: return QT_TRANSLATE_NOOP("ReservedShortcuts", "Use Selection for Find");
    // Move is named from its movement by name() and never gets here from there; None stands for a
    // key without a command. Both end in the null below.
    case TextCommand::Move:
    case TextCommand::None: break;
    }
    return nullptr;
}

// {moving the caret, extending the selection}
struct MovementNames {
    // Both members are untranslated literals, and both are null when there is no movement to name.
    const char *move;
    const char *select;
};

// Returns both wordings of a movement and leaves the choice to name(), which knows whether the
// binding extends the selection. Keeping each pair in one case means a new movement gets both
// texts together.
MovementNames movementNames(TextMovement movement) {
    switch (movement) {
    case TextMovement::Left:
        return {QT_TRANSLATE_NOOP("ReservedShortcuts", "Move Left"),
                QT_TRANSLATE_NOOP("ReservedShortcuts", "Select Left")};
    case TextMovement::Right:
        return {QT_TRANSLATE_NOOP("ReservedShortcuts", "Move Right"),
                QT_TRANSLATE_NOOP("ReservedShortcuts", "Select Right")};
    case TextMovement::Up:
        return {QT_TRANSLATE_NOOP("ReservedShortcuts", "Move Up"), QT_TRANSLATE_NOOP("ReservedShortcuts", "Select Up")};
    case TextMovement::Down:
        return {QT_TRANSLATE_NOOP("ReservedShortcuts", "Move Down"),
                QT_TRANSLATE_NOOP("ReservedShortcuts", "Select Down")};
    case TextMovement::WordLeft:
        return {QT_TRANSLATE_NOOP("ReservedShortcuts", "Move Word Left"),
                QT_TRANSLATE_NOOP("ReservedShortcuts", "Select Word Left")};
    case TextMovement::WordRight:
        return {QT_TRANSLATE_NOOP("ReservedShortcuts", "Move Word Right"),
                QT_TRANSLATE_NOOP("ReservedShortcuts", "Select Word Right")};
    case TextMovement::BeginningOfLine:
        return {QT_TRANSLATE_NOOP("ReservedShortcuts", "Move to Beginning of Line"),
                QT_TRANSLATE_NOOP("ReservedShortcuts", "Select to Beginning of Line")};
    case TextMovement::EndOfLine:
        return {QT_TRANSLATE_NOOP("ReservedShortcuts", "Move to End of Line"),
                QT_TRANSLATE_NOOP("ReservedShortcuts", "Select to End of Line")};
    case TextMovement::BeginningOfParagraph:
        return {QT_TRANSLATE_NOOP("ReservedShortcuts", "Move to Beginning of Paragraph"),
                QT_TRANSLATE_NOOP("ReservedShortcuts", "Select to Beginning of Paragraph")};
    case TextMovement::EndOfParagraph:
        return {QT_TRANSLATE_NOOP("ReservedShortcuts", "Move to End of Paragraph"),
                QT_TRANSLATE_NOOP("ReservedShortcuts", "Select to End of Paragraph")};
    case TextMovement::BeginningOfDocument:
        return {QT_TRANSLATE_NOOP("ReservedShortcuts", "Move to Beginning of Document"),
                QT_TRANSLATE_NOOP("ReservedShortcuts", "Select to Beginning of Document")};
    case TextMovement::EndOfDocument:
        return {QT_TRANSLATE_NOOP("ReservedShortcuts", "Move to End of Document"),
                QT_TRANSLATE_NOOP("ReservedShortcuts", "Select to End of Document")};
    // The plain page movements are named without "Move", unlike the cases above, while their
    // selecting forms follow the same "Select" pattern.
    case TextMovement::PageUp:
        return {QT_TRANSLATE_NOOP("ReservedShortcuts", "Page Up"),
                QT_TRANSLATE_NOOP("ReservedShortcuts", "Select Page Up")};
    case TextMovement::PageDown:
        return {QT_TRANSLATE_NOOP("ReservedShortcuts", "Page Down"),
                QT_TRANSLATE_NOOP("ReservedShortcuts", "Select Page Down")};
    // Leaves the switch for the null pair, so a Move binding without a movement ends up with an
    // empty name.
    case TextMovement::None: break;
    }
    return {nullptr, nullptr};
}

} // namespace

// Finds the source text first and translates it in one place at the end. A Move binding with
// WordLeft and extend set gives "Select Word Left"; with extend clear it gives "Move Word Left".
QString TextBindingNames::name(const TextKeyBinding &binding) {
    const char *source = nullptr;
    // Move is the one command whose name depends on the other fields of the binding.
    if (binding.command == TextCommand::Move) {
        const MovementNames names = movementNames(binding.movement);
        source = binding.extend ? names.select : names.move;
    } else {
        // For every other command, movement and extend are ignored.
        source = commandName(binding.command);
    }
    // The null check keeps unnamed bindings out of translate(). The empty string that results is
    // what nativeTable() takes as "not reserved". Without a translation for the current language,
    // translate() returns the English source text.
    return source ? QCoreApplication::translate("ReservedShortcuts", source) : QString();
}
