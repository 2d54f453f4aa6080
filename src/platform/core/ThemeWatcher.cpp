// ThemeWatcher over org.freedesktop.portal.Settings on the session bus.
#include "platform/core/ThemeWatcher.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>

namespace {
// The portal's answers reach portalSettingChanged() by two routes, the replies to the reads made
// at start and the SettingChanged signal. It sorts them by key into three apply methods, which
// store the value and emit a signal only when it differs from the stored one. Until an answer
// comes, the appearance is the palette's, contrast is not raised and no accent colour is set.
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
// 1 asks for higher contrast, 0 states no preference.
const QString contrastKey = QStringLiteral("contrast");
// Three doubles in 0…1; out of range means no preference.
const QString accentColorKey = QStringLiteral("accent-color");

std::optional<QColor> accentColorOf(const QVariant &value) {
    // Qt leaves a D-Bus structure undecoded inside a QDBusArgument, so a value of another type
    // can't be the three doubles.
    if (value.userType() != qMetaTypeId<QDBusArgument>()) return std::nullopt;
    const QDBusArgument argument = qvariant_cast<QDBusArgument>(value);
    if (argument.currentType() != QDBusArgument::StructureType) return std::nullopt;
    double red = -1, green = -1, blue = -1;
    argument.beginStructure();
    argument >> red >> green >> blue;
    argument.endStructure();
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    for (double channel : {red, green, blue})
        if (!(channel >= 0 && channel <= 1)) return std::nullopt;
    return QColor::fromRgbF(float(red), float(green), float(blue));
}

// The portal nests the value in one or two variants depending on its version.
QVariant unwrap(QVariant value) {
    // A 1 wrapped twice takes two passes to come out; a value with no wrapper is returned as it
    // came.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}
} // namespace

ThemeWatcher &ThemeWatcher::shared() {
    static ThemeWatcher *watcher = new ThemeWatcher; // lives until the process ends
    return *watcher;
}

// Both start from the palette, but m_paletteAppearance is never reassigned, so applyColorScheme()
// can return to it later.
ThemeWatcher::ThemeWatcher()
    : m_paletteAppearance(AppearancePalette::appearanceOf(QGuiApplication::palette())),
      m_appearance(m_paletteAppearance) {
    readPortal();
}

void ThemeWatcher::readPortal() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // Subscribed before the reads, so a change made while they are under way is still reported.
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(portalSettingChanged(QString, QString, QVariant)));
    for (const QString &key : {colorSchemeKey, contrastKey, accentColorKey}) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
        call << appearanceGroup << key;
        // Asynchronous with a limit of 2000 ms, so a slow portal does not hold up the constructor.
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, key](QDBusPendingCallWatcher *finished) {
            finished->deleteLater();
            QDBusPendingReply<QVariant> reply = *finished;
            // A failed or timed-out read leaves the value in use as it is.
            if (!reply.isError()) portalSettingChanged(appearanceGroup, key, reply.value());
        });
    }
}

void ThemeWatcher::portalSettingChanged(const QString &group, const QString &key, const QVariant &value) {
    if (group != appearanceGroup) return;
    if (key == accentColorKey) {
        // Handled before the number conversion below, which a structure would fail. A colour that
        // can't be read becomes nullopt, and accentColor() then falls back to the palette's
        // highlight.
        applyAccentColor(accentColorOf(unwrap(value)));
        return;
    }
    bool ok = false;
    const uint number = unwrap(value).toUInt(&ok);
    // Not a number: the current setting is kept rather than reset to 0.
    if (!ok) return;
    if (key == colorSchemeKey)
        applyColorScheme(number);
    else if (key == contrastKey)
        applyContrast(number);
}

void ThemeWatcher::applyAccentColor(std::optional<QColor> colour) {
    if (colour == m_accentColor) return;
    m_accentColor = colour;
    Q_EMIT accentColorChanged();
}

void ThemeWatcher::applyContrast(uint contrast) {
    const bool increase = contrast == 1;
    if (increase == m_increaseContrast) return;
    m_increaseContrast = increase;
    Q_EMIT increaseContrastChanged(increase);
}

void ThemeWatcher::applyColorScheme(uint scheme) {
    // With a light palette, 1 switches to dark and a later 0 switches back to light, each with a
    // signal; 2 after that emits nothing. Any other number, such as 7, counts as 0.
    const Appearance appearance = scheme == 1   ? Appearance::dark
                                  : scheme == 2 ? Appearance::light
                                                : m_paletteAppearance;
    if (appearance == m_appearance) return;
    m_appearance = appearance;
    Q_EMIT systemAppearanceChanged(appearance);
}
