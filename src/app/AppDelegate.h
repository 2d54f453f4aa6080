// The application's delegate: what lives for the whole process, launch, re-open and quitting.
#pragma once

#include "app/AppServices.h"
#include "platform/core/ApplicationDelegate.h"
#include "platform/core/NotificationCenter.h"
#include "platform/windows/Responder.h"
#include "preferences/DockIconStyle.h"
#include "settings/AppLinkFailurePresenter.h"
#include "settings/WorkspaceURLOpener.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class AboutDialog;
class DocumentController;
class MainMenuBuilder;

// Also the last link of the responder chain: the application-wide menu commands.
class AppDelegate final : public QObject, public ApplicationDelegate, public Responder {
    Q_OBJECT
public:
    // The stores exist before the delegate, so first-launch values are written.
    AppDelegate(AppServices &services, DocumentController &documentController);
    ~AppDelegate() override;
    AppDelegate(const AppDelegate &) = delete;
    AppDelegate &operator=(const AppDelegate &) = delete;

    void applicationWillFinishLaunching() override;
    void openUrls(const QStringList &urls) override;
    bool applicationShouldOpenUntitledFile() override;
    bool applicationOpenUntitledFile() override;
    bool applicationShouldHandleReopen(bool hasVisibleWindows) override;
    TerminateReply applicationShouldTerminate() override;
    bool applicationShouldTerminateAfterLastWindowClosed() override;
    void applicationWillTerminate() override;

    bool openUntitledNote();
    // The launch opens an untitled note even when it restores notes or opens files.
    void openUntitledNoteAtLaunch() { m_untitledNoteAtLaunch = true; }
    void applyDockIconStyle();
    std::optional<DockIconStyle> appliedDockIconStyle() const { return m_appliedDockIconStyle; }

    static QString dockIconResource(DockIconStyle style);

    AppServices &services() const { return m_services; }

    // What "Settings…" runs; set before launching.
    void setSettingsPresenter(std::function<void()> showSettings) { m_showSettings = std::move(showSettings); }
    // Made while launching; none before.
    MainMenuBuilder *menuBuilder() const { return m_menuBuilder.get(); }
    AboutDialog *aboutDialog() const;

    // Responder: about, hide and show, quit, bring all to front.
    bool respondsToCommand(const QString &command) const override;
    void performCommand(const QString &command, QAction *sender) override;

private:
    void showAboutDialog();
    // Every Quillet window minimised, or every minimised one restored.
    static void hideApplication();
    static void unhideAllWindows();
    static void arrangeInFront();

    AppServices &m_services;
    DocumentController &m_documentController;
    ObserverToken m_applicationPreferencesObserver;
    std::optional<DockIconStyle> m_appliedDockIconStyle;
    bool m_untitledNoteAtLaunch = false;
    std::function<void()> m_showSettings;
    // The main menu's own link opener and failure alert.
    WorkspaceURLOpener m_urlOpener;
    AppLinkFailurePresenter m_linkFailures;
    std::unique_ptr<MainMenuBuilder> m_menuBuilder;
    QPointer<AboutDialog> m_aboutDialog;
};
