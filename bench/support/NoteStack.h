// The objects main() makes before the first note window, for the benchmarks that open notes.
#pragma once

#include "app/AppServices.h"
#include "app/NoteWindowController.h"
#include "app/QuilletDocumentController.h"
#include "document/NoteDocument.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/MessageBoxDocumentInteraction.h"

#include <memory>

namespace benchnotes {

// Settings, services and the document controller; notes made while it lives get note windows.
struct NoteStack {
    NoteStack() : services(defaults), interaction(defaults), controller(interaction) {
        NoteDocument::setWindowControllerFactory([this](NoteDocument &document) {
            return std::make_unique<NoteWindowController>(document, services, controller);
        });
    }
    ~NoteStack() { NoteDocument::setWindowControllerFactory({}); }
    NoteStack(const NoteStack &) = delete;
    NoteStack &operator=(const NoteStack &) = delete;

    UserDefaults defaults;
    AppServices services;
    MessageBoxDocumentInteraction interaction;
    QuilletDocumentController controller;
};

} // namespace benchnotes
