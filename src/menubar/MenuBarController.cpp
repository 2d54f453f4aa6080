// MenuBarController: the tray item's life, its clicks, the panel's rows and commands, and focusing.
#include "menubar/MenuBarController.h"

#include "autopaste/AutoPasteCoordinator.h"
#include "menubar/DesktopMotionSettings.h"
#include "menubar/MenuBarClipboardFeedbackPresenter.h"
#include "menubar/MenuBarPanelController.h"
#include "menubar/MenuBarRows.h"
#include "platform/core/ThemeWatcher.h"
#include "platform/documents/Document.h"
#include "platform/documents/MenuBarDocumentControlling.h"
#include "platform/windows/StatusItem.h"
#include "preferences/ApplicationPreferences.h"
#include "preferences/AutoPastePreferences.h"
#include "preferences/QuickActionPreferences.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QCursor>
#include <QHash>

namespace {

// Takes the screen under the button's centre, or the primary one when that point lies on none.
// With no screen at all the result is an empty rectangle, which the panel reads as no limit on its
// height and as a position of (0, 0).
QRect availableAreaFor(const QRect &button) {
    const QScreen *screen = QGuiApplication::screenAt(button.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

// The referenced objects are not owned and must outlive the controller. The feedback presenter is
// made before the observers because their handlers use it, and updateVisibility() comes last, once
// everything an item needs is in place.
MenuBarController::MenuBarController(MenuBarDocumentControlling &documentController, Settings settings,
                                     ApplicationPreferences &preferences,
                                     QuickActionPreferences &quickActionPreferences,
                                     AutoPasteCoordinator &autoPasteCoordinator,
                                     AutoPastePreferences &autoPastePreferences, MenuBarNoteAccess notes,
                                     Options options)
    : m_documentController(documentController), m_settings(std::move(settings)), m_preferences(preferences),
      m_quickActionPreferences(quickActionPreferences), m_autoPasteCoordinator(autoPasteCoordinator),
      m_autoPastePreferences(autoPastePreferences), m_notes(std::move(notes)), m_options(std::move(options)),
      m_appliedShowsCopiedTextPreview(autoPastePreferences.showsCopiedTextPreview()) {
    // Empty options are filled in here so that later code can call them without a test. This has
    // to happen before the presenter is made, as it is given two of them.
    if (!m_options.makeStatusItem) m_options.makeStatusItem = [] { return std::make_unique<StatusItem>(); };
    if (!m_options.reduceMotion) m_options.reduceMotion = [] { return DesktopMotionSettings::shared().reduceMotion(); };
    if (!m_options.reduceTransparency) m_options.reduceTransparency = [] { return false; };
    m_feedback =
        std::make_unique<MenuBarClipboardFeedbackPresenter>(m_options.reduceMotion, m_options.reduceTransparency);

    // The handlers hold a QPointer instead of this, so one that runs after the controller is gone
    // does nothing.
    QPointer<MenuBarController> self(this);
    auto &center = NotificationCenter::defaultCenter();
    const auto visibility = [self](const Notification &) {
        if (self) self->updateVisibility();
    };
    m_preferencesObserver = center.observe(ApplicationPreferences::didChangeNotification(), &m_preferences,
                                           NotificationDelivery::MainQueue, visibility);
    m_autoPasteStateObserver = center.observe(AutoPasteCoordinator::didChangeNotification(), &m_autoPasteCoordinator,
                                              NotificationDelivery::MainQueue, visibility);
    m_autoPastePreferencesObserver =
        center.observe(AutoPastePreferences::didChangeNotification(), &m_autoPastePreferences,
                       NotificationDelivery::MainQueue, [self](const Notification &) {
                           if (!self) return;
                           // Compared with the value last applied: a notification that leaves this
                           // setting as it was must not take down a bubble on show. Turning it on
                           // needs no work, since captured() reads the setting afresh for each
                           // text.
                           const bool shows = self->m_autoPastePreferences.showsCopiedTextPreview();
                           if (shows == self->m_appliedShowsCopiedTextPreview) return;
                           self->m_appliedShowsCopiedTextPreview = shows;
                           if (!shows) self->m_feedback->hide();
                       });
    m_autoPasteCaptureObserver =
        center.observe(AutoPasteCoordinator::capturedTextNotification(), &m_autoPasteCoordinator,
                       NotificationDelivery::MainQueue, [self](const Notification &notification) {
                           if (self) self->captured(notification);
                       });
    m_activationConnection =
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (!m_pendingFocus) return;
            if (state != Qt::ApplicationActive) return;
            // Moved out first because dropPendingFocus() empties the member and cancels its
            // expiry. The request is gone before it runs, so a further activation cannot run it
            // twice.
            auto focus = std::move(m_pendingFocus);
            dropPendingFocus();
            focus();
        });
    m_focusConnection = connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        // When the current document is null or not a note, the remembered one stays, so
        // findCurrentDocument() can fall back on it.
        Document *current = m_documentController.currentDocument();
        if (isNote(current)) m_lastCurrentDocument = current;
    });
    connect(&ThemeWatcher::shared(), &ThemeWatcher::systemAppearanceChanged, this, [this](Appearance appearance) {
        if (m_statusItem) m_statusItem->setDark(appearance == Appearance::dark);
    });
    updateVisibility();
}

