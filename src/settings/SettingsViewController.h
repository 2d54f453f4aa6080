// The contents of the settings window: a sidebar of panes with the links, the version and the
// update check at its foot, and a scrolling column that shows the selected pane.
#pragma once

#include "preferences/SettingsPane.h"
#include "settings/AppUpdatePolicy.h"

#include <QWidget>
#include <functional>
#include <map>

// Declares the settings window's content widget, which is handed its preference stores and
// services and keeps the selected pane as state. SettingsWindowPresenter builds it, registers the
// pane callback and then calls selectPane with the remembered pane, so the callback can update the
// window title and save the choice. SettingsWindowController takes the preferred size from here
// when it places the window.
class AppLinkFailurePresenting;
class AppUpdateChecking;
class AppearancePreferences;
class ApplicationPreferences;
class AutoPastePreferences;
class DocumentStatisticsPreferences;
class EditorFontPreferences;
class ExternalURLOpening;
class QListWidget;
class QScrollArea;
class QVBoxLayout;
class QuickActionPreferences;
class QuickActionsSettingsPane;
class SettingsApplicationPane;
class SettingsSidebarFooter;
class SettingsTextEditorPane;

class SettingsViewController final : public QWidget {
    Q_OBJECT
public:
    // Upper limits for SettingsWindowController::placedFrame: the width covers the whole frame,
    // while the height leaves out the title bar and borders. With a 30-pixel title bar, an 800 by
    // 600 area shrinks to 776 by 576 after the 12-pixel inset, so the frame is 736 by 576 rather
    // than 736 by 630.
    static constexpr int preferredWidth = 736;
    static constexpr int preferredHeight = 600;

    // Copying this copies references, so the preference objects must outlive every holder,
    // including the presenter, which keeps a copy for building later windows.
    struct Stores {
        AppearancePreferences &appearance;
        EditorFontPreferences &font;
        QuickActionPreferences &quickActions;
        ApplicationPreferences &application;
        AutoPastePreferences &autoPaste;
        DocumentStatisticsPreferences &documentStatistics;
    };
    // Policy and version are held by value; the other members are references whose targets must
    // outlive the holder.
    struct Services {
        AppUpdatePolicy updatePolicy;
        AppUpdateChecking &appUpdateChecker;
        QString currentAppVersion;
        ExternalURLOpening &urlOpener;
        AppLinkFailurePresenting &linkFailurePresenter;
    };

    SettingsViewController(const Stores &stores, const Services &services, QWidget *parent = nullptr);

    SettingsPane selectedPane() const { return m_selectedPane; }
    // Shows the pane; selecting the pane already shown does nothing at all.
    void selectPane(SettingsPane pane);
    // Called after the pane changed, with the new pane.
    void setPaneDidChange(std::function<void(SettingsPane)> callback) { m_paneDidChange = std::move(callback); }

    QListWidget *paneSidebar() const { return m_paneSidebar; }
    QScrollArea *settingsScrollView() const { return m_settingsScrollView; }
    QScrollArea *sidebarScrollView() const { return m_sidebarScrollView; }
    SettingsSidebarFooter *sidebarFooter() const { return m_sidebarFooter; }
    // Throws std::out_of_range when the map has no entry for the pane.
    QWidget *pane(SettingsPane pane) const { return m_panes.at(pane); }
    SettingsApplicationPane *applicationPane() const { return m_applicationPane; }
    SettingsTextEditorPane *textEditorPane() const { return m_textEditorPane; }
    QuickActionsSettingsPane *quickActionsPane() const { return m_quickActionsPane; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeSidebar(const Services &services);
    void showPane(SettingsPane pane);
    void layOutSidebar();

    // A first selectPane(application) therefore counts as no change and the callback stays silent,
    // so the window title must already be right for that pane.
    SettingsPane m_selectedPane = SettingsPane::application;
    std::function<void(SettingsPane)> m_paneDidChange;
    QListWidget *m_paneSidebar = nullptr;
    QScrollArea *m_sidebarScrollView = nullptr;
    SettingsSidebarFooter *m_sidebarFooter = nullptr;
    QWidget *m_sidebar = nullptr;
    QScrollArea *m_settingsScrollView = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    SettingsApplicationPane *m_applicationPane = nullptr;
    SettingsTextEditorPane *m_textEditorPane = nullptr;
    QuickActionsSettingsPane *m_quickActionsPane = nullptr;
    std::map<SettingsPane, QWidget *> m_panes;
};
