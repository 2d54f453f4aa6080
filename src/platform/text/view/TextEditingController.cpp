// TextEditingController: selection rules, user edits with their undo steps, clipboard and find.
#include "platform/text/view/TextEditingController.h"

#include "platform/core/UndoManager.h"
#include "platform/text/core/TextEdit.h"
#include "platform/text/core/TextFinder.h"
#include "platform/text/core/TextNavigation.h"
#include "platform/text/core/TextRanges.h"
#include "platform/text/core/TextStorage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

// Keeps one selection, as an anchor and a caret, over a text storage and turns user actions into
// storage edits with undo steps. Typing, deletion, cut and paste all pass through userEdit, which
// checks permission, replaces the text, records the undo step, places the caret and then reports.
// Selection requests pass through setSelection, which moves both offsets to valid caret positions.
// The storage reports edits back to storageEdited, which remaps the selection; m_editing makes it
// ignore the ones userEdit is making, since that method places the caret itself.
TextEditingController::TextEditingController(QObject *parent)
    : QObject(parent), m_ownUndoManager(std::make_unique<UndoManager>()) {}

// Without this the connection would last until the QObject base destructor, which runs after the
// members used by storageEdited are gone.
TextEditingController::~TextEditingController() { disconnect(m_storageConnection); }

void TextEditingController::setTextStorage(TextStorage *storage) {
    // The old connection is cut first, otherwise edits to the former storage would still remap
    // this selection.
    disconnect(m_storageConnection);
    m_storage = storage;
    if (storage)
        m_storageConnection =
            connect(storage, &TextStorage::didProcessEditing, this, &TextEditingController::storageEdited);
    m_undo.breakCoalescing();
    m_anchor = m_caret = 0;
}

TextStorage *TextEditingController::textStorage() const { return m_storage; }

void TextEditingController::setUndoManager(UndoManager *manager) {
    m_undoManager = manager;
    m_undo.breakCoalescing();
}

// m_undoManager is a QPointer, so if a manager set from outside is destroyed, this falls back to
// the controller's own one.
UndoManager *TextEditingController::undoManager() const {
    return m_undoManager ? m_undoManager.data() : m_ownUndoManager.get();
}

// --- selection

TextRange TextEditingController::selectedRange() const {
    // The caret may lie before the anchor: anchor 9 and caret 4 give location 4 and length 5. The
    // direction is lost here, so code that extends a selection must read m_anchor and m_caret
    // instead.
    return {std::min(m_anchor, m_caret), std::abs(m_caret - m_anchor)};
}

QString TextEditingController::selectedText() const {
    return m_storage ? m_storage->substring(selectedRange()) : QString();
}

void TextEditingController::setSelectedRange(TextRange range) {
    const qsizetype length = m_storage ? m_storage->length() : 0;
    range = range.clampedTo(length);
    setSelection(range.location, range.end(), false);
}

void TextEditingController::setSelection(qsizetype anchor, qsizetype caret, bool byUser) {
    // This comes before the equality test below, so a user selection that lands on the same
    // offsets still ends the typing run.
    if (byUser) m_undo.breakCoalescing();
    if (m_storage) {
        const TextNavigation navigation(*m_storage);
        anchor = navigation.caretPosition(anchor);
        caret = navigation.caretPosition(caret);
    } else {
        anchor = caret = 0;
    }
    // The comparison uses the adjusted offsets, so a request that is moved back onto the current
    // selection emits nothing.
    if (anchor == m_anchor && caret == m_caret) return;
    m_anchor = anchor;
    m_caret = caret;
    // The character read is the one before the lower end: a selection from 5 to 9 reads index 4,
    // and one starting at 0 reads index 0. An empty text has no character to read, so the typing
    // attributes stay as they are.
    if (byUser && m_storage && m_storage->length() > 0) {
        // New text takes the attributes of the character before the caret, as it would extend it.
        const TextAttributes here = m_storage->attributesAt(std::max<qsizetype>(std::min(anchor, caret) - 1, 0));
        m_typingAttributes = m_typingAttributes.mergedWith(here);
    }
    Q_EMIT selectionChanged();
}

void TextEditingController::selectAll() {
    if (!m_selectable || !m_storage) return;
    setSelection(0, m_storage->length(), true);
}

void TextEditingController::selectAndReveal(TextRange range) {
    setSelectedRange(range);
    Q_EMIT revealRequested(range);
}

// --- moves

bool TextEditingController::isBackward(TextMovement movement) {
    switch (movement) {
    case TextMovement::Left:
    case TextMovement::Up:
    case TextMovement::WordLeft:
    case TextMovement::BeginningOfLine:
    case TextMovement::BeginningOfParagraph:
    case TextMovement::BeginningOfDocument:
    case TextMovement::PageUp: return true;
    default: return false;
    }
}

