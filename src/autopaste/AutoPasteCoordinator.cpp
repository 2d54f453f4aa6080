// AutoPasteCoordinator: a coarse 50 ms poll of the clipboard's change count; the contents are read
// only when the count moved.
#include "autopaste/AutoPasteCoordinator.h"

#include "platform/core/AutoPastePasteboard.h"
#include "platform/core/NotificationCenter.h"
#include "preferences/AutoPastePreferences.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

AutoPasteCoordinator::AutoPasteCoordinator(AutoPastePasteboard &pasteboard, AutoPastePreferences &separatorPreferences,
                                           QObject *parent)
    : QObject(parent), m_pasteboard(pasteboard), m_separatorPreferences(separatorPreferences) {
    m_timer.setInterval(pollIntervalMs);
    // A coarse timer lets the system bundle wake-ups; a few milliseconds late is fine here.
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &AutoPasteCoordinator::timerFired);
}

AutoPasteCoordinator::~AutoPasteCoordinator() { m_timer.stop(); }

AutoPasteTarget *AutoPasteCoordinator::target() const { return m_targetObject ? m_target : nullptr; }

bool AutoPasteCoordinator::activate(AutoPasteTarget &note) {
    if (m_pasteboard.isAccessDenied()) {
        note.showClipboardAccessAlert();
        NotificationCenter::defaultCenter().post(accessDeniedNotification(), this);
        return false;
    }
    AutoPasteTarget *previous = target();
    if (previous && previous != &note) previous->setAutoPasteActive(false);
    m_target = &note;
    m_targetObject = note.autoPasteTargetObject();
    m_lastChangeCount = m_pasteboard.changeCount();
    m_timer.start();
    note.setAutoPasteActive(true);
    NotificationCenter::defaultCenter().post(didChangeNotification(), this);
    return true;
}

void AutoPasteCoordinator::deactivate(AutoPasteTarget *note) {
    if (note && !isTarget(note)) return;
    stop();
}

void AutoPasteCoordinator::stop() {
    if (AutoPasteTarget *current = target()) current->setAutoPasteActive(false);
    m_target = nullptr;
    m_targetObject.clear();
    m_lastChangeCount.reset();
    m_timer.stop();
    NotificationCenter::defaultCenter().post(didChangeNotification(), this);
}

void AutoPasteCoordinator::timerFired() {
    // Reading a hanging owner's clipboard can take a while; a poll never runs inside another.
    if (m_ticking) return;
    const QScopedValueRollback<bool> ticking(m_ticking, true);
    AutoPasteTarget *note = target();
    if (!note) {
        stop();
        return;
    }
    const qint64 count = m_pasteboard.changeCount();
    if (m_lastChangeCount == count) return;
    // Consumed before reading, so that a refused or empty change is never looked at again.
    m_lastChangeCount = count;

    if (m_pasteboard.isAccessDenied()) {
        QPointer<QObject> alive = m_targetObject;
        stop();
        if (alive) note->showClipboardAccessAlert();
        NotificationCenter::defaultCenter().post(accessDeniedNotification(), this);
        return;
    }

    const std::optional<QString> text = m_pasteboard.stringForType(PasteboardType::plainText);
    // Copies without text (pictures, files) are skipped silently. The read may have spun the
    // event loop while the owner answered, so the target is checked again.
    if (!text || text->isEmpty() || target() != note) return;
    note->appendAutoPasteText(*text, separatorString(m_separatorPreferences.separator()));
    NotificationCenter::defaultCenter().post(capturedTextNotification(), this, {{capturedTextKey(), *text}});
}
