// The application's delegate: what lives for the whole process, launch, re-open and quitting.
#pragma once

#include "platform/core/ApplicationDelegate.h"
#include "platform/core/NotificationCenter.h"

#include <QObject>
#include <optional>

class UserDefaults;

enum class DockIconStyleChoice { White, Black };

class AppDelegate final : public QObject, public ApplicationDelegate {
    Q_OBJECT
public:
    explicit AppDelegate(UserDefaults &defaults);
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
    void applyDockIconStyle();
    std::optional<DockIconStyleChoice> appliedDockIconStyle() const { return m_appliedDockIconStyle; }

    static QString dockIconResource(DockIconStyleChoice style);

private:
    UserDefaults &m_defaults;
    ObserverToken m_applicationPreferencesObserver;
    std::optional<DockIconStyleChoice> m_appliedDockIconStyle;
};