// The panel is moved into a local first, so panelDismissed(), which runs inside dismiss(), finds
// the member null and leaves the deletion to that local. The feedback is hidden before the item
// goes, since the bubble belongs beside it.
MenuBarController::~MenuBarController() {
    // Deleted here, not later: the event loop may already be over.
    if (auto panel = std::move(m_panelController)) panel->dismiss();
    m_preferencesObserver.reset();
    m_autoPasteStateObserver.reset();
    m_autoPasteCaptureObserver.reset();
    m_autoPastePreferencesObserver.reset();
    m_feedback->hide();
    // QObject would cut these connections by itself, but not before the members their handlers use
    // are destroyed.
    disconnect(m_activationConnection);
    disconnect(m_focusConnection);
    dropPendingFocus();
    m_statusItem.reset();
}

// Null is not a note. When the application gives no isNote function, any other document counts as
// one.
bool MenuBarController::isNote(const Document *document) const {
    return document && (!m_notes.isNote || m_notes.isNote(document));
}

QList<Document *> MenuBarController::noteDocuments() const {
    QList<Document *> notes;
    for (Document *document : m_documentController.documents())
        if (isNote(document)) notes.append(document);
    return notes;
}

// The id is compared as an address and not dereferenced, so an id kept from an earlier list can be
// passed in; null comes back once the document has left the list.
Document *MenuBarController::documentWithId(const Document *id) const {
    for (Document *document : noteDocuments())
        if (document == id) return document;
    return nullptr;
}

// --- Visibility ---

void MenuBarController::updateVisibility() {
    // Starts from the answer for autoPasteOnly, shown while Auto Paste has a target; the other two
    // settings overwrite it.
    bool shown = m_autoPasteCoordinator.target() != nullptr;
    switch (m_preferences.menuBarVisibility()) {
    case MenuBarVisibility::show: shown = true; break;
    case MenuBarVisibility::hide: shown = false; break;
    case MenuBarVisibility::autoPasteOnly: break;
    }
    // Acts on a difference alone, so repeated notifications neither rebuild the item nor close an
    // open panel.
    if (shown && !m_statusItem)
        createStatusItem();
    else if (!shown && m_statusItem)
        removeStatusItem();
}

void MenuBarController::createStatusItem() {
    m_statusItem = m_options.makeStatusItem();
    // The theme signal connected in the constructor tells of later changes; a new item has to be
    // given the present appearance here.
    m_statusItem->setDark(ThemeWatcher::shared().systemAppearance() == Appearance::dark);
    connect(m_statusItem.get(), &StatusItem::activated, this,
            [this](const QRect &, double timestamp) { statusButtonAction(timestamp); });
}

// The panel and the bubble are placed by the item, so they go before it. The click memory is
// cleared after the dismissal, so that a later item starts with none.
void MenuBarController::removeStatusItem() {
    if (m_panelController) m_panelController->dismiss();
    m_feedback->hide();
    dropPendingFocus();
    m_pendingStatusClick.reset();
    m_lastStatusActionTimestamp.reset();
    m_statusItem.reset();
}

// --- Clicks on the item ---

void MenuBarController::statusButtonAction(double timestamp) {
    // A remembered closing click holds for 0.5 seconds. Set at 100.0, it still swallows a click at
    // 100.4; at 100.7 it is dropped and the click toggles the panel as usual.
    if (m_pendingStatusClick && timestamp - m_pendingStatusClick->timestamp > closingClickSeconds)
        m_pendingStatusClick.reset();
    // The same timestamp means a second delivery of one click, which would undo the first. A
    // pending closing click is let through because it still has to be used up.
    if (!m_pendingStatusClick && m_lastStatusActionTimestamp == timestamp) return;
    const std::optional<PendingClick> pending = m_pendingStatusClick;
    m_lastStatusActionTimestamp = timestamp;
    m_pendingStatusClick.reset();
    // While this is set, panelDismissed() records no pending click: the dismissal comes from this
    // very action, and remembering it would swallow the user's next click.
    m_performingStatusButtonAction = true;
    // With a closing click pending the panel has normally gone already, so the click is consumed
    // without opening a new one.
    if (!pending || !pending->shouldClose)
        togglePanel();
    else if (m_panelController)
        m_panelController->dismiss();
    m_performingStatusButtonAction = false;
}

