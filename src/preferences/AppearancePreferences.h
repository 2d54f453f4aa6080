// The appearance (light, dark or automatic) that the editors use.
#pragma once

#include "preferences/AppearanceMode.h"

class UserDefaults;

// Key "appearanceMode". The mode is read once at creation and kept in memory; every real change
// is written and announced with didChangeNotification() (sender: this store).
class AppearancePreferences {
public:
    explicit AppearancePreferences(UserDefaults &defaults);
    AppearancePreferences(const AppearancePreferences &) = delete;
    AppearancePreferences &operator=(const AppearancePreferences &) = delete;

    static QString didChangeNotification();

    UserDefaults &defaults() const { return m_defaults; }
    AppearanceMode mode() const { return m_mode; }
    void setMode(AppearanceMode mode);

private:
    UserDefaults &m_defaults;
    AppearanceMode m_mode;
};
