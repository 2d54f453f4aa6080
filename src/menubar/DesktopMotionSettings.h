// Whether the desktop asks for less motion: its animation switch, read from the settings portal.
// Off where the desktop does not say.
#pragma once

#include <QDBusVariant>
#include <QObject>

class DesktopMotionSettings final : public QObject {
    Q_OBJECT
public:
    static DesktopMotionSettings &shared();
    bool reduceMotion() const { return m_reduceMotion; }
    // The portal's "enable-animations" value (tests).
    void applyAnimationsEnabled(bool enabled) { m_reduceMotion = !enabled; }

private:
    DesktopMotionSettings();
    Q_SLOT void settingChanged(const QString &group, const QString &key, const QDBusVariant &value);
    void apply(const QVariant &value);

    bool m_reduceMotion = false;
};
