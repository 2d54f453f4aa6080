// The application's delegate: what lives for the whole process, launch, re-open and quitting.
#pragma once

#include "platform/core/ApplicationDelegate.h"
#include "platform/core/NotificationCenter.h"
#include "preferences/DockIconStyle.h"

#include <QObject>
#include <optional>

class AppearancePreferences;
class ApplicationPreferences;
class AutoPastePreferences;
class DocumentStatisticsPreferences;
class EditorFontPreferences;
class QuickActionPreferences;

class AppDelegate final : public QObject, public ApplicationDelegate {
    Q_OBJECT
public:
    // Creating the delegate creates every shared store, so first-launch values are written.
    explicit AppDelegate(ApplicationPreferences &applicationPreferences);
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

    AppearancePreferences &appearancePreferences() const { return m_appearancePreferences; }
    EditorFontPreferences &editorFontPreferences() const { return m_editorFontPreferences; }
    QuickActionPreferences &quickActionPreferences() const { return m_quickActionPreferences; }
    ApplicationPreferences &applicationPreferences() const { return m_applicationPreferences; }
    AutoPastePreferences &autoPastePreferences() const { return m_autoPastePreferences; }
    DocumentStatisticsPreferences &documentStatisticsPreferences() const { return m_documentStatisticsPreferences; }

private:
    AppearancePreferences &m_appearancePreferences;
    EditorFontPreferences &m_editorFontPreferences;
    QuickActionPreferences &m_quickActionPreferences;
    ApplicationPreferences &m_applicationPreferences;
    AutoPastePreferences &m_autoPastePreferences;
    DocumentStatisticsPreferences &m_documentStatisticsPreferences;
    ObserverToken m_applicationPreferencesObserver;
    std::optional<DockIconStyle> m_appliedDockIconStyle;
    bool m_untitledNoteAtLaunch = false;
};
