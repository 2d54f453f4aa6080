// AppUpdateChecker over QNetworkAccessManager: HTTPS only, never redirected to plain HTTP, a
// bounded body, and one completion per check on the main thread.
#include "settings/AppUpdateChecker.h"

#include "settings/AppUpdateError.h"
#include "settings/AppUpdateManifest.h"
#include "settings/AppVersion.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <memory>

namespace {

// Fetches a small JSON manifest over HTTPS and turns the reply into either a version text or an
// error. checkForUpdate refuses early when the policy or the address rules a request out,
// otherwise starts one and waits for its finished signal. outcomeOf then judges the reply in a
// fixed order: size, transport, HTTP status, body, manifest, version format. Early refusals and
// finished replies both go out through deliverLater.
QUrl websiteUrl(const QString &host, const QString &path) {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    url.setPath(path);
    return url;
}

Error transportError(const QNetworkReply &reply) {
    // Keeps Qt's own error number as the code, so a refused connection is reported as 1.
    return Error{QStringLiteral("Quillet.Network"), static_cast<int>(reply.error()), reply.errorString(), {}};
}

} // namespace

QUrl AppUpdateChecker::manifestUrl(const QString &websiteHost) {
    return websiteUrl(websiteHost, QStringLiteral("/latest.json"));
}

QUrl AppUpdateChecker::downloadUrl(const QString &websiteHost) { return websiteUrl(websiteHost, QStringLiteral("/")); }

AppUpdateChecker::AppUpdateChecker(AppUpdatePolicy policy, QUrl manifestUrl, QNetworkAccessManager &session,
                                   QObject *parent)
    : QObject(parent), m_policy(policy), m_manifestUrl(std::move(manifestUrl)), m_session(session) {}

void AppUpdateChecker::deliverLater(std::function<void(const AppUpdateOutcome &)> completion,
                                    AppUpdateOutcome outcome) {
    // Queued even when the answer is already known, so the completion never runs inside
    // checkForUpdate. With this as the context, a call still waiting is dropped if the checker is
    // destroyed.
    QMetaObject::invokeMethod(
        this, [completion = std::move(completion), outcome = std::move(outcome)] { completion(outcome); },
        Qt::QueuedConnection);
}

void AppUpdateChecker::checkForUpdate(std::function<void(const AppUpdateOutcome &)> completion) {
    // Tested before a request exists, so a copy with this policy causes no network traffic.
    if (m_policy == AppUpdatePolicy::unavailable) {
        deliverLater(std::move(completion), AppUpdateErrors::make(AppUpdateError::updatesUnavailable));
        return;
    }
    if (m_manifestUrl.scheme() != QStringLiteral("https")) {
        // A plain-HTTP manifest could be swapped on the way; the address is a build setting.
        deliverLater(std::move(completion), AppUpdateErrors::make(AppUpdateError::invalidResponse));
        return;
    }

    QNetworkRequest request(m_manifestUrl);
    // A cached manifest could name an old version, so the cache is bypassed.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // A redirect from HTTPS to HTTP ends the reply with an error, which outcomeOf reports as a
    // transport failure.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(m_timeoutMs);
    request.setRawHeader("Accept", "application/json");
    if (!m_authorities.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // Added to a copy of the default configuration, so the system's authorities stay in force
        // and other requests are unaffected.
        tls.addCaCertificates(m_authorities);
        request.setSslConfiguration(tls);
    }

    QNetworkReply *reply = m_session.get(request);
    // The reply belongs to this checker: a checker that goes away takes its checks with it.
    reply->setParent(this);
    // Shared by both handlers, which outlive this call. An abort looks like an ordinary
    // cancellation, and the flag tells outcomeOf that size was the cause.
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, this, [reply, tooLarge](qint64 received, qint64 total) {
        // total is -1 while the length is unknown, which passes, so received then does the
        // limiting. 65536 bytes are accepted and 65537 are not.
        if (*tooLarge || (received <= maximumBodySize && total <= maximumBodySize)) return;
        *tooLarge = true;
        // abort() can emit finished before it returns, so the flag must already be set for that
        // handler to read.
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, tooLarge, completion = std::move(completion)]() mutable {
                deliverLater(std::move(completion), outcomeOf(*reply, *tooLarge));
                // The reply is still emitting its signal here, so it can't be deleted directly.
                reply->deleteLater();
            });
}

AppUpdateOutcome AppUpdateChecker::outcomeOf(QNetworkReply &reply, bool tooLarge) const {
    // Has to come first: the aborted reply also carries a cancellation error, which the next test
    // would report as a network failure.
    if (tooLarge) return AppUpdateErrors::make(AppUpdateError::invalidResponse);
    // Network and proxy failures (refused, time-out, TLS, an insecure redirect) come first; an
    // HTTP error status is reported as the status.
    if (reply.error() >= QNetworkReply::ConnectionRefusedError && reply.error() < QNetworkReply::ContentAccessDenied)
        return transportError(reply);
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) return AppUpdateErrors::make(AppUpdateError::invalidResponse);
    const int code = status.toInt();
    // A 404 carries a content error outside the range tested above, so it arrives here and is
    // reported with its status.
    if (code < 200 || code > 299) return AppUpdateErrors::make(AppUpdateError::serverReturned, code);
    if (reply.error() != QNetworkReply::NoError) return transportError(reply);
    // Asking for one byte over the limit reveals a body that is too long without reading all of
    // it.
    const QByteArray body = reply.read(maximumBodySize + 1);
    if (body.size() > maximumBodySize) return AppUpdateErrors::make(AppUpdateError::invalidResponse);
    if (body.isEmpty()) return AppUpdateErrors::make(AppUpdateError::emptyResponse);

    const std::variant<AppUpdateManifest, Error> manifest = AppUpdateManifest::decode(body);
    if (const Error *error = std::get_if<Error>(&manifest)) return *error;
    const QString version = std::get<AppUpdateManifest>(manifest).version;
    // versionComponents ignores outer spaces, so " 1.2.0 " passes, and the trim below delivers it
    // as "1.2.0".
    if (!AppVersion::versionComponents(version)) return AppUpdateErrors::make(AppUpdateError::invalidVersion);
    return AppUpdateCheckResult{version.trimmed()};
}
