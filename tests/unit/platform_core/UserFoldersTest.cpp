// The configuration and data folders follow the XDG variables, with the home folder's defaults.
#include "platform/core/UserFolders.h"
#include "platform/core/UserDefaults.h"

#include <QDir>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// Sets (or, for nullptr, unsets) a variable until the guard goes.
auto withVariable(const char *name, const char *value) {
    // Both are read before the change. The flag is kept beside the value because a variable set to
    // nothing and one not set at all have to be restored differently.
    const QByteArray saved = qgetenv(name);
    const bool wasSet = qEnvironmentVariableIsSet(name);
    if (value)
        qputenv(name, value);
    else
        qunsetenv(name);
    // The guard keeps the name as a bare pointer, so the name must outlive it, as the literals
    // passed below do. The caller has to hold the guard in a variable, since a discarded one would
    // undo the change at once.
    return qScopeGuard([name, saved, wasSet] {
        if (wasSet)
            qputenv(name, saved);
        else
            qunsetenv(name);
    });
}

} // namespace

TEST(UserFolders, FollowTheXdgVariablesElseTheHomeDefaults) {
    struct Case {
        // nullptr unsets the variable while "" sets it to nothing; both must lead to the defaults.
        const char *value;
        QString configuration;
        QString data;
    };
    const QString home = QDir::homePath();
    const Case cases[] = {
        {"/tmp/quillet-xdg", QStringLiteral("/tmp/quillet-xdg/Quillet"), QStringLiteral("/tmp/quillet-xdg/Quillet")},
        {nullptr, home + QStringLiteral("/.config/Quillet"), home + QStringLiteral("/.local/share/Quillet")},
        {"", home + QStringLiteral("/.config/Quillet"), home + QStringLiteral("/.local/share/Quillet")},
        // A relative path is no valid setting: the defaults hold.
        {"relative/folder", home + QStringLiteral("/.config/Quillet"), home + QStringLiteral("/.local/share/Quillet")},
    };
    for (const Case &c : cases) {
        // The two guards live until the end of the pass, so each case starts from the original
        // environment.
        const auto config = withVariable("XDG_CONFIG_HOME", c.value);
        const auto data = withVariable("XDG_DATA_HOME", c.value);
        EXPECT_EQ(UserFolders::configuration(), c.configuration) << (c.value ? c.value : "unset");
        EXPECT_EQ(UserFolders::data(), c.data) << (c.value ? c.value : "unset");
    }
}

TEST(UserFolders, HoldTheStoredPreferences) {
    // The preferences file must follow the same rule as the folders: a relative value is passed
    // over here too.
    const auto config = withVariable("XDG_CONFIG_HOME", "relative/folder");
    EXPECT_EQ(UserDefaults::standardFilePath(), QDir::homePath() + QStringLiteral("/.config/Quillet/defaults.json"));
}
