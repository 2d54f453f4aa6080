// NoteWindowController: the main menu's commands for the note whose window is key.
#include "app/NoteWindowController.h"

#include "app/EditorResponder.h"
#include "document/LineCleanupKind.h"
#include "document/NoteDocument.h"
#include "editor/NoteEditorViewController.h"
#include "editor/NoteTextView.h"
#include "platform/windows/TabGroup.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowFrame.h"
#include "preferences/QuickActionIdentifier.h"

#include <QAction>

// Answers menu commands that arrive as names: respondsToCommand() tells whether this window takes
// a name, validateCommand() whether it can run now, and performCommand() runs it. A new command
// has to be known to the first and the last of these, or it is not offered or does nothing. Names
// that match a quick action share their check marks with the context menus through
// validateMenuItem(). Text commands are passed to the responder made here for the note's text
// view, so it has to be installed before they can act.
void NoteWindowController::installEditorResponder() {
    if (NoteTextView *text = m_editor->textView()) m_editorResponder = new EditorResponder(text);
}

// Maps just the commands that validateMenuItem() should treat as quick actions. "newTab:" is left
// out on purpose of this table's callers: it has its own rule in validateCommand(), and nullopt
// sends it there.
std::optional<QuickActionIdentifier> NoteWindowController::quickActionForCommand(const QString &command) {
    if (command == QLatin1String("togglePinned:")) return QuickActionIdentifier::pin;
    if (command == QLatin1String("toggleAutoPaste:")) return QuickActionIdentifier::autoPaste;
    if (command == QLatin1String("copyEntireNote:")) return QuickActionIdentifier::copy;
    if (command == QLatin1String("removeEmptyLines:")) return QuickActionIdentifier::removeEmptyLines;
    if (command == QLatin1String("removeDuplicateLines:")) return QuickActionIdentifier::removeDuplicateLines;
    return std::nullopt;
}

bool NoteWindowController::respondsToCommand(const QString &command) const {
    static const QStringList commands = {
        QStringLiteral("saveDocument:"),       QStringLiteral("saveDocumentAs:"),
        QStringLiteral("revertDocumentToSaved:"), QStringLiteral("performClose:"),
        QStringLiteral("performMiniaturize:"), QStringLiteral("performZoom:"),
        QStringLiteral("moveTabToNewWindow:"), QStringLiteral("newTab:"),
        // The editing commands reach the note's text even while the focus is elsewhere in the window.
        QStringLiteral("undo:"), QStringLiteral("redo:"), QStringLiteral("cut:"), QStringLiteral("copy:"),
        QStringLiteral("paste:"), QStringLiteral("selectAll:"), QStringLiteral("performFindPanelAction:")};
    return quickActionForCommand(command) || commands.contains(command);
}

bool NoteWindowController::validateCommand(const QString &command, QAction *item) {
    // Has to stay first, since the lines below use m_window without testing it.
    if (!m_window || m_hasClosedWindow) return false;
    // validateMenuItem() runs before the document is tested, so the item's check mark is brought
    // up to date even when the command turns out to be disabled.
    if (quickActionForCommand(command)) return validateMenuItem(item) && m_document;
    // Reverting needs a file on disk to read back and changes to give up; an untitled or unedited
    // note has one or neither.
    if (command == QLatin1String("revertDocumentToSaved:"))
        return m_document && m_document->fileUrl().isLocalFile() && m_document->isDocumentEdited();
    if (command == QLatin1String("saveDocument:") || command == QLatin1String("saveDocumentAs:")) return bool(m_document);
    if (command == QLatin1String("moveTabToNewWindow:")) return m_window->tabGroup()->count() > 1;
    if (command == QLatin1String("newTab:")) return !m_window->attachedSheet();
    if (m_editorResponder && m_editorResponder->respondsToCommand(command))
        return m_editorResponder->validateCommand(command, item);
    // Reached by names with no rule above, such as "performClose:" and "performZoom:", which stay
    // enabled while the window is open.
    return true;
}

// Does not ask validateCommand() itself; apart from null tests it relies on the caller having done
// so. The lines are not chained with else, so a name must belong either to this list or to the
// responder: known to both, it would run twice.
void NoteWindowController::performCommand(const QString &command, QAction *sender) {
    if (command == QLatin1String("togglePinned:")) togglePinned();
    if (command == QLatin1String("toggleAutoPaste:")) toggleAutoPaste();
    if (command == QLatin1String("copyEntireNote:")) copyEntireNote();
    if (command == QLatin1String("removeEmptyLines:")) removeLines(LineCleanupKind::emptyLines);
    if (command == QLatin1String("removeDuplicateLines:")) removeLines(LineCleanupKind::duplicateLines);
    if (command == QLatin1String("saveDocument:") && m_document) m_document->saveDocument();
    if (command == QLatin1String("saveDocumentAs:") && m_document) m_document->saveDocumentAs();
    if (command == QLatin1String("revertDocumentToSaved:") && m_document) m_document->revertDocumentToSaved();
    if (command == QLatin1String("performClose:") && m_window) m_window->performClose();
    if (command == QLatin1String("performMiniaturize:") && m_window) m_window->miniaturize();
    if (command == QLatin1String("performZoom:") && m_window) m_window->zoom();
    if (command == QLatin1String("moveTabToNewWindow:")) moveTabToNewWindow();
    if (command == QLatin1String("newTab:")) newTab();
    if (m_editorResponder && m_editorResponder->respondsToCommand(command))
        m_editorResponder->performCommand(command, sender);
}
