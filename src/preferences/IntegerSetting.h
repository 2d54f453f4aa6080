// Reading a whole number with a lower bound from the user defaults.
#pragma once

#include <QString>

class UserDefaults;

// The integer stored under key, or defaultValue when it is absent, not a number, a boolean, not a
// whole decimal (700.5), too large to parse, or below minimum.
qlonglong integerSetting(const UserDefaults &defaults, const QString &key, qlonglong minimum, qlonglong defaultValue);
