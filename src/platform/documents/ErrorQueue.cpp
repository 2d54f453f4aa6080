// ErrorQueue: one pending list, flushed from the event loop through the document interaction.
#include "platform/documents/ErrorQueue.h"

#include "platform/documents/DocumentInteraction.h"

#include <QApplication>
#include <QTimer>

ErrorQueue::ErrorQueue(DocumentInteraction &interaction) : m_interaction(interaction) {}

void ErrorQueue::presentLater(const Error &error) {
    if (error.domain == FileErrors::domain && error.code == FileErrors::userCancelled) return;
    m_pending.append(error);
    schedule();
}

void ErrorQueue::schedule() {
    if (m_scheduled || m_presenting || m_pending.isEmpty()) return;
    m_scheduled = true;
    QTimer::singleShot(0, this, &ErrorQueue::flush);
}

void ErrorQueue::flush() {
    m_scheduled = false;
    if (m_presenting || m_pending.isEmpty()) return;
    qsizetype taken = 1;
    if (m_pending.first().domain == FileErrors::domain)
        while (taken < m_pending.size() && m_pending.at(taken).domain == FileErrors::domain) ++taken;
    const QList<Error> errors = m_pending.mid(0, taken);
    m_pending.remove(0, taken);
    m_presenting = true;
    m_interaction.presentErrors(errors, QApplication::activeWindow());
    m_presenting = false;
    // What came in meanwhile gets its own alert, from the event loop rather than from here.
    schedule();
}
