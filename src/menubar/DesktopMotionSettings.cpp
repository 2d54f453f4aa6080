// DesktopMotionSettings over org.freedesktop.portal.Settings.
#include "menubar/DesktopMotionSettings.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {
// Keeps one flag in step with the desktop's animation switch, over the session bus. The first call
// to shared() builds the object, which subscribes to changes and then asks for the current value.
// The reply and later signals both pass through apply, so they are unwrapped and checked alike.
// Until an answer arrives, motion is not reduced.
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString interfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");

// The portal nests the value in one or two variants depending on its version.
QVariant unwrap(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>()) value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}
} // namespace

DesktopMotionSettings &DesktopMotionSettings::shared() {
    static DesktopMotionSettings *settings = new DesktopMotionSettings; // lives until the process ends
    return *settings;
}

DesktopMotionSettings::DesktopMotionSettings() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // Subscribing comes before the read, so a change made while the read is under way is still
    // delivered.
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    call << interfaceGroup << animationsKey;
    // The call does not block; after 2000 ms without an answer it finishes as an error, and the
    // flag stays as it was.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        QDBusPendingReply<QVariant> reply = *finished;
        if (!reply.isError()) apply(reply.value());
    });
}

void DesktopMotionSettings::settingChanged(const QString &group, const QString &key, const QDBusVariant &value) {
    // The signal reports changes to other settings too, so both group and key must match.
    if (group == interfaceGroup && key == animationsKey) apply(value.variant());
}

void DesktopMotionSettings::apply(const QVariant &value) {
    const QVariant plain = unwrap(value);
    // A value of another type is ignored, not converted, and the last known state stays.
    if (plain.typeId() == QMetaType::Bool) applyAnimationsEnabled(plain.toBool());
}
