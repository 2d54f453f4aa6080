// The application's services over a private configuration folder, recording every note window
// controller made for them, in order.
#pragma once

#include "app/AppServices.h"
#include "app/NoteWindowController.h"
#include "app/QuilletDocumentController.h"
#include "document/NoteDocument.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/MessageBoxDocumentInteraction.h"
#include "support/TestSupport.h"

#include <memory>
#include <vector>

struct NoteWindowHarness {
    // Set before the defaults read it: one folder per test program.
    struct PrivateConfiguration {
        PrivateConfiguration() {
            static const QString config = testsupport::makeTempDir();
            qputenv("XDG_CONFIG_HOME", config.toUtf8());
        }
    };

    NoteWindowHarness() {
        NoteDocument::setWindowControllerFactory([this](NoteDocument &note) {
            auto made = std::make_unique<NoteWindowController>(note, services, controller);
            windows.push_back(made.get());
            return made;
        });
    }
    ~NoteWindowHarness() { NoteDocument::setWindowControllerFactory({}); }
    NoteWindowHarness(const NoteWindowHarness &) = delete;
    NoteWindowHarness &operator=(const NoteWindowHarness &) = delete;

    PrivateConfiguration configuration;
    UserDefaults defaults;
    AppServices services{defaults};
    MessageBoxDocumentInteraction interaction{defaults};
    QuilletDocumentController controller{interaction};
    std::vector<NoteWindowController *> windows;
};
