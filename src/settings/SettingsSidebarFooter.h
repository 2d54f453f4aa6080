// The foot of the settings sidebar: the program's links, its version and, for copies from the
// website, the check for a newer version with its status and download button.
#pragma once

#include "settings/AppUpdatePolicy.h"

#include <QUrl>
#include <QWidget>

class AppLinkButton;
class AppLinkFailurePresenting;
class AppUpdateChecking;
class ExternalURLOpening;
class QLabel;
class QPushButton;

class SettingsSidebarFooter final : public QWidget {
    Q_OBJECT
public:
    SettingsSidebarFooter(AppUpdatePolicy policy, AppUpdateChecking &checker, const QString &currentVersion,
                          ExternalURLOpening &urlOpener, AppLinkFailurePresenting &linkFailures,
                          QWidget *parent = nullptr);

    // The width the links and buttons wrap at.
    void setMaximumLayoutWidth(int width);

    void checkForNewVersion();
    void downloadNewVersion();

    const QList<AppLinkButton *> &sidebarLinks() const { return m_links; }
    QLabel *versionLabel() const { return m_versionLabel; }
    // These three exist only when the policy is website.
    QPushButton *checkForNewVersionButton() const { return m_checkButton; }
    QPushButton *downloadNewVersionButton() const { return m_downloadButton; }
    QLabel *appUpdateStatusLabel() const { return m_statusLabel; }

Q_SIGNALS:
    // The status changed; whoever scrolls the sidebar brings this widget into view.
    void statusNeedsShowing(QWidget *widget);

private:
    void showStatus(const QString &text);

    AppUpdatePolicy m_policy;
    AppUpdateChecking &m_checker;
    QString m_currentVersion;
    ExternalURLOpening &m_urlOpener;
    QList<AppLinkButton *> m_links;
    QLabel *m_versionLabel;
    QPushButton *m_checkButton = nullptr;
    QLabel *m_statusLabel = nullptr;
    QPushButton *m_downloadButton = nullptr;
    QUrl m_latestDownloadURL;
};
