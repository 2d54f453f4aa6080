// Registers replacement undo actions and extends the open typing run.
#include "platform/text/view/TextUndoRecorder.h"

#include "platform/core/UndoManager.h"
#include "platform/text/core/TextStorage.h"
#include "platform/text/view/TextEditingController.h"

#include <QCoreApplication>

namespace {

// Turns edits already made to the storage into undo actions that put the old text back. A
// keystroke either extends the open run's shared record or opens a new run with its own action;
// other edits close the run and register fixed values. Undoing goes through one replacement
// function that registers its own opposite. The attributed string helpers cut and join text while
// keeping attribute runs aligned with it.
AttributedString slice(const AttributedString &text, qsizetype from, qsizetype count) {
    AttributedString result;
    result.text = text.text.mid(from, count);
    for (AttributeRun run : text.runs) {
        // Runs are clipped to the slice and rebased to its start: for from 4 and count 3, a run
        // over 2 to 6 becomes {0, 2}. Runs that don't overlap the slice are dropped.
        const qsizetype start = std::max(run.range.location, from);
        const qsizetype end = std::min(run.range.end(), from + count);
        if (end <= start) continue;
        run.range = {start - from, end - start};
        result.runs.append(run);
    }
    return result;
}

AttributedString joined(const AttributedString &first, const AttributedString &second) {
    AttributedString result = first;
    result.text += second.text;
    for (AttributeRun run : second.runs) {
        // The second string's runs counted from its own start, so they move by the length of the
        // first.
        run.range.location += first.length();
        result.runs.append(run);
    }
    return result;
}

// Puts `text` where `range` is and registers the opposite replacement, for undo and redo alike.
void replaceRegisteringInverse(UndoManager *manager, const QPointer<TextStorage> &storage,
                               const QPointer<TextEditingController> &editor, TextRange range,
                               const AttributedString &text, const QString &actionName) {
    // The action may outlive the storage, or find it too short for the range; then nothing is
    // replaced or registered.
    if (!storage || !range.isWithin(storage->length())) return;
    // Read before the replacement, which removes this text from the storage.
    const AttributedString current = storage->attributedSubstring(range);
    if (!storage->replaceCharacters(range, text)) return;
    const TextRange inserted{range.location, text.length()};
    // Range and text swap roles: putting "xy" over "abc" at 4 registers {4, 2} with "abc", and
    // running that registers {4, 3} with "xy".
    manager->registerUndo(storage.data(), [manager, storage, editor, inserted, current, actionName] {
        replaceRegisteringInverse(manager, storage, editor, inserted, current, actionName);
    });
    manager->setActionName(actionName);
    if (editor) editor->selectAndReveal(inserted);
}

} // namespace

QString TextUndoRecorder::typingActionName() { return QCoreApplication::translate("TextView", "Typing"); }

bool TextUndoRecorder::isCoalescing(const UndoManager *manager) const {
    // Comparing epochs notices a break made in the manager, which doesn't reset m_run.
    return m_run && manager && m_run->manager == manager && m_run->epoch == manager->coalescingEpoch();
}

void TextUndoRecorder::recordTyping(UndoManager *manager, TextStorage *storage, TextEditingController *editor,
                                    TextRange before, const AttributedString &oldText, qsizetype insertedLength) {
    if (!manager) return;
    if (isCoalescing(manager)) {
        Run &run = *m_run;
        // Only a pure insertion at the run's end joins. Typing over a selection, or elsewhere
        // after a caret move, falls through to a new run.
        if (before.length == 0 && before.location == run.affected.end()) {
            run.affected.length += insertedLength;
            return;
        }
        if (insertedLength == 0 && before.end() == run.affected.end()) {
            // Backspace: first through the run's own characters, then into the text before it.
            const qsizetype insideStart = std::max(before.location, run.affected.location);
            // With affected {5, 3}, deleting {4, 4} takes 3 characters from the run, leaving
            // length 0. The one character before it is original text, so it goes in front of
            // replaced and the run now starts at 4.
            run.affected.length -= before.end() - insideStart;
            const qsizetype beforeRun = insideStart - before.location;
            if (beforeRun > 0) {
                run.replaced = joined(slice(oldText, 0, beforeRun), run.replaced);
                run.affected.location = before.location;
            }
            return;
        }
        if (insertedLength == 0 && before.location == run.affected.end()) {
            // Text deleted forward was never typed in this run, so affected stays as it is and the
            // old text is added behind replaced.
            run.replaced = joined(run.replaced, oldText);
            return;
        }
    }
    auto run = std::make_shared<Run>();
    run->affected = {before.location, insertedLength};
    run->replaced = oldText;
    run->manager = manager;
    run->epoch = manager->coalescingEpoch();
    m_run = run;
    const QPointer<TextStorage> weakStorage(storage);
    const QPointer<TextEditingController> weakEditor(editor);
    // The action shares the run instead of copying it, so undo sees the range and text as the last
    // joined keystroke left them.
    manager->registerUndo(storage, [manager, run, weakStorage, weakEditor] {
        replaceRegisteringInverse(manager, weakStorage, weakEditor, run->affected, run->replaced, typingActionName());
    });
    manager->setActionName(typingActionName());
}

void TextUndoRecorder::recordChange(UndoManager *manager, TextStorage *storage, TextEditingController *editor,
                                    TextRange before, const AttributedString &oldText, qsizetype insertedLength,
                                    const QString &actionName) {
    // Done even without a manager, so that typing after this edit can't join a run from before it.
    breakCoalescing();
    if (!manager) return;
    const QPointer<TextStorage> weakStorage(storage);
    const QPointer<TextEditingController> weakEditor(editor);
    const TextRange inserted{before.location, insertedLength};
    manager->registerUndo(storage, [manager, weakStorage, weakEditor, inserted, oldText, actionName] {
        replaceRegisteringInverse(manager, weakStorage, weakEditor, inserted, oldText, actionName);
    });
    manager->setActionName(actionName);
}
