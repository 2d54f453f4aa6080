// PlaceholderWindow: menus wired to the document and the document controller.
#include "app/PlaceholderWindow.h"

#include "app/FileChangedBar.h"
#include "platform/core/ApplicationLifecycle.h"
#include "platform/documents/Document.h"
#include "platform/documents/DocumentController.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

// Shows a document's name, and later its content, in a main window whose File menu acts on the
// document and its controller. The title and the edited marker follow the document's signals.
// Document and controller are held by guarded pointers that the menu actions check, since either
// may be gone when an action fires. Closing the window asks the document first and then closes it
// too.
PlaceholderWindow::PlaceholderWindow(Document *document, DocumentController &controller)
    : m_document(document), m_controller(&controller), m_label(new QLabel(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    resize(660, 420);
    m_label->setAlignment(Qt::AlignCenter);
    setCentralWidget(m_label);
    buildFileMenu();
    connect(document, &Document::displayNameChanged, this, &PlaceholderWindow::updateTitle);
    connect(document, &Document::editedChanged, this, &QWidget::setWindowModified);
    updateTitle();
    setWindowModified(document->isDocumentEdited());
}

void PlaceholderWindow::updateTitle() {
    if (!m_document) return;
    // "[*]" shows the edited marker while the window is modified.
    setWindowTitle(m_document->displayName() + QStringLiteral("[*]"));
    if (m_label) m_label->setText(m_document->displayName());
}

void PlaceholderWindow::setContent(QWidget *content) {
    m_label = nullptr; // deleted by setCentralWidget
    // The content under the bar that appears when another program changes the note's file.
    auto *container = new QWidget;
    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_document) layout->addWidget(new FileChangedBar(m_document, container));
    // The stretch of 1 gives the content all spare height, while the bar above takes only what it
    // needs. The layout also hands ownership of content to the container.
    layout->addWidget(content, 1);
    setCentralWidget(container);
}

void PlaceholderWindow::buildFileMenu() {
    QMenu *file = menuBar()->addMenu(tr("File"));
    file->addAction(tr("New Document"), QKeySequence(Qt::CTRL | Qt::Key_N), this, [this] {
        if (m_controller) m_controller->newDocument();
    });
    file->addAction(tr("Open\u2026"), QKeySequence(Qt::CTRL | Qt::Key_O), this, [this] {
        if (m_controller) m_controller->openDocumentWithPanel();
    });
    QMenu *recent = file->addMenu(tr("Open Recent"));
    // Rebuilt at each opening, because files opened or cleared elsewhere change the list.
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { rebuildRecentMenu(recent); });
    rebuildRecentMenu(recent);
    file->addSeparator();
    file->addAction(tr("Close"), QKeySequence(Qt::CTRL | Qt::Key_W), this, &QWidget::close);
    file->addAction(tr("Save"), QKeySequence(Qt::CTRL | Qt::Key_S), this, [this] {
        if (m_document) m_document->saveDocument();
    });
    file->addAction(tr("Save As\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this, [this] {
        if (m_document) m_document->saveDocumentAs();
    });
    QAction *revert = file->addAction(tr("Revert to Saved"), this, [this] {
        if (m_document) m_document->revertDocumentToSaved();
    });
    // Evaluated as the menu opens: reverting needs both a local file to read again and edits to
    // discard.
    connect(file, &QMenu::aboutToShow, this, [this, revert] {
        revert->setEnabled(m_document && m_document->fileUrl().isLocalFile() && m_document->isDocumentEdited());
    });
    file->addSeparator();
    file->addAction(tr("Quit Quillet"), QKeySequence(Qt::CTRL | Qt::Key_Q), [] {
        if (ApplicationLifecycle *lifecycle = ApplicationLifecycle::instance()) lifecycle->terminate();
    });
}

void PlaceholderWindow::rebuildRecentMenu(QMenu *menu) {
    // Also deletes the old actions, which belong to this menu.
    menu->clear();
    const QList<QUrl> urls = m_controller ? m_controller->recentDocumentUrls() : QList<QUrl>();
    for (const QUrl &url : urls)
        menu->addAction(QFileInfo(url.toLocalFile()).fileName(), this, [this, url] {
            if (!m_controller) return;
            // Opening may finish after this window has closed, so the callback holds its own
            // guarded pointer and does not touch the window.
            QPointer<DocumentController> controller = m_controller;
            m_controller->openDocument(url, true, [controller](Document *, bool, std::optional<Error> error) {
                if (error && controller) controller->presentErrorLater(*error);
            });
        });
    menu->addSeparator();
    QAction *clear = menu->addAction(tr("Clear Menu"), this, [this] {
        if (m_controller) m_controller->clearRecentDocuments();
    });
    // urls is the list as it was at this rebuild, so an empty one leaves only the disabled Clear
    // Menu entry.
    clear->setEnabled(!urls.isEmpty());
}

// Without a document the window simply closes. If canClose refuses, the event is ignored and the
// window stays; otherwise the window goes, deleting itself, and the document is closed along with
// it.
void PlaceholderWindow::closeEvent(QCloseEvent *event) {
    if (!m_document) {
        event->accept();
        return;
    }
    if (!m_document->canClose()) {
        event->ignore();
        return;
    }
    event->accept();
    m_document->close();
}