void MenuBarController::togglePanel() {
    if (m_panelController)
        m_panelController->dismiss();
    else
        openPanel();
}

// Runs from inside the panel controller's own dismiss(), whichever way the panel was closed, and
// resets what belonged to that panel.
void MenuBarController::panelDismissed() {
    // The panel closed itself because the item was clicked: that click only closes it.
    if (!m_performingStatusButtonAction && m_statusItem && !m_pendingStatusClick && m_panelController &&
        m_panelController->wasDismissedByLeaving() && m_statusItem->buttonRect().contains(QCursor::pos()))
        m_pendingStatusClick = PendingClick{StatusItem::uptime(), true};
    // The controller is still on the call stack here, so it is released and deleted from the event
    // loop. The member is null at once, which lets togglePanel() open a new panel straight away.
    if (m_panelController) m_panelController.release()->deleteLater();
    m_panelDocumentOrder.clear();
    m_panelCurrentDocumentId = nullptr;
}

// --- The panel ---

Document *MenuBarController::findCurrentDocument() const {
    // Tries the controller's current document, then the remembered note if it is still listed,
    // then the note whose window is active. Null means that no row is marked as current.
    Document *current = m_documentController.currentDocument();
    if (isNote(current)) return current;
    if (m_lastCurrentDocument && documentWithId(m_lastCurrentDocument)) return m_lastCurrentDocument;
    const QWidget *active = QApplication::activeWindow();
    for (Document *document : noteDocuments())
        if (active && m_notes.window && m_notes.window(document) == active) return document;
    return nullptr;
}

void MenuBarController::openPanel() {
    if (m_panelController) {
        m_panelController->dismiss();
        return;
    }
    if (!m_statusItem) return;
    m_feedback->hide();
    Document *current = findCurrentDocument();
    // Set before the panel is made, because its constructor already reloads and so calls rows(),
    // which reads both members.
    m_panelCurrentDocumentId = current;
    m_panelDocumentOrder.clear();

    QPointer<MenuBarController> self(this);
    MenuBarPanelController::Callbacks callbacks;
    callbacks.rowsProvider = [self](MenuBarPanelMode mode) {
        return self ? self->rows(mode) : QList<MenuBarPanelRow>();
    };
    callbacks.onAction = [self](const MenuBarPanelRowId &id, MenuBarPanelAction action) {
        if (self) self->performRowAction(id, action);
    };
    callbacks.onNewDocument = [self] {
        if (self) self->newDocument();
    };
    callbacks.onOpenDocument = [self] {
        if (self) self->openDocument();
    };
    callbacks.onSettings = [self] {
        if (self) self->showSettings();
    };
    callbacks.onDismiss = [self] {
        if (self) self->panelDismissed();
    };
    m_panelController = std::make_unique<MenuBarPanelController>(m_quickActionPreferences, std::move(callbacks));

    QPointer<MenuBarPanelController> panel(m_panelController.get());
    // Changes in documents, Auto Paste and shortcuts all end in the same reload. The QPointer
    // covers a notification that arrives after the panel is deleted.
    const auto reload = [panel](const Notification &) {
        if (panel) panel->reload();
    };
    auto &center = NotificationCenter::defaultCenter();
    for (const QString &name :
         {QStringLiteral("Quillet.DocumentPresentationDidChange"), AutoPasteCoordinator::didChangeNotification(),
          QuickActionPreferences::didChangeNotification()})
        m_panelController->keepObserver(center.observe(name, nullptr, NotificationDelivery::MainQueue, reload));

    const QRect button = m_statusItem->buttonRect();
    m_panelController->showBelow(button, availableAreaFor(button));
}

