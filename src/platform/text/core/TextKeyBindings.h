// What a key press means to a text view: a caret movement, an edit, or a command.
#pragma once

class QKeyEvent;

enum class TextMovement {
    None,
    Left,
    Right,
    Up,
    Down,
    WordLeft,
    WordRight,
    BeginningOfLine, // of the wrapped row
    EndOfLine,
    BeginningOfParagraph, // of the logical line
    EndOfParagraph,
    BeginningOfDocument,
    EndOfDocument,
    PageUp,
    PageDown,
};

enum class TextCommand {
    None,
    Move, // movement, extending the selection when `extend` is set
    DeleteBackward,
    DeleteForward,
    DeleteWordBackward,
    DeleteWordForward,
    InsertNewline,
    InsertTab,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    SelectAll,
    ShowFindInterface,
    FindNext,
    FindPrevious,
    UseSelectionForFind,
};

struct TextKeyBinding {
    TextCommand command = TextCommand::None;
    TextMovement movement = TextMovement::None;
    bool extend = false;
};

// Qt's standard keys (QKeySequence::StandardKey) first, then Alt+arrows as a second way to move
// by word and paragraph, and the find keys Ctrl+F, Ctrl+G, Ctrl+Shift+G and Ctrl+E.
namespace TextKeyBindings {
TextKeyBinding bindingForKey(const QKeyEvent *event);
}
