// The editing rules of a text view without the widget: selection, user edits, undo steps and find.
#pragma once

#include "platform/text/core/TextAttributes.h"
#include "platform/text/core/TextKeyBindings.h"
#include "platform/text/core/TextRange.h"
#include "platform/text/view/TextUndoRecorder.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TextStorage;
class UndoManager;
struct TextEdit;

// One selection (anchor and caret) over one TextStorage, and every edit a user makes to it. Each
// edit asks shouldChangeText first, goes to the storage as one replacement, and registers undo on
// undoManager() (the controller's own one unless another is set); typing coalesces into one step
// until breakUndoCoalescing(), a selection change by the user, undo/redo, an edit from elsewhere,
// or the undo manager's own break (a save).
//
// Moves that need the layout (rows, pages) are worked out by the view, which hands the result to
// moveCaretTo(); everything else is decided here, so it runs without a widget.
class TextEditingController : public QObject {
    Q_OBJECT

public:
    explicit TextEditingController(QObject *parent = nullptr);
    ~TextEditingController() override;
    Q_DISABLE_COPY_MOVE(TextEditingController)

    // --- model
    // Puts the selection at 0 and ends any typing run, without reporting a selection change:
    // the driver reports it once it has caught up with the new text.
    void setTextStorage(TextStorage *storage);
    TextStorage *textStorage() const;
    // Not owned; nullptr goes back to the controller's own manager.
    void setUndoManager(UndoManager *manager);
    UndoManager *undoManager() const;
    bool allowsUndo() const { return m_allowsUndo; }
    void setAllowsUndo(bool allows) { m_allowsUndo = allows; }
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable) { m_selectable = selectable; }
    // Attributes given to typed and pasted text.
    TextAttributes typingAttributes() const { return m_typingAttributes; }
    void setTypingAttributes(const TextAttributes &attributes) { m_typingAttributes = attributes; }

    // Asked before every user edit with the ranges about to be replaced and their replacements;
    // false refuses the edit (nothing changes, no undo step).
    std::function<bool(const QList<TextRange> &, const QStringList &)> shouldChangeText;

    // --- selection
    TextRange selectedRange() const;
    qsizetype anchorOffset() const { return m_anchor; }
    qsizetype caretOffset() const { return m_caret; }
    QString selectedText() const;
    // Clamped to the text and moved off the middle of CR LF and surrogate pairs.
    void setSelectedRange(TextRange range);
    // A selection the user made ends the typing run, and new text then takes the attributes of
    // the character before it.
    void setSelection(qsizetype anchor, qsizetype caret, bool byUser);
    void selectAll();
    // Selects the range (clamped like setSelectedRange) and asks the view to show it.
    void selectAndReveal(TextRange range);

    // --- moves
    // Does a move that needs no layout (characters, words, paragraphs, the document's ends);
    // false for the others (rows, line ends, pages), which the view works out.
    bool move(TextMovement movement, bool extend);
    // Where a move starts: the caret when extending or with nothing selected, else the side of
    // the selection the move goes towards.
    qsizetype moveOrigin(TextMovement movement, bool extend) const;
    // Ends a move the view worked out at `to`.
    void moveCaretTo(qsizetype to, bool extend);
    static bool isBackward(TextMovement movement);

    // --- edits as the user makes them
    // Inserts in place of the selection as typing; false when refused or not editable.
    bool insertText(const QString &text);
    // Replaces a range with a string as one undoable edit with the given action name.
    bool replaceCharacters(TextRange range, const QString &text, const QString &actionName);
    // Replaces a range as typing (an input method's commit), joining the typing run.
    bool replaceAsTyping(TextRange range, const QString &text);
    void deleteBackward();
    void deleteForward();
    void deleteWordBackward();
    void deleteWordForward();
    // The selection goes to the clipboard only when it really leaves the text: a refused edit
    // leaves both as they were.
    bool cut();
    void copy();
    bool paste();
    // Pastes a given text; lone surrogates become U+FFFD, as a note is saved as UTF-8.
    bool pasteText(QString text);
    void undo();
    void redo();
    void breakUndoCoalescing();
    bool isCoalescingUndo() const;

    // --- find
    // The next (or previous) match of the find string from the selection, wrapping around;
    // selected and revealed when found.
    std::optional<TextRange> findNext(bool forward);
    // The selection becomes the find string; false with nothing selected.
    bool useSelectionForFind();

    // An edit that did not come from here (undo, a programmatic change): the selection stays on
    // its text and the typing run ends. Called by the storage's own report.
    void storageEdited(const TextEdit &edit);
    // True while a user edit is going to the storage.
    bool isEditing() const { return m_editing; }

Q_SIGNALS:
    void selectionChanged();
    // After each user edit, with the caret after the new text.
    void textChanged();
    // A range the user should see: a restored undo, a match.
    void revealRequested(TextRange range);

private:
    bool userEdit(TextRange range, const QString &text, bool typing, const QString &actionName);
    void deleteRange(TextRange range, bool typing);

    QPointer<TextStorage> m_storage;
    QMetaObject::Connection m_storageConnection;
    QPointer<UndoManager> m_undoManager;
    std::unique_ptr<UndoManager> m_ownUndoManager;
    TextUndoRecorder m_undo;
    TextAttributes m_typingAttributes;
    qsizetype m_anchor = 0;
    qsizetype m_caret = 0;
    bool m_editable = true;
    bool m_selectable = true;
    bool m_allowsUndo = true;
    bool m_editing = false;
};