// Builds the rows afresh on each reload of the panel. Descriptors, titles and documents share one
// index, so the list must not be reordered once the descriptors are made.
QList<MenuBarPanelRow> MenuBarController::rows(MenuBarPanelMode mode) {
    QList<Document *> documents = noteDocuments();
    // The current note first, the others in the controller's order.
    if (Document *current = documentWithId(m_panelCurrentDocumentId)) {
        documents.removeOne(current);
        documents.prepend(current);
    }
    QList<MenuBarOpenDocumentDescriptor> descriptors;
    for (Document *document : documents) {
        // The title falls back from the display name to the file name, then to the untitled title
        // for a note with neither.
        QString title = document->displayName();
        if (title.isEmpty()) title = QFileInfo(document->fileUrl().path()).fileName();
        if (title.isEmpty()) title = MenuBarRows::untitledTitle();
        descriptors.append({title, document->fileUrl(), document == m_panelCurrentDocumentId});
    }

    QList<MenuBarPanelRow> rows;
    // The recent list returns early and leaves m_panelDocumentOrder alone, so going back to the
    // open documents finds their order as it was.
    if (mode == MenuBarPanelMode::recent) {
        for (const auto &entry : MenuBarRows::recentEntries(descriptors, m_documentController.recentDocumentUrls()))
            rows.append({MenuBarPanelRowId::recent(entry.url), entry.title, entry.url});
        return rows;
    }

    const QStringList titles = MenuBarRows::uniqueTitles(descriptors);
    QHash<const Document *, MenuBarPanelRow> byDocument;
    QList<const Document *> order;
    for (qsizetype i = 0; i < documents.size(); ++i) {
        Document *document = documents[i];
        AutoPasteTarget *target = m_notes.autoPasteTarget ? m_notes.autoPasteTarget(document) : nullptr;
        byDocument.insert(document, {MenuBarPanelRowId::document(document), titles[i], document->fileUrl(),
                                     descriptors[i].isCurrent, m_notes.isPinned && m_notes.isPinned(document),
                                     target && m_autoPasteCoordinator.isTarget(target)});
        order.append(document);
    }
    // The order of the last reload goes in with the new one, and the result is kept for the next.
    // It is emptied when a panel opens or closes, so each panel starts with the current note
    // first.
    m_panelDocumentOrder = MenuBarRows::stableOrder(m_panelDocumentOrder, order);
    // Rows are fetched by document, as this order can differ from the one they were built in.
    for (const Document *document : m_panelDocumentOrder) rows.append(byDocument.value(document));
    return rows;
}

// --- Commands ---

void MenuBarController::performRowAction(const MenuBarPanelRowId &id, MenuBarPanelAction action) {
    QPointer<MenuBarController> self(this);
    if (!id.isDocument()) {
        // Recent files have no Auto Paste or pin, so other actions end here.
        if (action != MenuBarPanelAction::open) return;
        // Copied out before activateThen() dismisses the panel: that empties the panel's rows, and
        // id may refer to one of them.
        const QUrl url = id.recentUrl();
        activateThen([self, url] {
            if (!self) return;
            self->m_documentController.openDocumentWithContentsOfUrl(
                url, false, [self](Document *document, bool, std::optional<Error> error) {
                    if (!self) return;
                    if (error && self->m_notes.presentError)
                        self->m_notes.presentError(*error);
                    else if (document)
                        self->showDocument(document, false);
                });
        });
        return;
    }
    // The row may be older than the list of documents. A note closed in the meantime gives null,
    // and the reload takes its row away.
    QPointer<Document> document = documentWithId(id.documentId());
    if (!document) {
        if (m_panelController) m_panelController->reload();
        return;
    }
    switch (action) {
    case MenuBarPanelAction::open:
        activateThen([self, document] {
            if (self && document) self->showDocument(document, true);
        });
        return;
    case MenuBarPanelAction::autoPaste: {
        AutoPasteTarget *target = m_notes.autoPasteTarget ? m_notes.autoPasteTarget(document) : nullptr;
        if (!target) return;
        // The action is a toggle: a note that is already the target is switched off, another one
        // is made the target.
        if (m_autoPasteCoordinator.isTarget(target)) {
            m_autoPasteCoordinator.deactivate(target);
        } else if (!m_autoPasteCoordinator.activate(*target)) {
            // The alert is on the note's window: bring it forward so it is seen.
            activateThen([self, document] {
                if (self && document) self->showDocument(document, true);
            });
        }
        break;
    }
    case MenuBarPanelAction::pin:
        if (m_notes.togglePinned) m_notes.togglePinned(document);
        break;
    }
    // The panel stays open for Auto Paste and pin and shows the new state. It is already null here
    // when a failed activation went through activateThen().
    if (m_panelController) m_panelController->reload();
}

void MenuBarController::newDocument() {
    QPointer<MenuBarController> self(this);
    activateThen([self] {
        if (!self) return;
        Error error;
        // A null document signals failure; error then holds what is presented.
        Document *document = self->m_documentController.openUntitledDocument(false, &error);
        if (!document) {
            if (self->m_notes.presentError) self->m_notes.presentError(error);
            return;
        }
        self->showDocument(document, true);
    });
}

