// The title and sidebar symbol of each settings pane.
#include "settings/SettingsPaneTitles.h"

// Maps each pane to its translated title and to the symbol name drawn beside it in the sidebar,
// keeping no state.
QString SettingsPaneTitles::title(SettingsPane pane) {
    switch (pane) {
    case SettingsPane::application: return tr("Application");
    case SettingsPane::textEditor: return tr("Text Editor");
    case SettingsPane::quickActions: return tr("Quick Actions");
    }
    return {};
}

QString SettingsPaneTitles::symbolName(SettingsPane pane) {
    switch (pane) {
    case SettingsPane::application: return QStringLiteral("gearshape");
    case SettingsPane::textEditor: return QStringLiteral("text.alignleft");
    case SettingsPane::quickActions: return QStringLiteral("bolt");
    }
    // Reached only by a value outside the listed panes; the caller gets a null string.
    return {};
}
