// Document naming and closing.
#include "platform/documents/Document.h"

#include <QFileInfo>

void Document::setFileUrl(const QUrl &url) {
    if (url == m_fileUrl) return;
    m_fileUrl = url;
    Q_EMIT fileUrlChanged();
}

QString Document::displayName() const {
    if (m_fileUrl.isLocalFile()) return QFileInfo(m_fileUrl.toLocalFile()).fileName();
    return m_untitledName.isEmpty() ? tr("Untitled") : m_untitledName;
}

void Document::close() {
    Q_EMIT closed(this);
    deleteLater();
}
