// Keeps an undo group open for one scope, so what registers in it becomes one step.
#pragma once

#include "platform/core/UndoManager.h"

#include <QPointer>

// beginUndoGrouping() on construction, endUndoGrouping() on destruction. A null manager makes a
// guard that does nothing, and a manager destroyed inside the scope is not touched again.
class UndoGroup {
public:
    explicit UndoGroup(UndoManager *manager) : m_manager(manager) {
        if (m_manager) m_manager->beginUndoGrouping();
    }
    ~UndoGroup() {
        if (m_manager) m_manager->endUndoGrouping();
    }
    Q_DISABLE_COPY_MOVE(UndoGroup)

private:
    QPointer<UndoManager> m_manager;
};
