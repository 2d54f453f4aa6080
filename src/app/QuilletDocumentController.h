// The application's document controller: notes' document class, the open panel placed on the
// screen the person works on, and the narrow views windows and the menu bar use.
#pragma once

#include "platform/documents/DocumentController.h"
#include "platform/documents/MenuBarDocumentControlling.h"
#include "platform/documents/TabFileOpening.h"

class DesktopRecentFiles;

class QuilletDocumentController final : public DocumentController,
                                        public TabFileOpening,
                                        public MenuBarDocumentControlling {
    Q_OBJECT
public:
    explicit QuilletDocumentController(DocumentInteraction &interaction) : DocumentController(interaction) {}

    // Files noted as recent are also reported to the desktop's list; none by default, so that
    // tests never touch the user's list.
    void setDesktopRecentFiles(DesktopRecentFiles *recentFiles) { m_desktopRecentFiles = recentFiles; }

    // TabFileOpening
    void beginOpenPanelWithCompletion(std::function<void(std::optional<QList<QUrl>> urls)> completion) override;
    void openDocument(const QUrl &url, bool display, const OpenDocumentCompletion &completion) override;
    void noteNewRecentDocument(const QUrl &url) override;

    // MenuBarDocumentControlling
    QList<Document *> documents() const override;
    Document *currentDocument() const override;
    QList<QUrl> recentDocumentUrls() const override;
    void openDocumentWithPanel() override;
    Document *openUntitledDocument(bool display, Error *error) override;
    void openDocumentWithContentsOfUrl(const QUrl &url, bool display,
                                       const OpenDocumentCompletion &completion) override;

protected:
    std::unique_ptr<Document> makeUntitledDocument(Error *error) override;
    void beginOpenPanel(QFileDialog *panel, std::function<void(bool accepted)> completion) override;

private:
    DesktopRecentFiles *m_desktopRecentFiles = nullptr;
};
