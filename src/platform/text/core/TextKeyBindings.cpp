// The table from key presses to text commands.
#include "platform/text/core/TextKeyBindings.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace {

// Translates a key press into a command by trying several sources in a fixed order, where the
// first hit wins. A few find keys come first, then the table of Qt standard keys, whose actual key
// combinations depend on the platform, and last the fixed Alt and unmodified keys as a fallback.
// The lookup keeps no state and performs nothing itself; it only returns a value describing the
// command, with a movement and a selection flag for caret moves.
struct StandardEntry {
    QKeySequence::StandardKey key;
    TextKeyBinding binding;
};

constexpr TextKeyBinding move(TextMovement movement, bool extend = false) {
    return {TextCommand::Move, movement, extend};
}

constexpr TextKeyBinding command(TextCommand command) { return {command, TextMovement::None, false}; }

// Rows are tried from top to bottom, so if a platform gives two standard keys the same
// combination, the upper row decides. "Line" rows move within the wrapped row and "Block" rows
// within the logical line. Both separator keys insert the same newline, as there is no separate
// soft line break command.
const StandardEntry kStandard[] = {
    {QKeySequence::MoveToNextChar, move(TextMovement::Right)},
    {QKeySequence::MoveToPreviousChar, move(TextMovement::Left)},
    {QKeySequence::MoveToNextWord, move(TextMovement::WordRight)},
    {QKeySequence::MoveToPreviousWord, move(TextMovement::WordLeft)},
    {QKeySequence::MoveToNextLine, move(TextMovement::Down)},
    {QKeySequence::MoveToPreviousLine, move(TextMovement::Up)},
    {QKeySequence::MoveToStartOfLine, move(TextMovement::BeginningOfLine)},
    {QKeySequence::MoveToEndOfLine, move(TextMovement::EndOfLine)},
    {QKeySequence::MoveToStartOfBlock, move(TextMovement::BeginningOfParagraph)},
    {QKeySequence::MoveToEndOfBlock, move(TextMovement::EndOfParagraph)},
    {QKeySequence::MoveToStartOfDocument, move(TextMovement::BeginningOfDocument)},
    {QKeySequence::MoveToEndOfDocument, move(TextMovement::EndOfDocument)},
    {QKeySequence::MoveToNextPage, move(TextMovement::PageDown)},
    {QKeySequence::MoveToPreviousPage, move(TextMovement::PageUp)},
    {QKeySequence::SelectNextChar, move(TextMovement::Right, true)},
    {QKeySequence::SelectPreviousChar, move(TextMovement::Left, true)},
    {QKeySequence::SelectNextWord, move(TextMovement::WordRight, true)},
    {QKeySequence::SelectPreviousWord, move(TextMovement::WordLeft, true)},
    {QKeySequence::SelectNextLine, move(TextMovement::Down, true)},
    {QKeySequence::SelectPreviousLine, move(TextMovement::Up, true)},
    {QKeySequence::SelectStartOfLine, move(TextMovement::BeginningOfLine, true)},
    {QKeySequence::SelectEndOfLine, move(TextMovement::EndOfLine, true)},
    {QKeySequence::SelectStartOfBlock, move(TextMovement::BeginningOfParagraph, true)},
    {QKeySequence::SelectEndOfBlock, move(TextMovement::EndOfParagraph, true)},
    {QKeySequence::SelectStartOfDocument, move(TextMovement::BeginningOfDocument, true)},
    {QKeySequence::SelectEndOfDocument, move(TextMovement::EndOfDocument, true)},
    {QKeySequence::SelectNextPage, move(TextMovement::PageDown, true)},
    {QKeySequence::SelectPreviousPage, move(TextMovement::PageUp, true)},
    {QKeySequence::DeleteStartOfWord, command(TextCommand::DeleteWordBackward)},
    {QKeySequence::DeleteEndOfWord, command(TextCommand::DeleteWordForward)},
    {QKeySequence::Delete, command(TextCommand::DeleteForward)},
    {QKeySequence::Backspace, command(TextCommand::DeleteBackward)},
    {QKeySequence::InsertParagraphSeparator, command(TextCommand::InsertNewline)},
    {QKeySequence::InsertLineSeparator, command(TextCommand::InsertNewline)},
    {QKeySequence::Undo, command(TextCommand::Undo)},
    {QKeySequence::Redo, command(TextCommand::Redo)},
    {QKeySequence::Cut, command(TextCommand::Cut)},
    {QKeySequence::Copy, command(TextCommand::Copy)},
    {QKeySequence::Paste, command(TextCommand::Paste)},
    {QKeySequence::SelectAll, command(TextCommand::SelectAll)},
    {QKeySequence::Find, command(TextCommand::ShowFindInterface)},
    {QKeySequence::FindNext, command(TextCommand::FindNext)},
    {QKeySequence::FindPrevious, command(TextCommand::FindPrevious)},
};

} // namespace

// The event must not be null. A result whose command is None means that no binding applies.
TextKeyBinding TextKeyBindings::bindingForKey(const QKeyEvent *event) {
    // Qt sets the keypad flag for keypad keys and, on macOS, for the arrow keys too. Without
    // dropping it, the exact comparisons below would miss keypad Enter and Alt+arrows there.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    // Checked before the table because Qt can give these keys another standard meaning: on some
    // desktops Ctrl+E is also a key for the end of the line. The comparison is exact, so
    // Ctrl+Alt+G does not match.
    if (modifiers == Qt::ControlModifier) {
        if (key == Qt::Key_G) return command(TextCommand::FindNext);
        if (key == Qt::Key_E) return command(TextCommand::UseSelectionForFind);
    }
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_G)
        return command(TextCommand::FindPrevious);
    for (const StandardEntry &entry : kStandard)
        if (event->matches(entry.key)) return entry.binding;

    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    // Shift is masked out of the test and passed on as extend, so Alt+Left moves by a word and
    // Alt+Shift+Left selects it. The two deletions ignore Shift.
    if ((modifiers & ~Qt::ShiftModifier) == Qt::AltModifier) {
        switch (key) {
        case Qt::Key_Left: return move(TextMovement::WordLeft, shift);
        case Qt::Key_Right: return move(TextMovement::WordRight, shift);
        case Qt::Key_Up: return move(TextMovement::BeginningOfParagraph, shift);
        case Qt::Key_Down: return move(TextMovement::EndOfParagraph, shift);
        // Reached only if the table did not claim the key; on Windows Qt lists Alt+Backspace as a
        // key for Undo.
        case Qt::Key_Backspace: return command(TextCommand::DeleteWordBackward);
        case Qt::Key_Delete: return command(TextCommand::DeleteWordForward);
        default: break;
        }
    }
    // Catches plain and shifted keys that no standard key matched. Any other modifier falls
    // through to the empty binding.
    if ((modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return command(TextCommand::InsertNewline);
        // Shift+Tab yields the empty binding, so it never inserts a tab.
        case Qt::Key_Tab: return shift ? TextKeyBinding() : command(TextCommand::InsertTab);
        case Qt::Key_Backspace: return command(TextCommand::DeleteBackward);
        default: break;
        }
    }
    return {};
}
