// PanelColors: the contrast setting comes from the desktop through the theme watcher.
#include "menubar/PanelColors.h"

#include "platform/core/ThemeWatcher.h"

bool PanelColors::increaseContrast() { return ThemeWatcher::shared().increaseContrast(); }
