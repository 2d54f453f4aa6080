// The title and sidebar symbol of each settings pane.
#pragma once

#include "preferences/SettingsPane.h"

#include <QCoreApplication>

class SettingsPaneTitles {
    Q_DECLARE_TR_FUNCTIONS(SettingsPaneTitles)
public:
    // "Application", "Text Editor", "Quick Actions": the sidebar row and the window title.
    static QString title(SettingsPane pane);
    static QString symbolName(SettingsPane pane);
};
