// Asking whether a newer version has been published, as the settings window sees it.
#pragma once

#include "platform/core/Error.h"

#include <functional>
#include <variant>

struct AppUpdateCheckResult {
    QString latestVersion;
};

using AppUpdateOutcome = std::variant<AppUpdateCheckResult, Error>;

class AppUpdateChecking {
public:
    virtual ~AppUpdateChecking() = default;
    // Completes exactly once, always later on the main thread.
    virtual void checkForUpdate(std::function<void(const AppUpdateOutcome &)> completion) = 0;
};
