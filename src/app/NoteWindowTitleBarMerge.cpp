// NoteWindowController's side of dragging its window onto another one: when a drag may start, and
// handing it the window's moves.
#include "app/NoteTitleBarMerge.h"
#include "app/NoteWindowController.h"

#include "platform/windows/TabGroup.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowFrame.h"

NoteTitleBarMerge *NoteWindowController::titleBarMerge() const { return m_titleBarMerge.data(); }

bool NoteWindowController::canStartTitleBarMerge() const {
    if (!m_window || m_window->tabGroup()->count() >= 2) return false;
    // Our frames can always be moved; full screen, a sheet or minimising already rule a window out.
    return tabMoveEligibleWindow() != nullptr;
}

void NoteWindowController::beginTitleBarMerge() {
    if (m_titleBarMerge || !canStartTitleBarMerge() || tabMoveDestinations().isEmpty()) return;
    QPointer<NoteWindowController> self(this);
    auto *merge = new NoteTitleBarMerge(*this, {}, [self] {
        if (!self) return;
        // Called from inside the drag's own handlers: it goes once they have returned.
        if (NoteTitleBarMerge *finished = self->m_titleBarMerge.data()) finished->deleteLater();
        self->m_titleBarMerge = nullptr;
    });
    merge->setParent(this);
    m_titleBarMerge = merge;
    merge->start();
}

void NoteWindowController::endTitleBarMerge() {
    if (m_titleBarMerge) m_titleBarMerge->tearDown();
}

void NoteWindowController::watchTitleBarDrags() {
    // The frame reports a drag only after a single press on the title bar's empty parts has moved
    // past the drag distance: never for its buttons and accessories, nor a double click's second
    // press.
    connect(m_window.get(), &Window::titleBarDragStarted, this, [this] {
        if (!m_titleBarMerge) beginTitleBarMerge();
    });
}
