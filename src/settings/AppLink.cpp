// AppLink titles and addresses.
#include "settings/AppLink.h"

#include "settings/AppLinkFailurePresenting.h"
#include "settings/ExternalURLOpening.h"

#include <QCoreApplication>

namespace AppLinks {

// The strings must differ from one another, because fromRawValue() finds a link by comparing
// against them.
QString rawValue(AppLink link) {
    switch (link) {
    case AppLink::privacyPolicy: return QStringLiteral("privacyPolicy");
    case AppLink::feedback: return QStringLiteral("feedback");
    case AppLink::website: return QStringLiteral("website");
    }
    return {};
}

// Searches through rawValue(), so the two directions cannot disagree. The match is case-sensitive,
// and a new link has to be added to this list to be found.
std::optional<AppLink> fromRawValue(const QString &raw) {
    for (AppLink link : {AppLink::privacyPolicy, AppLink::feedback, AppLink::website})
        if (rawValue(link) == raw) return link;
    return std::nullopt;
}

QString title(AppLink link) {
    switch (link) {
    case AppLink::privacyPolicy: return QCoreApplication::translate("AppLink", "Privacy policy");
    case AppLink::feedback: return QCoreApplication::translate("AppLink", "Send feedback");
    case AppLink::website: return QCoreApplication::translate("AppLink", "Website");
    }
    return {};
}

// QStringLiteral needs the build setting to be a string literal at compile time.
QString websiteHost() { return QStringLiteral(QUILLET_WEBSITE_HOST); }

QString supportEmail() { return QStringLiteral(QUILLET_SUPPORT_EMAIL); }

QUrl url(AppLink link) {
    QUrl url;
    // A mailto address has no host; the mailbox goes into the path.
    if (link == AppLink::feedback) {
        url.setScheme(QStringLiteral("mailto"));
        url.setPath(supportEmail());
        return url;
    }
    url.setScheme(QStringLiteral("https"));
    url.setHost(websiteHost());
    // With a host set, the path has to begin with a slash, or QUrl treats the address as invalid.
    url.setPath(link == AppLink::privacyPolicy ? QStringLiteral("/privacy") : QStringLiteral("/"));
    return url;
}

void open(AppLink link, ExternalURLOpening &opener, AppLinkFailurePresenting &failures, QWidget *window) {
    // The presenter is called only when the opener returns false.
    if (!opener.openUrl(url(link))) failures.presentFailure(link, window);
}

} // namespace AppLinks
