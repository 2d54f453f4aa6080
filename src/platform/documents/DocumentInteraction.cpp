// The process-wide DocumentInteraction: the installed one, else message boxes.
#include "platform/documents/DocumentInteraction.h"

#include "platform/documents/MessageBoxDocumentInteraction.h"

namespace {
DocumentInteraction *s_current = nullptr;
}

DocumentInteraction &DocumentInteraction::current() {
    static MessageBoxDocumentInteraction standard;
    return s_current ? *s_current : standard;
}

void DocumentInteraction::setCurrent(DocumentInteraction *interaction) { s_current = interaction; }
