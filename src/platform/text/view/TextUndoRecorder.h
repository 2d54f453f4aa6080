// Undo steps for a text view's edits: a run of typing becomes one step, any other edit its own.
#pragma once

#include "platform/text/core/AttributedString.h"

#include <QPointer>
#include <memory>

class TextStorage;
class TextEditingController;
class UndoManager;

// A typing run is one registered action over a shared record that later keystrokes extend: the
// characters now at `affected` replaced `replaced`. Typing on at the run's end, deleting back
// into or before it, and deleting forward from its end all join it. Anything else,
// breakCoalescing(), and the manager's own break (a save) start the next keystroke on a new run. Undo replays through
// the storage, so it works while the view is gone; it then selects what it restored through the editing controller, if
// any.
class TextUndoRecorder {
public:
    // After the storage changed: `before` held `oldText` and now holds `insertedLength` characters.
    void recordTyping(UndoManager *manager, TextStorage *storage, TextEditingController *editor, TextRange before,
                      const AttributedString &oldText, qsizetype insertedLength);
    void recordChange(UndoManager *manager, TextStorage *storage, TextEditingController *editor, TextRange before,
                      const AttributedString &oldText, qsizetype insertedLength, const QString &actionName);
    void breakCoalescing() { m_run.reset(); }
    // Whether the next keystroke recorded on manager would join the current run.
    bool isCoalescing(const UndoManager *manager) const;

    static QString typingActionName();

private:
    struct Run {
        TextRange affected;
        AttributedString replaced;
        UndoManager *manager = nullptr;
        quint64 epoch = 0;
    };
    std::shared_ptr<Run> m_run;
};