qsizetype TextEditingController::moveOrigin(TextMovement movement, bool extend) const {
    const TextRange selection = selectedRange();
    // With anchor 9 and caret 4, extending starts from 4, while a plain move starts from 4 when
    // going backward and from 9 otherwise.
    if (extend || selection.isEmpty()) return m_caret;
    return isBackward(movement) ? selection.location : selection.end();
}

void TextEditingController::moveCaretTo(qsizetype to, bool extend) { setSelection(extend ? m_anchor : to, to, true); }

bool TextEditingController::move(TextMovement movement, bool extend) {
    if (!m_storage) return false;
    const TextRange selection = selectedRange();
    if (!extend && !selection.isEmpty() && (movement == TextMovement::Left || movement == TextMovement::Right)) {
        // An arrow first collapses the selection to the side it points to.
        const qsizetype to = movement == TextMovement::Left ? selection.location : selection.end();
        setSelection(to, to, true);
        return true;
    }
    const TextNavigation navigation(*m_storage);
    const qsizetype from = moveOrigin(movement, extend);
    qsizetype to = from;
    switch (movement) {
    case TextMovement::None: break;
    case TextMovement::Left: to = navigation.previousCharacter(from); break;
    case TextMovement::Right: to = navigation.nextCharacter(from); break;
    case TextMovement::WordLeft: to = navigation.previousWordStart(from); break;
    case TextMovement::WordRight: to = navigation.nextWordEnd(from); break;
    case TextMovement::BeginningOfParagraph: to = m_storage->lineStart(m_storage->lineForOffset(from)); break;
    case TextMovement::EndOfParagraph: to = m_storage->lineRange(m_storage->lineForOffset(from), false).end(); break;
    case TextMovement::BeginningOfDocument: to = 0; break;
    case TextMovement::EndOfDocument: to = m_storage->length(); break;
    // Returning before moveCaretTo leaves the selection and the typing run untouched until the
    // view finishes the move.
    case TextMovement::Up:
    case TextMovement::Down:
    case TextMovement::BeginningOfLine:
    case TextMovement::EndOfLine:
    case TextMovement::PageUp:
    case TextMovement::PageDown: return false;
    }
    moveCaretTo(to, extend);
    return true;
}

// --- edits

bool TextEditingController::userEdit(TextRange range, const QString &text, bool typing, const QString &actionName) {
    // A range outside the text is refused rather than clamped, so callers must pass offsets that
    // match the current text.
    if (!m_editable || !m_storage || !range.isWithin(m_storage->length())) return false;
    if (shouldChangeText && !shouldChangeText({range}, {text})) return false;
    UndoManager *manager = m_allowsUndo ? undoManager() : nullptr;
    const bool recording = manager && manager->isUndoRegistrationEnabled();
    // The old text and its attributes must be copied before the replacement removes them. The copy
    // is skipped when no undo step will be recorded.
    const AttributedString old = recording ? m_storage->attributedSubstring(range) : AttributedString();
    bool changed = false;
    {
        // While this flag is set, storageEdited returns at once; otherwise it would break the
        // typing run on each keystroke. The previous value is put back afterwards, so a nested
        // edit does not clear the flag for the outer one.
        const bool editing = std::exchange(m_editing, true);
        if (m_typingAttributes.isEmpty())
            changed = m_storage->replaceCharacters(range, text);
        else
            changed = m_storage->replaceCharacters(range, AttributedString(text, m_typingAttributes));
        m_editing = editing;
    }
    // When the storage reports no change, there is no undo step, no caret move and no signal.
    if (!changed) return false;
    if (recording) {
        if (typing)
            m_undo.recordTyping(manager, m_storage, this, range, old, text.size());
        else
            m_undo.recordChange(manager, m_storage, this, range, old, text.size(), actionName);
    }
    const qsizetype caret = range.location + text.size();
    // Passing false for byUser matters: true would end the typing run just recorded, and each
    // keystroke would become its own undo step.
    setSelection(caret, caret, false);
    Q_EMIT textChanged();
    return true;
}

bool TextEditingController::insertText(const QString &text) {
    return userEdit(selectedRange(), text, true, TextUndoRecorder::typingActionName());
}

bool TextEditingController::replaceCharacters(TextRange range, const QString &text, const QString &actionName) {
    return userEdit(range, text, false, actionName);
}

bool TextEditingController::replaceAsTyping(TextRange range, const QString &text) {
    return userEdit(range, text, true, TextUndoRecorder::typingActionName());
}

void TextEditingController::deleteRange(TextRange range, bool typing) {
    // With nothing to delete, this returns before shouldChangeText is asked.
    if (range.isEmpty()) return;
    userEdit(range, QString(), typing, typing ? TextUndoRecorder::typingActionName() : tr("Delete"));
}