void MenuBarController::openDocument() {
    QPointer<MenuBarController> self(this);
    activateThen([self] {
        if (self) self->m_documentController.openDocumentWithPanel();
    });
}

void MenuBarController::showSettings() {
    QPointer<MenuBarController> self(this);
    activateThen([self] {
        // Waits one more turn of the queue after the command itself. The window is asked for after
        // show(), because it is null before.
        MainQueue::async([self] {
            if (!self || !self->m_settings.show) return;
            self->m_settings.show();
            if (QWidget *window = self->m_settings.window ? self->m_settings.window() : nullptr)
                self->focusWindow(window, {}, true);
        });
    });
}

// --- Bringing windows forward ---

void MenuBarController::activateThen(std::function<void()> command) {
    // Common start of the commands that bring a window forward. The panel closes and an older
    // focus request is dropped, so that it cannot pull another window in front later.
    if (m_panelController) m_panelController->dismiss();
    dropPendingFocus();
    // Minimised notes come back, as when the application is unhidden.
    for (Document *document : noteDocuments())
        if (QWidget *window = m_notes.window ? m_notes.window(document) : nullptr; window && window->isMinimized())
            window->showNormal();
    QPointer<MenuBarController> self(this);
    // Queued, so the key or button handler in the panel that led here can return before the
    // command runs.
    MainQueue::async([self, command = std::move(command)] {
        if (self) command();
    });
}

void MenuBarController::showDocument(Document *document, bool waitForActivation) {
    if (!document) return;
    QWidget *window = m_notes.window ? m_notes.window(document) : nullptr;
    // A document without a window gets its controllers first, and the window is then asked for
    // again. If there is still none, nothing is focused.
    if (!window) {
        document->makeWindowControllers();
        document->showWindows();
        window = m_notes.window ? m_notes.window(document) : nullptr;
    } else {
        document->showWindows();
    }
    if (!window) return;
    if (window->isMinimized()) window->showNormal();
    QPointer<Document> weakDocument(document);
    std::function<void()> after;
    // Other documents just get their window in front; the editor step is for notes.
    if (isNote(document) && m_notes.focusEditor)
        after = [this, weakDocument] {
            if (weakDocument) m_notes.focusEditor(weakDocument);
        };
    focusWindow(window, after, waitForActivation);
}

// Brings the window forward at once and arranges at most one more try: on the next queue turn when
// the application is active, or on its activation when the caller agreed to wait.
void MenuBarController::focusWindow(QWidget *window, std::function<void()> after, bool waitForActivation) {
    QPointer<QWidget> weakWindow(window);
    QPointer<MenuBarController> self(this);
    const auto bringForward = [weakWindow, after] {
        if (!weakWindow) return;
        weakWindow->show();
        weakWindow->raise();
        weakWindow->activateWindow();
        if (after) after();
    };
    bringForward();
    // The newest request wins; an older one still waiting must not run after it.
    dropPendingFocus();
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) {
        // The window manager can take a turn to hand over the focus.
        MainQueue::async([weakWindow, bringForward] {
            if (weakWindow && QGuiApplication::applicationState() == Qt::ApplicationActive &&
                !weakWindow->isActiveWindow())
                bringForward();
        });
        return;
    }
    if (!waitForActivation) return;
    // The desktop may take a moment to let us in front: try again once it does, for a second.
    m_pendingFocus = bringForward;
    // After a second the request lapses, so that switching to the application later does not raise
    // this window unasked.
    m_focusExpiry = MainQueue::after(focusWaitSeconds, [self] {
        if (self) self->m_pendingFocus = nullptr;
    });
}

// Cancelling the timer matters as much as emptying the request: an old timer left running would
// wipe out a newer request before its second was over.
void MenuBarController::dropPendingFocus() {
    m_pendingFocus = nullptr;
    m_focusExpiry.cancel();
    m_focusExpiry = WorkItem();
}

// --- Captured text ---

void MenuBarController::captured(const Notification &notification) {
    // An open panel covers the place of the bubble, and without an item there is nothing to show
    // it beside.
    if (m_panelController || !m_statusItem) return;
    if (m_autoPastePreferences.showsCopiedTextPreview()) {
        const QVariant text = notification.userInfo.value(AutoPasteCoordinator::capturedTextKey());
        // A missing key gives an invalid QVariant, which fails this test too.
        if (text.typeId() != QMetaType::QString) return;
        m_feedback->show(text.toString(), m_statusItem.get());
    } else {
        // A bubble left from before the setting changed goes first, leaving the pulse alone.
        m_feedback->hide();
        m_feedback->pulse(m_statusItem.get());
    }
}
