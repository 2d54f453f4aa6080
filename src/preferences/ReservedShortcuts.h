// Shortcuts that belong to standard commands of the application and the system.
#pragma once

#include "preferences/QuickActionIdentifier.h"
#include "preferences/QuickActionShortcut.h"

#include <optional>

struct ReservedShortcut {
    QuickActionShortcut shortcut;
    QString name;                                      // the owning command, localized
    std::optional<QuickActionIdentifier> allowedAction; // the one quick action that may use it anyway
};

class ReservedShortcuts {
public:
    // The rows in table order, built once on first use.
    static const QList<ReservedShortcut> &all();
};
