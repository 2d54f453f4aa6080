// The update check's own failures and their messages.
#pragma once

#include "platform/core/Error.h"

enum class AppUpdateError { serverReturned = 1, updatesUnavailable, invalidResponse, emptyResponse, invalidVersion };

namespace AppUpdateErrors {
inline const QString domain = QStringLiteral("Quillet.AppUpdate");
// statusCode is used by serverReturned only.
Error make(AppUpdateError error, qint64 statusCode = 0);
} // namespace AppUpdateErrors
