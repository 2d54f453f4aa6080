// FileChangedBar: follows the document's outside-change, save and revert signals.
#include "app/FileChangedBar.h"

#include "platform/documents/Document.h"
#include "platform/documents/DocumentInteraction.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

// Tells the user that the note's file changed outside, and offers to reload it or keep the edits.
// The bar starts hidden; the document's fileChangedByAnotherProgram signal words the label and
// shows it, and its didSave and didRevert signals hide it again. Reloading only asks the document
// to revert and leaves the hiding to didRevert. The document is held weakly, so both slots do
// nothing once it is gone.
FileChangedBar::FileChangedBar(Document *document, QWidget *parent)
    : QFrame(parent), m_document(document), m_label(new QLabel(this)), m_reload(new QPushButton(tr("Reload"), this)),
      m_keep(new QPushButton(tr("Keep My Changes"), this)) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setAccessibleName(tr("File changed on disk"));
    m_label->setWordWrap(true);
    m_label->setForegroundRole(QPalette::ToolTipText);
    m_reload->setAccessibleName(tr("Reload"));
    m_reload->setAccessibleDescription(tr("Replace your changes with the version on disk"));
    m_keep->setAccessibleName(tr("Keep My Changes"));
    m_keep->setAccessibleDescription(tr("Keep your changes; saving will ask before replacing the file"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    // The stretch gives the label all the spare width, so a long file name wraps while the buttons
    // keep their size.
    layout->addWidget(m_label, 1);
    layout->addWidget(m_reload);
    layout->addWidget(m_keep);
    hide();

    connect(m_reload, &QPushButton::clicked, this, &FileChangedBar::reload);
    connect(m_keep, &QPushButton::clicked, this, &QWidget::hide);
    connect(document, &Document::fileChangedByAnotherProgram, this, &FileChangedBar::fileChanged);
    connect(document, &Document::didRevert, this, &QWidget::hide);
    connect(document, &Document::didSave, this, &QWidget::hide);
}

void FileChangedBar::fileChanged() {
    if (!m_document) return;
    // The disk is asked now, to tell a changed file from one that was moved or deleted.
    const bool exists = QFileInfo::exists(m_document->fileUrl().toLocalFile());
    const QString name = m_document->displayName();
    m_label->setText(exists
                         ? tr("The file \u201c%1\u201d has been changed by another application.").arg(name)
                         : tr("The file \u201c%1\u201d has been moved or deleted by another application.").arg(name));
    m_label->setAccessibleName(m_label->text());
    // Without a file there is nothing to reload, so only keeping is offered. A later signal that
    // finds the file again brings the button back.
    m_reload->setVisible(exists);
    show();
}

void FileChangedBar::reload() {
    if (!m_document) return;
    Error error;
    // After a failure the bar stays up, so the user can try again or keep the edits.
    if (m_document->revertToSaved(&error)) return;
    if (DocumentInteraction *interaction = m_document->interaction()) interaction->presentError(error, window());
}
