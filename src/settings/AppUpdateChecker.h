// Reads the version manifest on the product website, one request per check.
#pragma once

#include "settings/AppUpdateChecking.h"
#include "settings/AppLink.h"
#include "settings/AppUpdatePolicy.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

class AppUpdateChecker final : public QObject, public AppUpdateChecking {
    Q_OBJECT
public:
    static constexpr int defaultTimeoutMs = 15000;
    // The manifest is a few bytes; anything far larger is not one and is not read on.
    static constexpr qint64 maximumBodySize = 64 * 1024;

    // The manifest at "/latest.json" and the download page "/" of the product website.
    static QUrl manifestUrl(const QString &websiteHost = AppLinks::websiteHost());
    static QUrl downloadUrl(const QString &websiteHost = AppLinks::websiteHost());

    AppUpdateChecker(AppUpdatePolicy policy, QUrl manifestUrl, QNetworkAccessManager &session,
                     QObject *parent = nullptr);

    void checkForUpdate(std::function<void(const AppUpdateOutcome &)> completion) override;

    AppUpdatePolicy updatePolicy() const { return m_policy; }
    // Tests: a shorter wait for a server that never answers, and their own authority, trusted in
    // addition to the system's (certificates are always verified).
    void setTimeout(int ms) { m_timeoutMs = ms; }
    void setAdditionalCertificateAuthorities(const QList<QSslCertificate> &authorities) { m_authorities = authorities; }

private:
    AppUpdateOutcome outcomeOf(QNetworkReply &reply, bool tooLarge) const;
    void deliverLater(std::function<void(const AppUpdateOutcome &)> completion, AppUpdateOutcome outcome);

    AppUpdatePolicy m_policy;
    QUrl m_manifestUrl;
    QNetworkAccessManager &m_session;
    int m_timeoutMs = defaultTimeoutMs;
    QList<QSslCertificate> m_authorities;
};
