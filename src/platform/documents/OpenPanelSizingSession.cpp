// OpenPanelSizingSession: an event filter on the panel for its activation.
#include "platform/documents/OpenPanelSizingSession.h"

#include "platform/documents/OpenPanelGeometry.h"

#include <QEvent>
#include <QWidget>

// Sizes a panel from its target screen area, then waits as an event filter for the first
// activation, sizes it once more and stops watching. The panel is the QObject parent and is also
// held by a QPointer, so each step can check that it still exists. Without a usable visible frame
// the sizing does nothing.
OpenPanelSizingSession::OpenPanelSizingSession(QWidget *panel, std::optional<QRect> visibleFrame)
    : QObject(panel), m_panel(panel), m_visibleFrame(visibleFrame) {}

void OpenPanelSizingSession::start() {
    stop();
    applySize();
    if (!m_panel) return;
    m_panel->installEventFilter(this);
    m_observing = true;
}

void OpenPanelSizingSession::stop() {
    if (m_observing && m_panel) m_panel->removeEventFilter(this);
    m_observing = false;
}

void OpenPanelSizingSession::applySize() {
    if (!m_panel || !m_visibleFrame || m_visibleFrame->isEmpty()) return;
    // The arithmetic is about the whole frame; Qt sizes the client area and moves the frame.
    const QRect client = m_panel->geometry();
    const QRect outer = m_panel->frameGeometry();
    const QSize decoration = outer.size() - client.size();
    // The minimum is a client size, so the decoration is added before the frame arithmetic and
    // taken off again for resize().
    const QSize minimum = m_panel->minimumSizeHint().expandedTo(m_panel->minimumSize()) + decoration;
    const QRect frame = OpenPanelGeometry::frame(*m_visibleFrame, minimum);
    m_panel->resize(frame.size() - decoration);
    m_panel->move(frame.topLeft());
}

bool OpenPanelSizingSession::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_panel && event->type() == QEvent::WindowActivate) {
        // Stopping first limits this to one correction per start(), so later activations leave a
        // panel the user has moved or resized alone.
        stop();
        applySize();
    }
    return QObject::eventFilter(watched, event);
}
