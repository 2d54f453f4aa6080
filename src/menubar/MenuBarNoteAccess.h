// What the tray controller needs to know and do about a note's window, given by the application
// (the menu bar knows documents, not note windows or tabs).
#pragma once

#include "platform/core/Error.h"

#include <functional>

class AutoPasteTarget;
class Document;
class QWidget;

struct MenuBarNoteAccess {
    // Whether the document is a note (other documents are not listed).
    std::function<bool(const Document *)> isNote;
    // The note's first window controller as Auto Paste sees it; null without one.
    std::function<AutoPasteTarget *(Document *)> autoPasteTarget;
    std::function<bool(Document *)> isPinned;
    std::function<void(Document *)> togglePinned;
    // The window of the note's first window controller; null without one.
    std::function<QWidget *(Document *)> window;
    // After the window is in front: select the note's tab and put the focus in its editor.
    std::function<void(Document *)> focusEditor;
    std::function<void(const Error &)> presentError;
};
