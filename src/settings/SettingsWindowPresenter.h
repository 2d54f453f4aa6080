// Shows the one settings window: built on first request with the stores and services it is
// given, opened on the pane shown last, and discarded when it closes.
#pragma once

#include "settings/SettingsViewController.h"
#include "settings/SettingsWindowController.h"

#include <QObject>
#include <QPointer>
#include <memory>

class SettingsWindowPresenter final : public QObject {
    Q_OBJECT
public:
    SettingsWindowPresenter(const SettingsViewController::Stores &stores,
                            const SettingsViewController::Services &services, QObject *parent = nullptr);
    ~SettingsWindowPresenter() override;

    void showSettings();
    // The open settings window, or none.
    QWidget *settingsWindow() const;
    SettingsWindowController *windowController() const { return m_controller; }
    SettingsViewController *viewController() const { return m_viewController; }

    // Tests: where a new window is placed.
    void setVisibleFrameProvider(std::function<std::optional<QRect>(QWidget *)> provider) {
        m_visibleFrameProvider = std::move(provider);
    }

private:
    void create();

    SettingsViewController::Stores m_stores;
    SettingsViewController::Services m_services;
    std::function<std::optional<QRect>(QWidget *)> m_visibleFrameProvider;
    QPointer<SettingsWindowController> m_controller;
    QPointer<SettingsViewController> m_viewController;
};
