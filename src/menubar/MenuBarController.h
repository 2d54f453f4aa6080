// The tray item: whether it is there, the document panel it opens, the panel's commands, bringing
// the right note forward, and the feedback for every captured text.
#pragma once

#include "menubar/MenuBarNoteAccess.h"
#include "menubar/MenuBarPanelRow.h"
#include "platform/core/MainQueue.h"
#include "platform/core/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

class ApplicationPreferences;
class AutoPasteCoordinator;
class AutoPastePreferences;
class Document;
class MenuBarClipboardFeedbackPresenter;
class MenuBarDocumentControlling;
class MenuBarPanelController;
class QuickActionPreferences;
class StatusItem;

class MenuBarController final : public QObject {
    Q_OBJECT
public:
    struct Settings {
        std::function<void()> show;
        // The settings window once shown; null before.
        std::function<QWidget *()> window;
    };
    struct Options {
        // Makes the tray item; tests give their own.
        std::function<std::unique_ptr<StatusItem>()> makeStatusItem;
        std::function<bool()> reduceMotion;
        std::function<bool()> reduceTransparency;
    };

    static constexpr double focusWaitSeconds = 1.0;
    // A click on the item right after the panel closed itself for that click only closes it.
    static constexpr double closingClickSeconds = 0.5;

    MenuBarController(MenuBarDocumentControlling &documentController, Settings settings,
                      ApplicationPreferences &preferences, QuickActionPreferences &quickActionPreferences,
                      AutoPasteCoordinator &autoPasteCoordinator, AutoPastePreferences &autoPastePreferences,
                      MenuBarNoteAccess notes, Options options = {});
    ~MenuBarController() override;

    // The item's click, with the time of the event; a second delivery for the same time acts once.
    void statusButtonAction(double timestamp);
    // A click from anywhere else: closes the panel when open, else opens it.
    void togglePanel();
    void openPanel();

    void newDocument();
    void openDocument();
    void showSettings();
    void performRowAction(const MenuBarPanelRowId &id, MenuBarPanelAction action);
    QList<MenuBarPanelRow> rows(MenuBarPanelMode mode);

    StatusItem *statusItem() const { return m_statusItem.get(); }
    MenuBarPanelController *panelController() const { return m_panelController.get(); }
    MenuBarClipboardFeedbackPresenter &feedbackPresenter() const { return *m_feedback; }
    bool hasPendingFocus() const { return static_cast<bool>(m_pendingFocus); }
    // Brings a note's window forward (its tab selected, the editor focused).
    void showDocument(Document *document, bool waitForActivation);

private:
    void updateVisibility();
    void removeStatusItem();
    void createStatusItem();
    void panelDismissed();
    void activateThen(std::function<void()> command);
    void focusWindow(QWidget *window, std::function<void()> after, bool waitForActivation);
    void dropPendingFocus();
    void captured(const Notification &notification);
    bool isNote(const Document *document) const;
    Document *findCurrentDocument() const;
    Document *documentWithId(const Document *id) const;
    QList<Document *> noteDocuments() const;

    MenuBarDocumentControlling &m_documentController;
    Settings m_settings;
    ApplicationPreferences &m_preferences;
    QuickActionPreferences &m_quickActionPreferences;
    AutoPasteCoordinator &m_autoPasteCoordinator;
    AutoPastePreferences &m_autoPastePreferences;
    MenuBarNoteAccess m_notes;
    Options m_options;
    bool m_appliedShowsCopiedTextPreview;
    ObserverToken m_autoPastePreferencesObserver;
    ObserverToken m_preferencesObserver;
    ObserverToken m_autoPasteStateObserver;
    ObserverToken m_autoPasteCaptureObserver;
    QMetaObject::Connection m_activationConnection;
    QMetaObject::Connection m_focusConnection;
    std::function<void()> m_pendingFocus;
    WorkItem m_focusExpiry;
    std::unique_ptr<StatusItem> m_statusItem;
    std::unique_ptr<MenuBarClipboardFeedbackPresenter> m_feedback;
    std::unique_ptr<MenuBarPanelController> m_panelController;
    QList<const Document *> m_panelDocumentOrder;
    const Document *m_panelCurrentDocumentId = nullptr;
    // The note last in front while the application was active: the current one when the tray
    // is clicked from another program.
    QPointer<Document> m_lastCurrentDocument;
    struct PendingClick {
        double timestamp;
        bool shouldClose;
    };
    std::optional<PendingClick> m_pendingStatusClick;
    std::optional<double> m_lastStatusActionTimestamp;
    bool m_performingStatusButtonAction = false;
};
