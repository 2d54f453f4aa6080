// The update manifest: a JSON object whose "version" holds the latest version's text.
#pragma once

#include "platform/core/Error.h"

#include <QByteArray>
#include <variant>

struct AppUpdateManifest {
    QString version;

    static inline const QString decodingErrorDomain = QStringLiteral("Quillet.JSON");
    // Other keys are ignored; a body that is not such an object gives a decoding error.
    static std::variant<AppUpdateManifest, Error> decode(const QByteArray &json);
};
