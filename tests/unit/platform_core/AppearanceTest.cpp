// Palettes round-trip their appearance; the desktop's colour scheme decides "automatic".
#include "platform/core/Appearance.h"
#include "platform/core/ThemeWatcher.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

// Checks that the light and dark palettes are recognised as what they are, and that the shared
// ThemeWatcher follows the colour scheme numbers it is given.
TEST(Appearance, PalettesAreRecognisedAsTheirAppearance) {
    for (Appearance appearance : {Appearance::light, Appearance::dark})
        EXPECT_EQ(AppearancePalette::appearanceOf(AppearancePalette::palette(appearance)), appearance);
    const SemanticColors dark = SemanticColors::forAppearance(Appearance::dark);
    EXPECT_LT(dark.textBackground.lightness(), dark.text.lightness());
}

TEST(ThemeWatcher, ThePortalsPreferenceWinsAndNoPreferenceFallsBackToThePalette) {
    ThemeWatcher &watcher = ThemeWatcher::shared();
    QSignalSpy changes(&watcher, &ThemeWatcher::systemAppearanceChanged);
    watcher.applyColorScheme(2);
    EXPECT_EQ(watcher.systemAppearance(), Appearance::light);
    watcher.applyColorScheme(1);
    EXPECT_EQ(watcher.systemAppearance(), Appearance::dark);
    watcher.applyColorScheme(1);
    // 0 states no preference, so the application's palette decides.
    watcher.applyColorScheme(0);
    EXPECT_EQ(watcher.systemAppearance(), AppearancePalette::appearanceOf(QGuiApplication::palette()));
    // The watcher is shared and its starting state is unknown, so the first call may change
    // nothing. Going from 2 to 1 always does, and the repeated 1 never should.
    EXPECT_GE(changes.size(), 1);
    EXPECT_LE(changes.size(), 3) << "repeating a scheme announces nothing";
}
