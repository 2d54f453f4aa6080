// The links that lead out of the program: the privacy policy, a feedback e-mail and the website.
#pragma once

#include <QString>
#include <QUrl>
#include <optional>

enum class AppLink { privacyPolicy, feedback, website };

class AppLinkFailurePresenting;
class ExternalURLOpening;
class QWidget;

namespace AppLinks {
// Raw values are the case names; an unknown one names no link.
QString rawValue(AppLink link);
std::optional<AppLink> fromRawValue(const QString &raw);
QString title(AppLink link);
QUrl url(AppLink link);
// Build settings: the website's host name and the support address.
QString websiteHost();
QString supportEmail();
// Asks the desktop to open the link; when it refuses, the presenter tells the person, on window.
void open(AppLink link, ExternalURLOpening &opener, AppLinkFailurePresenting &failures, QWidget *window);
} // namespace AppLinks
