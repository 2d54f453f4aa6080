// ThemeWatcher over org.freedesktop.portal.Settings on the session bus.
#include "platform/core/ThemeWatcher.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// The portal nests the value in one or two variants depending on its version.
QVariant unwrap(QVariant value) {
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}
} // namespace

ThemeWatcher &ThemeWatcher::shared() {
    static ThemeWatcher *watcher = new ThemeWatcher; // lives until the process ends
    return *watcher;
}

ThemeWatcher::ThemeWatcher()
    : m_paletteAppearance(AppearancePalette::appearanceOf(QGuiApplication::palette())),
      m_appearance(m_paletteAppearance) {
    readPortal();
}

void ThemeWatcher::readPortal() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(portalSettingChanged(QString, QString, QVariant)));
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    call << appearanceGroup << colorSchemeKey;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        QDBusPendingReply<QVariant> reply = *finished;
        if (reply.isError()) return;
        bool ok = false;
        const uint scheme = unwrap(reply.value()).toUInt(&ok);
        if (ok) applyColorScheme(scheme);
    });
}

void ThemeWatcher::portalSettingChanged(const QString &group, const QString &key, const QVariant &value) {
    if (group != appearanceGroup || key != colorSchemeKey) return;
    bool ok = false;
    const uint scheme = unwrap(value).toUInt(&ok);
    if (ok) applyColorScheme(scheme);
}

void ThemeWatcher::applyColorScheme(uint scheme) {
    const Appearance appearance = scheme == 1 ? Appearance::dark : scheme == 2 ? Appearance::light : m_paletteAppearance;
    if (appearance == m_appearance) return;
    m_appearance = appearance;
    Q_EMIT systemAppearanceChanged(appearance);
}
