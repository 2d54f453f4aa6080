// Watches the clipboard for one note at a time and hands every newly copied text to it.
#pragma once

#include "autopaste/AutoPasteTarget.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <optional>

class AutoPastePasteboard;
class AutoPastePreferences;

class AutoPasteCoordinator final : public QObject {
    Q_OBJECT
public:
    static constexpr int pollIntervalMs = 50;

    AutoPasteCoordinator(AutoPastePasteboard &pasteboard, AutoPastePreferences &separatorPreferences,
                         QObject *parent = nullptr);
    ~AutoPasteCoordinator() override;

    static QString didChangeNotification() { return QStringLiteral("Quillet.AutoPasteCoordinatorDidChange"); }
    static QString capturedTextNotification() { return QStringLiteral("Quillet.AutoPasteCapturedText"); }
    static QString accessDeniedNotification() { return QStringLiteral("Quillet.AutoPasteAccessDenied"); }
    static QString capturedTextKey() { return QStringLiteral("text"); }

    // Makes note the target and starts watching from the clipboard's present state: what it holds
    // now is never captured. False, with nothing changed, when the clipboard cannot be read.
    bool activate(AutoPasteTarget &note);
    // With a note: stops only when it is the target. With none: stops whatever is on, and
    // announces it even when nothing was.
    void deactivate(AutoPasteTarget *note = nullptr);
    // The note collecting now; compare by identity.
    AutoPasteTarget *target() const;
    bool isTarget(const AutoPasteTarget *note) const { return note && target() == note; }

    bool isPolling() const { return m_timer.isActive(); }
    std::optional<qint64> lastChangeCount() const { return m_lastChangeCount; }
    // One poll of the clipboard; the timer calls it.
    void timerFired();

private:
    void stop();

    AutoPastePasteboard &m_pasteboard;
    AutoPastePreferences &m_separatorPreferences;
    AutoPasteTarget *m_target = nullptr;
    QPointer<QObject> m_targetObject;
    QTimer m_timer;
    std::optional<qint64> m_lastChangeCount;
    bool m_ticking = false;
};
