// PlaceholderDocument's window with the minimal menus needed to use it.
#include "app/PlaceholderDocument.h"

#include "platform/core/ApplicationLifecycle.h"
#include "platform/documents/DocumentController.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

namespace {
class PlaceholderWindow final : public QMainWindow {
public:
    explicit PlaceholderWindow(Document *document) : m_document(document) {}

protected:
    void closeEvent(QCloseEvent *event) override {
        event->accept();
        if (m_document) m_document->close();
    }

private:
    QPointer<Document> m_document;
};
} // namespace

PlaceholderDocument::~PlaceholderDocument() { delete m_window.data(); }

void PlaceholderDocument::makeWindowControllers() {
    auto *window = new PlaceholderWindow(this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(displayName());
    window->resize(660, 420);
    auto *label = new QLabel(displayName(), window);
    label->setAlignment(Qt::AlignCenter);
    window->setCentralWidget(label);
    QMenu *file = window->menuBar()->addMenu(tr("File"));
    file->addAction(tr("New Document"), QKeySequence::New, [] {
        if (DocumentController *controller = DocumentController::shared()) controller->openUntitledDocument(true);
    });
    file->addAction(tr("Close"), QKeySequence::Close, window, &QWidget::close);
    file->addAction(tr("Quit Quillet"), QKeySequence::Quit, [] {
        if (ApplicationLifecycle *lifecycle = ApplicationLifecycle::instance()) lifecycle->terminate();
    });
    m_window = window;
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
