// AppUpdateManifest decoding with QJsonDocument.
#include "settings/AppUpdateManifest.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

// Checks the body in four steps and returns at the first that fails, with that step's number as
// the error code: valid JSON, an object at the top, a "version" key, a text value.
std::variant<AppUpdateManifest, Error> AppUpdateManifest::decode(const QByteArray &json) {
    const auto failure = [](int code, const QString &message) { return Error{decodingErrorDomain, code, message, {}}; };
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError)
        return failure(
            1, QCoreApplication::translate("AppUpdateManifest", "The update service's reply is not valid JSON (%1).")
                   .arg(parse.errorString()));
    if (!document.isObject())
        return failure(
            2, QCoreApplication::translate("AppUpdateManifest", "The update service's reply is not a JSON object."));
    const QJsonValue version = document.object().value(QStringLiteral("version"));
    // A missing key is undefined, while a JSON null is a value: {} gives code 3 and {"version":
    // null} gives code 4.
    if (version.isUndefined())
        return failure(
            3, QCoreApplication::translate("AppUpdateManifest", "The update service's reply has no \"version\"."));
    if (!version.isString())
        return failure(
            4, QCoreApplication::translate("AppUpdateManifest", "The update service's \"version\" is not text."));
    // The text is passed on as it stands, so "abc" decodes too; the version format is tested by
    // the update checker.
    return AppUpdateManifest{version.toString()};
}
