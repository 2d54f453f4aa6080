// Turns undo registration off for one scope, for edits no step should record.
#pragma once

#include "platform/core/UndoManager.h"

#include <QPointer>

// disableUndoRegistration() on construction, enableUndoRegistration() on destruction; pauses nest
// with the manager's own counter. A null manager makes a guard that does nothing, and a manager
// destroyed inside the scope is not touched again.
class UndoRegistrationPause {
public:
    explicit UndoRegistrationPause(UndoManager *manager) : m_manager(manager) {
        if (m_manager) m_manager->disableUndoRegistration();
    }
    ~UndoRegistrationPause() {
        if (m_manager) m_manager->enableUndoRegistration();
    }
    Q_DISABLE_COPY_MOVE(UndoRegistrationPause)

private:
    QPointer<UndoManager> m_manager;
};
