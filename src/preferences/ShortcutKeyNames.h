// The twelve punctuation keys that a shortcut's storage form writes by name ("comma", "plus"...).
#pragma once

#include <QString>

class ShortcutKeyNames {
public:
    // The name written for a key: "comma" for ",", the key itself for anything else.
    static QString nameForKey(const QString &key);
    // The key a name stands for, compared in lower case; any other name is returned unchanged.
    static QString keyForName(const QString &name);
};
