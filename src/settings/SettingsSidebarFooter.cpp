// The foot of the settings sidebar: links, version and the update check.
#include "settings/SettingsSidebarFooter.h"

#include "settings/AppLinkButton.h"
#include "settings/AppUpdateChecker.h"
#include "settings/AppVersion.h"
#include "settings/ExternalURLOpening.h"
#include "settings/SettingsLayout.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// Stacks the link buttons and the version label and, under the website policy only, adds the
// update check below them. A check first resets the download state; its callback then reports an
// error, reports that nothing newer exists, or stores a download URL and reveals the button that
// opens it. Each message goes through showStatus(), which also signals which widget should be
// scrolled into view. The checker, the URL opener and the link failure presenter are held by
// reference, so they must outlive the footer.
SettingsSidebarFooter::SettingsSidebarFooter(AppUpdatePolicy policy, AppUpdateChecking &checker,
                                             const QString &currentVersion, ExternalURLOpening &urlOpener,
                                             AppLinkFailurePresenting &linkFailures, QWidget *parent)
    : QWidget(parent), m_policy(policy), m_checker(checker), m_currentVersion(currentVersion), m_urlOpener(urlOpener),
      m_versionLabel(SettingsLayout::noteLabel(tr("Version ") + currentVersion)) {
    setObjectName(QStringLiteral("Quillet.AppVersion"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);

    auto *links = new QWidget;
    links->setObjectName(QStringLiteral("Quillet.AppLinks"));
    auto *linkColumn = new QVBoxLayout(links);
    linkColumn->setContentsMargins(0, 0, 0, 0);
    linkColumn->setSpacing(2);
    for (AppLink link : {AppLink::website, AppLink::feedback, AppLink::privacyPolicy}) {
        auto *button = new AppLinkButton(link);
        // The link is captured by value because the loop variable changes. window() is asked at
        // the click, since the footer may get its place in a window only after construction.
        connect(button, &AppLinkButton::clicked, this,
                [this, &urlOpener, &linkFailures, link] { AppLinks::open(link, urlOpener, linkFailures, window()); });
        m_links.append(button);
        linkColumn->addWidget(button);
    }
    column->addWidget(links);
    column->addSpacing(12);
    m_versionLabel->setObjectName(QStringLiteral("Quillet.VersionRow"));
    column->addWidget(m_versionLabel);

    // Under any other policy the button, status and download pointers stay null, which is why the
    // methods below test for them.
    if (m_policy != AppUpdatePolicy::website) return;
    m_checkButton = new QPushButton(tr("Check for new version"));
    m_statusLabel = SettingsLayout::noteLabel({});
    m_statusLabel->hide();
    m_downloadButton = new QPushButton(tr("Download"));
    m_downloadButton->hide();
    m_downloadButton->setEnabled(false);
    column->addWidget(m_checkButton, 0, Qt::AlignLeft);
    column->addWidget(m_statusLabel);
    column->addWidget(m_downloadButton, 0, Qt::AlignLeft);
    connect(m_checkButton, &QPushButton::clicked, this, &SettingsSidebarFooter::checkForNewVersion);
    connect(m_downloadButton, &QPushButton::clicked, this, &SettingsSidebarFooter::downloadNewVersion);
}

void SettingsSidebarFooter::setMaximumLayoutWidth(int width) {
    // A caller that subtracts margins from a narrow sidebar can arrive at zero or less; the
    // earlier limits then stay in force.
    if (width <= 0) return;
    for (AppLinkButton *link : m_links) link->setMaximumLayoutWidth(width);
    if (m_checkButton) m_checkButton->setMaximumWidth(width);
    if (m_downloadButton) m_downloadButton->setMaximumWidth(width);
}

void SettingsSidebarFooter::checkForNewVersion() {
    if (m_policy != AppUpdatePolicy::website || !m_checkButton) return;
    // Stays disabled until the answer arrives, so that clicks cannot start a second check
    // meanwhile.
    m_checkButton->setEnabled(false);
    m_downloadButton->hide();
    m_downloadButton->setEnabled(false);
    // Forgets the result of an earlier check, so a check that fails leaves no old URL to open.
    m_latestDownloadURL.clear();
    showStatus(tr("Checking for updates…"));
    // The window may close before the answer comes; then nobody is left to tell.
    QPointer<SettingsSidebarFooter> self(this);
    m_checker.checkForUpdate([self](const AppUpdateOutcome &outcome) {
        if (!self) return;
        self->m_checkButton->setEnabled(true);
        // The outcome holds either an error or a result. Returning here matters, because std::get
        // below throws when the variant holds the error.
        if (const Error *error = std::get_if<Error>(&outcome)) {
            self->showStatus(tr("Could not check for updates: ") + error->localizedDescription);
            return;
        }
        const QString latest = std::get<AppUpdateCheckResult>(outcome).latestVersion;
        if (AppVersion::isNewerVersion(latest, self->m_currentVersion)) {
            self->m_latestDownloadURL = AppUpdateChecker::downloadUrl();
            // The button must be shown before showStatus() runs, which picks the widget to scroll
            // to by whether this button is visible.
            self->m_downloadButton->show();
            self->m_downloadButton->setEnabled(true);
            self->showStatus(tr("New version ") + latest + tr(" is available."));
        } else {
            self->showStatus(tr("You’re up to date."));
        }
    });
}

void SettingsSidebarFooter::downloadNewVersion() {
    if (m_policy != AppUpdatePolicy::website || !m_statusLabel) return;
    // The URL is empty before the first check, during a check and after one that found nothing
    // newer, so a direct call gets a message instead of opening nothing.
    if (m_latestDownloadURL.isEmpty())
        showStatus(tr("No newer version is available to download."));
    else if (!m_urlOpener.openUrl(m_latestDownloadURL))
        showStatus(tr("The download link could not be opened."));
}

void SettingsSidebarFooter::showStatus(const QString &text) {
    m_statusLabel->setText(text);
    m_statusLabel->show();
    // isVisibleTo() asks whether the button would show along with the footer, so it works even
    // before the window is on screen. The button sits below the status label, so it is the one to
    // reveal when shown.
    QWidget *shown = m_downloadButton->isVisibleTo(this) ? static_cast<QWidget *>(m_downloadButton) : m_statusLabel;
    Q_EMIT statusNeedsShowing(shown);
}
