// The stores and services the whole process shares, handed by the application to what it creates.
#pragma once

#include "autopaste/AutoPasteCoordinator.h"
#include "platform/core/SystemPasteboard.h"
#include "preferences/AppearancePreferences.h"
#include "preferences/ApplicationPreferences.h"
#include "preferences/AutoPastePreferences.h"
#include "preferences/DocumentStatisticsPreferences.h"
#include "preferences/EditorFontPreferences.h"
#include "preferences/QuickActionPreferences.h"

class UserDefaults;

// One per process, made by main over the standard defaults; tests make one over their own.
// Creating it creates every store, so first-launch values are written. Outlives the windows.
struct AppServices {
    explicit AppServices(UserDefaults &userDefaults)
        : defaults(userDefaults), appearance(userDefaults), editorFont(userDefaults), quickActions(userDefaults),
          application(userDefaults), autoPaste(userDefaults), documentStatistics(userDefaults),
          autoPasteCoordinator(SystemPasteboard::general(), autoPaste) {}
    AppServices(const AppServices &) = delete;
    AppServices &operator=(const AppServices &) = delete;

    UserDefaults &defaults;
    AppearancePreferences appearance;
    EditorFontPreferences editorFont;
    QuickActionPreferences quickActions;
    ApplicationPreferences application;
    AutoPastePreferences autoPaste;
    DocumentStatisticsPreferences documentStatistics;
    // The one Auto Paste watcher, over the desktop's clipboard (needs the application object).
    AutoPasteCoordinator autoPasteCoordinator;
};
