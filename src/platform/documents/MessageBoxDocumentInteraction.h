// The standard answers to documents' questions: message boxes over the window, the save panel.
#pragma once

#include "platform/documents/DocumentInteraction.h"

class UserDefaults;

class MessageBoxDocumentInteraction final : public DocumentInteraction {
public:
    // The save panel remembers its folder in defaults.
    explicit MessageBoxDocumentInteraction(UserDefaults &defaults) : m_defaults(defaults) {}

    ReviewAnswer reviewChanges(Document &document, QWidget *window) override;
    DiskChangeAnswer fileChangedOnDisk(Document &document, QWidget *window) override;
    bool confirmRevert(Document &document, QWidget *window) override;
    std::optional<QUrl> chooseSaveLocation(Document &document, QWidget *window) override;
    void presentError(const Error &error, QWidget *window) override;

private:
    UserDefaults &m_defaults;
};
