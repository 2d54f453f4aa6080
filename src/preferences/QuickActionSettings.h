// The three stored quick-action settings, loaded and repaired from the user defaults.
#pragma once

#include "preferences/QuickActionIdentifier.h"

#include <map>
#include <set>

class UserDefaults;

struct QuickActionSettings {
    QList<QuickActionIdentifier> orderedActions; // each action exactly once
    std::set<QuickActionIdentifier> disabledActions;
    std::map<QuickActionIdentifier, QString> storedShortcuts; // storage forms; "" = removed by the user

    // Reads the keys, drops what is unknown or invalid, adds what earlier versions lacked.
    static QuickActionSettings load(const UserDefaults &defaults);
    // Writes order, disabled actions (sorted) and shortcuts, in that order.
    void write(UserDefaults &defaults) const;
};
