// Application-wide settings: icon style, status item, quitting, new window size, last settings pane.
#pragma once

#include "preferences/DockIconStyle.h"
#include "preferences/MenuBarVisibility.h"
#include "preferences/SettingsPane.h"

class UserDefaults;

// Every property reads the defaults afresh. Setters write only a real change and then post
// didChangeNotification() (sender: this store); the last settings pane is written silently.
// Creation migrates values written by earlier versions.
class ApplicationPreferences {
public:
    static constexpr qlonglong minimumWindowWidth = 160;
    static constexpr qlonglong minimumWindowHeight = 110;
    static constexpr qlonglong defaultWindowWidthValue = 660;
    static constexpr qlonglong defaultWindowHeightValue = 420;

    explicit ApplicationPreferences(UserDefaults &defaults);
    ApplicationPreferences(const ApplicationPreferences &) = delete;
    ApplicationPreferences &operator=(const ApplicationPreferences &) = delete;

    static QString didChangeNotification();

    UserDefaults &defaults() const { return m_defaults; }

    DockIconStyle dockIconStyle() const;
    void setDockIconStyle(DockIconStyle style);

    MenuBarVisibility menuBarVisibility() const;
    // Also keeps the older "showsMenuBarIcon" flag in step (true only for show).
    void setMenuBarVisibility(MenuBarVisibility visibility);

    bool quitWhenLastWindowCloses() const;
    void setQuitWhenLastWindowCloses(bool quit);

    // Points; values below the minimum are ignored on write and fall back to the default on read.
    qlonglong defaultWindowWidth() const;
    void setDefaultWindowWidth(qlonglong width);
    qlonglong defaultWindowHeight() const;
    void setDefaultWindowHeight(qlonglong height);

    SettingsPane lastSettingsPane() const;
    void setLastSettingsPane(SettingsPane pane);

private:
    void migrate();
    void post();

    UserDefaults &m_defaults;
};
