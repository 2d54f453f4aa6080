// DocumentInteraction: several errors go to the standard gathered alert unless answered otherwise.
#include "platform/documents/DocumentInteraction.h"

#include "platform/documents/ErrorPresenter.h"

void DocumentInteraction::presentErrors(const QList<Error> &errors, QWidget *window) {
    if (errors.size() == 1)
        presentError(errors.first(), window);
    else if (!errors.isEmpty())
        ErrorPresenter::presentAll(errors, window);
}
