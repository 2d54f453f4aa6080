// AppUpdateError messages, translated with the English text as the source.
#include "settings/AppUpdateError.h"

#include <QCoreApplication>

namespace AppUpdateErrors {

// Turns a failure kind into an Error with a translated message. The enum value becomes the code,
// so serverReturned gives 1 and invalidVersion gives 5.
Error make(AppUpdateError error, qint64 statusCode) {
    const auto tr = [](const char *text) { return QCoreApplication::translate("AppUpdateError", text); };
    QString message;
    switch (error) {
    case AppUpdateError::serverReturned:
        // The number goes in after translation, so a translation can place %1 where its grammar
        // needs it; 503 gives "HTTP status 503".
        message = tr("The update service returned HTTP status %1.").arg(statusCode);
        break;
    case AppUpdateError::updatesUnavailable:
        message = tr("Website updates are unavailable for this distribution.");
        break;
    case AppUpdateError::invalidResponse: message = tr("The update service returned an invalid response."); break;
    case AppUpdateError::emptyResponse: message = tr("The update service returned no data."); break;
    case AppUpdateError::invalidVersion: message = tr("The update service returned an invalid version."); break;
    }
    return Error{domain, static_cast<int>(error), message, {}};
}

} // namespace AppUpdateErrors
