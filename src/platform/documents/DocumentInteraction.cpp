// The process-wide DocumentInteraction: the installed one, else message boxes.
#include "platform/documents/DocumentInteraction.h"

#include "platform/documents/ErrorPresenter.h"
#include "platform/documents/MessageBoxDocumentInteraction.h"

namespace {
DocumentInteraction *s_current = nullptr;
}

DocumentInteraction &DocumentInteraction::current() {
    static MessageBoxDocumentInteraction standard;
    return s_current ? *s_current : standard;
}

void DocumentInteraction::setCurrent(DocumentInteraction *interaction) { s_current = interaction; }

void DocumentInteraction::presentErrors(const QList<Error> &errors, QWidget *window) {
    if (errors.size() == 1)
        presentError(errors.first(), window);
    else if (!errors.isEmpty())
        ErrorPresenter::presentAll(errors, window);
}
