// Decides what "automatic" appearance means: the desktop's colour-scheme preference when the
// freedesktop portal offers one, else the lightness of the platform's own palette.
#pragma once

#include "platform/core/Appearance.h"

#include <QColor>
#include <QObject>
#include <QPalette>
#include <optional>

class ThemeWatcher final : public QObject {
    Q_OBJECT
public:
    // Reads the platform palette now, before the application installs a palette of its own.
    static ThemeWatcher &shared();
    Appearance systemAppearance() const { return m_appearance; }

    // For tests and for the portal's answer: 1 prefers dark, 2 prefers light, 0 no preference.
    void applyColorScheme(uint scheme);
    // Whether the desktop asks for higher contrast; off where it does not say.
    bool increaseContrast() const { return m_increaseContrast; }
    // For tests and for the portal's answer: 1 asks for higher contrast.
    void applyContrast(uint contrast);
    // The desktop's accent colour, else the palette's highlight colour.
    QColor accentColor(const QPalette &palette) const {
        return m_accentColor.value_or(palette.color(QPalette::Highlight));
    }
    void applyAccentColor(std::optional<QColor> colour);

Q_SIGNALS:
    void systemAppearanceChanged(Appearance appearance);
    void increaseContrastChanged(bool increase);
    void accentColorChanged();

private:
    ThemeWatcher();
    void readPortal();
    Q_SLOT void portalSettingChanged(const QString &group, const QString &key, const QVariant &value);

    Appearance m_paletteAppearance;
    Appearance m_appearance;
    bool m_increaseContrast = false;
    std::optional<QColor> m_accentColor;
};
