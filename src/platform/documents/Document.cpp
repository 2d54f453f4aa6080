// Document naming, change counting and closing.
#include "platform/documents/Document.h"

#include "platform/core/UndoManager.h"

#include <QFileInfo>

Document::Document() = default;

Document::~Document() = default;

QString Document::fileType() const { return QStringLiteral("public.plain-text"); }

void Document::setFileUrl(const QUrl &url) {
    if (url == m_fileUrl) return;
    m_fileUrl = url;
    Q_EMIT fileUrlChanged();
}

QString Document::displayName() const {
    if (m_fileUrl.isLocalFile()) return QFileInfo(m_fileUrl.toLocalFile()).fileName();
    return m_untitledName.isEmpty() ? tr("Untitled") : m_untitledName;
}

void Document::updateChangeCount(ChangeKind kind) {
    const bool wasEdited = isDocumentEdited();
    switch (kind) {
    case ChangeKind::Done:
    case ChangeKind::Redone: ++m_changeCount; break;
    case ChangeKind::Undone: --m_changeCount; break;
    case ChangeKind::Cleared: m_changeCount = 0; break;
    }
    if (wasEdited != isDocumentEdited()) Q_EMIT editedChanged(isDocumentEdited());
}

void Document::setHasUndoManager(bool hasUndoManager) {
    if (hasUndoManager && !m_undoManager) m_undoManager = new UndoManager(nullptr, this);
    if (!hasUndoManager && m_undoManager) {
        delete m_undoManager;
        m_undoManager = nullptr;
    }
}

void Document::close() {
    Q_EMIT closed(this);
    deleteLater();
}
