// PlaceholderDocument: bytes kept as read, one PlaceholderWindow.
#include "app/PlaceholderDocument.h"

#include "app/PlaceholderWindow.h"

// Keeps a file's bytes as read and manages a single window, held by a guarded pointer because the
// window deletes itself when closed.
PlaceholderDocument::~PlaceholderDocument() { delete m_window.data(); }

bool PlaceholderDocument::readFromData(const QByteArray &data, const QString &, Error *) {
    m_data = data;
    return true;
}

void PlaceholderDocument::makeWindowControllers() {
    if (!m_window) m_window = new PlaceholderWindow(this);
}

void PlaceholderDocument::showWindows() {
    if (!m_window) return;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

QList<QWidget *> PlaceholderDocument::windows() const {
    if (!m_window) return {};
    return {m_window.data()};
}

void PlaceholderDocument::prepareToClose() {
    // Without a file or any bytes there is nothing to lose, so the edited state is cleared.
    if (!fileUrl().isValid() && m_data.isEmpty()) updateChangeCount(ChangeKind::Cleared);
}
