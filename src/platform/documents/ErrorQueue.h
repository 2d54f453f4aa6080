// Errors waiting for their alert: presented from the event loop, gathered per burst.
#pragma once

#include "platform/core/Error.h"

#include <QList>
#include <QObject>

class DocumentInteraction;

// Presents errors on a later turn of the event loop, never inside another alert: errors that
// arrive in the same turn, or while an alert is up, are gathered into the next alert. Files that
// failed together make one alert; any other error has its own. Main thread only.
class ErrorQueue final : public QObject {
    Q_OBJECT
public:
    explicit ErrorQueue(DocumentInteraction &interaction);

    // User cancellation is never presented.
    void presentLater(const Error &error);

private:
    void schedule();
    void flush();

    DocumentInteraction &m_interaction;
    QList<Error> m_pending;
    bool m_scheduled = false;
    bool m_presenting = false;
};
