// The document of one note: its text storage, the UTF-8 file, and undo steps for programmatic edits.
#pragma once

#include "document/LineCleanupKind.h"
#include "document/NoteWindowControlling.h"
#include "platform/documents/Document.h"
#include "platform/text/core/AttributedString.h"
#include "platform/text/core/TextRange.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class NoteTextStorage;
class UndoManager;

// Programmatic edits (Auto Paste, line clean-up) are undo steps of their own, apart from typing
// in the same event; the undo depth is 10 levels, 2 while the text is large. Main thread only.
class NoteDocument : public Document {
    Q_OBJECT

public:
    static constexpr int defaultUndoLevels = 10;
    static constexpr int largeTextUndoLevels = 2;
    // A text (or an edit's measure) longer than this many UTF-16 code units is large.
    static constexpr qsizetype largeTextLimit = 0x3FFFF;
    // Posted on the default centre (sender: the document or its window controller) when the
    // file, the windows or the open state of a note changes.
    static QString presentationDidChangeNotification() {
        return QStringLiteral("Quillet.DocumentPresentationDidChange");
    }

    // Makes the controller of a note's window; set by the application. Without one, notes get
    // no window.
    using WindowControllerFactory = std::function<std::unique_ptr<NoteWindowControlling>(NoteDocument &document)>;
    static void setWindowControllerFactory(WindowControllerFactory factory);

    NoteDocument();
    ~NoteDocument() override;

    NoteTextStorage *textStorage() const { return m_textStorage.get(); }
    // The controller of the note's window; null before makeWindowControllers().
    NoteWindowControlling *windowController() const { return m_windowController.get(); }

    // --- Document
    // Strict UTF-8, a leading mark dropped; loading is no undo step and keeps the history.
    bool readFromData(const QByteArray &data, const QString &typeName, Error *error) override;
    std::optional<QByteArray> dataOfType(const QString &typeName, Error *error) const override;
    // Encodes a snapshot of the text, so the text can be captured cheaply on the main thread.
    DataProducer dataProducerOfType(const QString &typeName) const override;
    // One window controller for the note's life; later calls do nothing.
    void makeWindowControllers() override;
    void showWindows() override;
    QList<QWidget *> windows() const override;
    // Posts the presentation change once, after the first close.
    void close() override;

    // An untitled empty note marks itself clean, so it closes without asking to save.
    void prepareToClose() override;

    // --- Edits and undo
    // True while the current event's undo group holds a programmatic edit split off by this
    // document; false again when an outermost group closes.
    bool eventGroupContainsCommand() const { return m_eventGroupContainsCommand; }
    // Called by the editor before every user edit, with the summed replaced and inserted
    // lengths: starts a new undo step after a programmatic edit in the same event and sets the
    // undo depth for the size the text will have.
    void prepareForTextChange(qsizetype replacedLength, qsizetype insertedLength);
    // Appends separator + text (text alone to an empty note) as one "Auto Paste" undo step;
    // the inserted range, or nullopt when the piece is empty.
    std::optional<TextRange> appendAutoPasteText(const QString &text, const QString &separator);
    // Undoable replacement; a range outside the text does nothing.
    void replaceText(TextRange range, const AttributedString &string, const QString &actionName);
    // Removes the empty or duplicate lines of the selected lines (of the whole note when
    // nothing is selected) as one undo step; returns the removed ranges in the coordinates
    // before the removal, empty when nothing matched. breakUndoCoalescing, when given, is
    // called first so earlier typing stays a step of its own.
    QList<TextRange> removeLines(LineCleanupKind kind, const QList<TextRange> &selectedRanges,
                                 const std::function<void()> &breakUndoCoalescing = {});
    // 2 levels when large, 10 otherwise; only while not undoing or redoing with registration on.
    void adjustUndoLevels(bool large);
    // Counts an edit that no undo step records (registration off, no manager); edits that
    // register or replay undo are counted once per step by the document.
    void updateChangeCountAfterEdit();

private:
    UndoManager *observedUndoManager();
    void undoGroupWillClose();
    void performAsOwnUndoStep(const std::function<void()> &edit);
    void applyLineRemoval(const QList<TextRange> &ranges, const QString &actionName);
    void restoreRemovedLines(const QList<TextRange> &ranges, const QList<AttributedString> &texts,
                             const QString &actionName);

    // Declared before the window controller, which may refer to it, so it is destroyed after.
    std::unique_ptr<NoteTextStorage> m_textStorage;
    std::unique_ptr<NoteWindowControlling> m_windowController;
    QPointer<UndoManager> m_observedUndoManager;
    bool m_eventGroupContainsCommand = false;
    bool m_closed = false;
    // Above 0 while the document edits its own storage; those edits count themselves.
    int m_ownEdits = 0;
};
