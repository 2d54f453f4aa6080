// The stores and services the whole process shares, handed by the application to what it creates.
#pragma once

class AppearancePreferences;
class ApplicationPreferences;
class AutoPastePreferences;
class DocumentStatisticsPreferences;
class EditorFontPreferences;
class QuickActionPreferences;
class UserDefaults;

// References only: the stores live until the process ends. Tests build one over their own stores.
struct AppServices {
    UserDefaults &defaults;
    AppearancePreferences &appearance;
    EditorFontPreferences &editorFont;
    QuickActionPreferences &quickActions;
    ApplicationPreferences &application;
    AutoPastePreferences &autoPaste;
    DocumentStatisticsPreferences &documentStatistics;

    // The process's own stores over the standard defaults; the one place that reaches them.
    static AppServices standard();
};
