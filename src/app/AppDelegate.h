// The application's delegate: what lives for the whole process, launch, re-open and quitting.
#pragma once

#include "app/AppServices.h"
#include "platform/core/ApplicationDelegate.h"
#include "platform/core/NotificationCenter.h"
#include "preferences/DockIconStyle.h"

#include <QObject>
#include <optional>

class DocumentController;

class AppDelegate final : public QObject, public ApplicationDelegate {
    Q_OBJECT
public:
    // The stores exist before the delegate, so first-launch values are written.
    AppDelegate(AppServices &services, DocumentController &documentController);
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

private:
    AppServices &m_services;
    DocumentController &m_documentController;
    ObserverToken m_applicationPreferencesObserver;
    std::optional<DockIconStyle> m_appliedDockIconStyle;
    bool m_untitledNoteAtLaunch = false;
};