void TextEditingController::deleteBackward() {
    if (!m_storage) return;
    const TextRange selection = selectedRange();
    if (!selection.isEmpty()) return deleteRange(selection, true);
    const qsizetype from = TextNavigation(*m_storage).previousCharacter(m_caret);
    // The length is the distance between the offsets, not a fixed 1, since a character can take
    // more than one UTF-16 unit: from 4 with the caret at 6 gives {4, 2}.
    deleteRange({from, m_caret - from}, true);
}

void TextEditingController::deleteForward() {
    if (!m_storage) return;
    const TextRange selection = selectedRange();
    if (!selection.isEmpty()) return deleteRange(selection, true);
    const qsizetype to = TextNavigation(*m_storage).nextCharacter(m_caret);
    deleteRange({m_caret, to - m_caret}, true);
}

void TextEditingController::deleteWordBackward() {
    if (!m_storage) return;
    // A selection is deleted as part of the typing run, while a word deleted from a bare caret is
    // recorded as a separate change named Delete.
    if (!selectedRange().isEmpty()) return deleteBackward();
    const qsizetype from = TextNavigation(*m_storage).previousWordStart(m_caret);
    deleteRange({from, m_caret - from}, false);
}

void TextEditingController::deleteWordForward() {
    if (!m_storage) return;
    if (!selectedRange().isEmpty()) return deleteForward();
    deleteRange({m_caret, TextNavigation(*m_storage).nextWordEnd(m_caret) - m_caret}, false);
}

void TextEditingController::breakUndoCoalescing() { m_undo.breakCoalescing(); }

bool TextEditingController::isCoalescingUndo() const { return m_undo.isCoalescing(undoManager()); }

void TextEditingController::storageEdited(const TextEdit &edit) {
    // Attribute changes move no characters, so they neither shift the selection nor end the typing
    // run.
    if (!edit.changedCharacters() || m_editing || !m_storage) return;
    m_undo.breakCoalescing();
    // The edit's range describes the new text, so the old length is recovered from the change: 5
    // characters replaced by 2 at offset 10 give range {10, 2}, change -3 and replaced {10, 5}.
    const TextRange replaced{edit.range.location, edit.range.length - edit.changeInLength};
    const auto map = [&](qsizetype offset) {
        // For an offset within the replaced text, this keeps it in place but no further than the
        // end of the new text: with the new text ending at 12, offset 14 becomes 12 and offset 11
        // stays.
        const qsizetype inside = std::min(offset, edit.range.end());
        return TextRanges::offsetAfterReplacement(replaced, offset, edit.range.length, inside);
    };
    const qsizetype length = m_storage->length();
    m_anchor = std::min(map(m_anchor), length);
    m_caret = std::min(map(m_caret), length);
    // Reported only when the mapped offsets had to move off a pair.
    setSelection(m_anchor, m_caret, false);
}

// --- clipboard, undo

void TextEditingController::copy() {
    // Copying with nothing selected leaves the clipboard's content alone.
    if (selectedRange().isEmpty()) return;
    QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Clipboard);
}

bool TextEditingController::cut() {
    const TextRange selection = selectedRange();
    if (selection.isEmpty() || !m_editable) return false;
    // The text is read before the edit, which collapses the selection and would leave nothing to
    // read.
    const QString text = selectedText();
    if (!userEdit(selection, QString(), false, tr("Cut"))) return false;
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    return true;
}

bool TextEditingController::paste() {
    if (!m_editable) return false;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText()) return false;
    return pasteText(data->text());
}

bool TextEditingController::pasteText(QString text) {
    // A high surrogate directly followed by a low one is skipped as a pair. Any other surrogate is
    // replaced one unit for one, so the text's length and the index stay valid.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return userEdit(selectedRange(), text, false, tr("Paste"));
}

void TextEditingController::undo() {
    // Ending the run first keeps text typed after the undo from joining the step that came before
    // it.
    m_undo.breakCoalescing();
    if (UndoManager *manager = undoManager()) manager->undo();
}

void TextEditingController::redo() {
    m_undo.breakCoalescing();
    if (UndoManager *manager = undoManager()) manager->redo();
}

// --- find

std::optional<TextRange> TextEditingController::findNext(bool forward) {
    const QString string = TextFinder::findString();
    if (string.isEmpty() || !m_storage) return std::nullopt;
    const TextRange selection = selectedRange();
    // Searching forward from the selection's end, or backward from its start, moves past the match
    // already selected instead of finding it again.
    const auto match = TextFinder::find(*m_storage, string, forward ? selection.end() : selection.location,
                                        forward ? TextFinder::Direction::Forward : TextFinder::Direction::Backward);
    if (!match) return std::nullopt;
    setSelection(match->location, match->end(), true);
    Q_EMIT revealRequested(*match);
    return match;
}

bool TextEditingController::useSelectionForFind() {
    const QString string = selectedText();
    // An empty selection keeps the earlier find string.
    if (string.isEmpty()) return false;
    TextFinder::setFindString(string);
    return true;
}
