// Shows the one settings window, built on first request and discarded when it closes.
#include "settings/SettingsWindowPresenter.h"

#include "preferences/ApplicationPreferences.h"
#include "settings/SettingsPaneTitles.h"
#include "settings/SettingsWindowController.h"

#include <QVBoxLayout>
#include <QWidget>

// Builds the settings window on demand and keeps it until it closes. The controller owns the
// window, the window's layout holds the view controller, and this class tracks both controllers
// through QPointers. Closing clears those pointers, so the next request builds anew from the
// stored references.
SettingsWindowPresenter::SettingsWindowPresenter(const SettingsViewController::Stores &stores,
                                                 const SettingsViewController::Services &services, QObject *parent)
    : QObject(parent), m_stores(stores), m_services(services) {}

// Deleting the controller also deletes its window and the view controller inside; with no window
// open this deletes null, which is harmless.
SettingsWindowPresenter::~SettingsWindowPresenter() { delete m_controller.data(); }

QWidget *SettingsWindowPresenter::settingsWindow() const {
    return m_controller ? m_controller->settingsWindow() : nullptr;
}

void SettingsWindowPresenter::showSettings() {
    if (!m_controller) create();
    m_controller->showSettings();
}

void SettingsWindowPresenter::create() {
    auto *window =
        new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setObjectName(QStringLiteral("Quillet.SettingsWindow"));
    // Set up front because selecting the initial application pane triggers no callback.
    window->setWindowTitle(SettingsPaneTitles::title(SettingsPane::application));
    m_viewController = new SettingsViewController(m_stores, m_services);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_viewController);

    auto *controller = new SettingsWindowController(window);
    controller->setVisibleFrameProvider(m_visibleFrameProvider);
    m_controller = controller;

    QPointer<QWidget> weakWindow(window);
    // The callback captures the store itself, not this presenter.
    ApplicationPreferences &application = m_stores.application;
    m_viewController->setPaneDidChange([weakWindow, &application](SettingsPane pane) {
        if (weakWindow) weakWindow->setWindowTitle(SettingsPaneTitles::title(pane));
        application.setLastSettingsPane(pane);
    });
    // Runs after the callback is registered, so a remembered pane other than application also
    // updates the title.
    m_viewController->selectPane(application.lastSettingsPane());

    QPointer<SettingsWindowPresenter> self(this);
    QPointer<SettingsWindowController> weakController(controller);
    controller->setDidClose([self, weakController] {
        // Ignores a close from a controller that is no longer the current one.
        if (!self || !weakController || self->m_controller != weakController) return;
        // Cleared before the deferred deletion, so a showSettings call in between creates a fresh
        // window instead of reusing the closing one.
        self->m_controller = nullptr;
        self->m_viewController = nullptr;
        // Inside the window's close event: the window goes when the event is done.
        weakController->deleteLater();
    });
}
