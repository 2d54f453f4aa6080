// NoteWindowController's tabs: keeping a group consistent, new tabs, files opened as tabs, and
// moving a tab into another window.
#include "app/NoteWindowController.h"

#include "app/NoteTabActionsView.h"
#include "autopaste/AutoPasteCoordinator.h"
#include "preferences/QuickActionPreferences.h"

#include "document/NoteDocument.h"
#include "editor/NoteEditorViewController.h"
#include "platform/documents/DocumentController.h"
#include "platform/documents/TabFileOpening.h"
#include "platform/windows/TabGroup.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowFrame.h"
#include "platform/windows/WindowOrder.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QTimer>

#include <memory>

// Keeps the windows of a tab group in step with one another and brings notes into groups or out of
// them. Group changes arrive as signals, are gathered into one deferred refresh per controller,
// and that refresh reads the group again, evens out the pinned state and updates the title bar
// actions. New, opened and moved tabs are placed by insertTabbedWindow. Opening several files is a
// chain of callbacks sharing one TabOpenRun, with m_isOpeningFilesInTabs set until the chain ends.
// A closing window sets m_hasClosedWindow first, and the refresh, open and move paths check it.
NoteWindowController *NoteWindowController::forWindow(const Window *window) {
    return window ? dynamic_cast<NoteWindowController *>(window->delegate()) : nullptr;
}

NoteWindowController *NoteWindowController::forDocument(const Document *document) {
    const auto *note = qobject_cast<const NoteDocument *>(document);
    return note ? dynamic_cast<NoteWindowController *>(note->windowController()) : nullptr;
}

// Follows the group's own window order and skips windows whose delegate is not a note controller.
// The list is a snapshot: code that moves a window takes it beforehand to remember who was left
// behind.
QList<NoteWindowController *> NoteWindowController::groupControllers() const {
    if (!m_window) return {};
    QList<NoteWindowController *> controllers;
    for (Window *window : m_window->tabGroup()->windows())
        if (NoteWindowController *controller = forWindow(window)) controllers.append(controller);
    return controllers;
}

void NoteWindowController::newWindowForTab(Window &) { newTab(); }

// --- Observing the group

void NoteWindowController::observeTabGroup() {
    TabGroup *group = m_window ? m_window->tabGroup() : nullptr;
    // With the group unchanged the existing connections still hold; connecting again would deliver
    // each signal twice.
    if (group == m_observedTabGroup) return;
    for (const QMetaObject::Connection &connection : std::as_const(m_tabObservations)) disconnect(connection);
    m_tabObservations.clear();
    m_observedTabGroup = group;
    if (!group) return;
    m_tabObservations.append(
        connect(group, &TabGroup::windowsChanged, this, &NoteWindowController::scheduleTabRefresh));
    m_tabObservations.append(
        connect(group, &TabGroup::selectedWindowChanged, this, &NoteWindowController::scheduleTabRefresh));
}

void NoteWindowController::scheduleTabRefresh() {
    // One move can raise several signals. The flag folds them into a single refresh.
    if (m_tabRefreshPending) return;
    m_tabRefreshPending = true;
    // The zero timer fires once control is back in the event loop, when the group has settled.
    // Passing this as context drops the call if the controller is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the refresh, so that a signal raised by the refresh itself can still
        // schedule another pass.
        m_tabRefreshPending = false;
        refreshTabGroupState();
    });
}

void NoteWindowController::refreshTabGroupState() {
    if (!m_window || m_hasClosedWindow) return;
    // Comes first because the window may have joined another group since the last refresh, and the
    // old connections would miss its changes.
    observeTabGroup();
    TabGroup *group = m_window->tabGroup();
    if (group->count() >= 2) {
        // One pinned state per group: any pinned tab pins the others (unpinning goes through
        // togglePinned, which unpins them all).
        const QList<NoteWindowController *> controllers = groupControllers();
        const bool pinned = std::any_of(controllers.begin(), controllers.end(),
                                        [](const NoteWindowController *controller) { return controller->isPinned(); });
        // With tabs pinned, unpinned, unpinned, the last two are set to pinned; with none pinned,
        // nothing is touched.
        for (NoteWindowController *controller : controllers)
            if (controller->isPinned() != pinned) controller->setPinnedState(pinned);
    } else if (group->hasFrame() && group->frame()->isTabBarVisible()) {
        group->frame()->setTabBarVisible(false);
    }
    // The window may have moved to another frame: its resizes come from there now.
    if (group->hasFrame()) group->frame()->installEventFilter(this);
    configureTitlebarActions();
    Q_EMIT tabGroupRefreshed();
}

void NoteWindowController::prepareTabForClose() {
    // Set before anything else, so a refresh already waiting in the event loop returns early
    // instead of working on a closing window.
    m_hasClosedWindow = true;
    if (!m_window) return;
    TabGroup *group = m_window->tabGroup();
    // The others are found through the group, so this has to happen while the window still belongs
    // to it. Their refreshes run later and see the group without this tab: of two tabs, the one
    // remaining counts 1 and hides its tab bar.
    for (NoteWindowController *other : groupControllers())
        if (other != this) other->scheduleTabRefresh();
    for (const QMetaObject::Connection &connection : std::as_const(m_tabObservations)) disconnect(connection);
    m_tabObservations.clear();
    m_observedTabGroup = nullptr;
    m_window->setTabAccessoryView(nullptr);
    // Leave the group before the document closes and hides its windows: the other tabs stay.
    if (group->count() > 1) group->removeWindow(m_window.get());
}

// --- New tabs and files opened as tabs

void NoteWindowController::insertTabbedWindow(Window *window, Window *anchor) {
    if (!window || !anchor) return;
    TabGroup *group = anchor->tabGroup();
    // An anchor at index 1 puts the new tab at 2, directly after it. A negative index means the
    // group does not list the anchor, and the window is then added relative to it.
    const qsizetype at = group->indexOf(anchor);
    if (at >= 0)
        group->insertWindow(window, at + 1);
    else
        group->addWindow(window, anchor, TabGroup::Ordering::above);
    // The group is asked for again because inserting may have changed which group the anchor is
    // in.
    anchor->tabGroup()->selectWindow(window);
}

// The document must already have its window controller, so makeWindowControllers comes first;
// otherwise the result is null and the caller decides what becomes of the document. The pinned
// state is copied before the window joins, because one pinned newcomer would pin the whole group
// at the next refresh.
NoteWindowController *NoteWindowController::adoptDocumentAsTab(Document &document, Window *anchor) {
    NoteWindowController *adopted = forDocument(&document);
    if (!adopted || !adopted->m_window || !anchor) return nullptr;
    adopted->setPinnedState(isPinned());
    // It takes the place of the group it joins instead of one of its own.
    adopted->setHasAppliedInitialGeometry(true);
    insertTabbedWindow(adopted->m_window.get(), anchor);
    // Both refresh now rather than through the timer, so their title bar actions are current on
    // return. The newcomer also starts observing its new group here.
    refreshTabGroupState();
    adopted->refreshTabGroupState();
    return adopted;
}

void NoteWindowController::newTab() {
    if (!m_window || m_window->attachedSheet() || m_hasClosedWindow || !m_controller) return;
    Error error;
    // Opened without being displayed, so that the window can become a tab before it is first
    // shown.
    Document *document = m_controller->openUntitledDocument(false, &error);
    if (!document) {
        m_controller->presentErrorLater(error);
        return;
    }
    document->makeWindowControllers();
    NoteWindowController *adopted = adoptDocumentAsTab(*document, m_window.get());
    if (!adopted) {
        // The document was never shown, so it is closed rather than left open with no visible
        // window.
        document->close();
        return;
    }
    document->showWindows();
    adopted->m_window->tabGroup()->selectWindow(adopted->m_window.get());
    adopted->m_editor->focusEditor();
}

void NoteWindowController::openFileInNewTab() {
    if (!m_controller) return;
    // A controller that does not also implement TabFileOpening leaves the command without effect.
    auto *opener = dynamic_cast<TabFileOpening *>(m_controller.data());
    if (!opener) return;
    // The handler can run long after this call, once the panel and the file loads are done, so it
    // must notice a controller that has gone.
    QPointer<DocumentController> controller = m_controller;
    openFilesInTabs(*opener, [controller](const Error &error) {
        if (controller) controller->presentErrorLater(error);
    });
}

namespace {
// One "Open in New Tab…" run: the files in the order chosen, each opened after the last.
struct TabOpenRun {
    // Not tracked like the pointers below: the opener has to outlive the run.
    TabFileOpening *opener = nullptr;
    NoteWindowController::TabOpenErrorHandler errorHandler;
    QPointer<NoteWindowController> controller;
    QPointer<Window> anchor;
    QList<QUrl> urls;
    // Index of the next file to open; equal to urls.size() when the run is over.
    qsizetype next = 0;
    // The tab the next file goes after. Files a, b and c opened from tab X therefore end up as X,
    // a, b, c rather than in reverse.
    QPointer<Window> lastInserted;
    // Also set for files that were already open, so finish can bring forward the last one whatever
    // window it is in.
    QPointer<Document> lastDocument;
};

void openNext(const std::shared_ptr<TabOpenRun> &run);

// If every file failed, lastDocument is null, forDocument returns null and the selection stays as
// it was. The guard flag is released in either case.
void finish(const std::shared_ptr<TabOpenRun> &run) {
    if (NoteWindowController *last = NoteWindowController::forDocument(run->lastDocument)) {
        if (Window *window = last->noteWindow()) {
            // A file that was already open may be in a minimised window, which has to be restored
            // before its tab can be seen.
            if (window->isMiniaturized()) window->deminiaturize();
            window->tabGroup()->selectWindow(window);
            last->editor()->focusEditor();
        }
    }
    if (run->controller) run->controller->finishOpeningFilesInTabs();
}

// A document that was already open stays in the window it has; only a new one gets a window
// controller and may join the anchor's group. If the anchor has closed in the meantime, the
// document is shown without being adopted as a tab.
void opened(const std::shared_ptr<TabOpenRun> &run, Document *document, bool alreadyOpen) {
    if (!alreadyOpen) {
        document->makeWindowControllers();
        NoteWindowController *controller = run->controller;
        // Tabs join the anchor only while its window is open and still this controller's.
        if (controller && !controller->hasClosedWindow() && controller->noteWindow() == run->anchor && run->anchor) {
            Window *anchor = run->anchor;
            // The previous tab may have been closed or moved away while this file was loading. It
            // then no longer marks a place in the anchor's group, and the anchor itself is used.
            Window *after = run->lastInserted &&
                                    (run->lastInserted == anchor || anchor->tabGroup()->indexOf(run->lastInserted) >= 0)
                                ? run->lastInserted.data()
                                : anchor;
            NoteWindowController *adopted = controller->adoptDocumentAsTab(*document, after);
            run->lastInserted = adopted ? adopted->noteWindow() : nullptr;
        }
    }
    if (document->fileUrl().isValid()) run->opener->noteNewRecentDocument(document->fileUrl());
    document->showWindows();
    run->lastDocument = document;
}

// Each completion starts the next file, which keeps the chosen order and lets the run go on after
// a failure. With three files next goes from 0 to 3, and the fourth call finishes. The callback's
// copy of run keeps the shared state alive between files.
void openNext(const std::shared_ptr<TabOpenRun> &run) {
    if (run->next >= run->urls.size()) {
        finish(run);
        return;
    }
    // next is advanced before the open call, so a completion that runs immediately already finds
    // the following file.
    const QUrl url = run->urls.at(run->next++);
    run->opener->openDocument(url, false, [run](Document *document, bool alreadyOpen, std::optional<Error> error) {
        // A missing document and a reported error both count as failure; a failure without details
        // is passed on as a default Error.
        if (document && !error)
            opened(run, document, alreadyOpen);
        else if (run->errorHandler)
            run->errorHandler(error.value_or(Error{}));
        openNext(run);
    });
}
} // namespace

// Lifts the guard set by openFilesInTabs, either when the panel is dismissed or after the last
// file.
void NoteWindowController::finishOpeningFilesInTabs() { m_isOpeningFilesInTabs = false; }

void NoteWindowController::openFilesInTabs(TabFileOpening &opener, TabOpenErrorHandler errorHandler) {
    // The flag covers the time the panel is open as well as the loading, so a second run cannot
    // start in between.
    if (!m_window || m_window->attachedSheet() || m_hasClosedWindow || m_isOpeningFilesInTabs) return;
    m_isOpeningFilesInTabs = true;
    auto run = std::make_shared<TabOpenRun>();
    run->opener = &opener;
    run->errorHandler = std::move(errorHandler);
    run->controller = this;
    run->anchor = m_window.get();
    // Starting with the anchor itself puts the first file directly after it.
    run->lastInserted = m_window.get();
    opener.beginOpenPanelWithCompletion([run](std::optional<QList<QUrl>> urls) {
        if (!urls || urls->isEmpty()) {
            if (run->controller) run->controller->finishOpeningFilesInTabs();
            return;
        }
        run->urls = *urls;
        openNext(run);
    });
}

// --- Moving tabs

Window *NoteWindowController::tabMoveEligibleWindow() const {
    // Answers with the window that stands for this note's group, its selected tab, which need not
    // be this note's own window. Both windows must be free of a sheet, not minimised and not in a
    // full screen frame.
    if (m_hasClosedWindow || !m_document || !m_window) return nullptr;
    const auto blocked = [](const Window *window) {
        const TabGroup *group = window->tabGroup();
        const bool fullScreen = group->hasFrame() && const_cast<TabGroup *>(group)->frame()->isFullScreen();
        return window->attachedSheet() || window->isMiniaturized() || fullScreen;
    };
    if (blocked(m_window.get())) return nullptr;
    // For a background tab B beside the selected tab A the result is A, so all tabs of one group
    // compare as the same place.
    Window *candidate = m_window->tabGroup()->selectedWindow();
    if (!candidate) candidate = m_window.get();
    if (!candidate->isVisible() || blocked(candidate)) return nullptr;
    const NoteWindowController *owner = forWindow(candidate);
    return owner && !owner->m_hasClosedWindow ? candidate : nullptr;
}

QList<NoteWindowController *> NoteWindowController::tabMoveDestinations(const QList<Window *> &windows) const {
    Window *own = tabMoveEligibleWindow();
    if (!own) return {};
    QList<NoteWindowController *> destinations;
    QList<Window *> seen;
    for (Window *window : windows) {
        Window *candidate =
            window->tabGroup() && window->tabGroup()->selectedWindow() ? window->tabGroup()->selectedWindow() : window;
        // Each window was first reduced to its group's selected tab, so a group of three is
        // offered once. Since own is also a selected tab, this note's whole group drops out.
        if (candidate == own || seen.contains(candidate)) continue;
        seen.append(candidate);
        NoteWindowController *controller = forWindow(candidate);
        // The candidate's controller must name that same window as eligible, which rules out
        // closing, minimised and full screen ones.
        if (controller && controller->tabMoveEligibleWindow() == candidate) destinations.append(controller);
    }
    return destinations;
}

QList<NoteWindowController *> NoteWindowController::tabMoveDestinations() const {
    return tabMoveDestinations(WindowOrder::shared().orderedWindows());
}

// Titles keep the order of destinations, since both are matched by index.
QStringList NoteWindowController::destinationTitles(const QList<NoteWindowController *> &destinations) {
    QStringList titles;
    for (const NoteWindowController *destination : destinations) {
        const QString title = destination->m_window ? destination->m_window->title() : QString();
        titles.append(title.isEmpty() ? tr("Untitled") : title);
    }
    // Windows of the same name are told apart by their files' folders, then by number.
    const QStringList bases = titles;
    // Duplicates are counted in bases, which stays unchanged while titles is being edited. Two
    // windows named Plan, with files in Work and Home, become "Plan — Work" and "Plan — Home".
    for (qsizetype i = 0; i < titles.size(); ++i) {
        if (bases.count(bases.at(i)) < 2) continue;
        const NoteDocument *document = destinations.at(i)->m_document;
        const QUrl url = document ? document->fileUrl() : QUrl();
        const QString folder = url.isLocalFile() ? QFileInfo(url.toLocalFile()).absoluteDir().dirName() : QString();
        if (!folder.isEmpty()) titles[i] = bases.at(i) + QStringLiteral(" \u2014 ") + folder;
    }
    // A second copy, taken after the folders were added, shows which names still collide. Two
    // unsaved notes both called Untitled become "Untitled (1)" and "Untitled (2)".
    const QStringList named = titles;
    QHash<QString, int> numbers;
    for (qsizetype i = 0; i < titles.size(); ++i)
        if (named.count(named.at(i)) > 1)
            titles[i] =
                named.at(i) + QStringLiteral(" (") + QString::number(++numbers[named.at(i)]) + QStringLiteral(")");
    return titles;
}

// Returns null when there is nowhere to move to, so callers have to allow for a missing menu.
// Without a parent the caller owns the result.
QMenu *NoteWindowController::moveToWindowMenu(QWidget *parent) {
    const QList<NoteWindowController *> destinations = tabMoveDestinations();
    if (destinations.isEmpty()) return nullptr;
    auto *menu = new QMenu(tr("Move to Window"), parent);
    const QStringList titles = destinationTitles(destinations);
    for (qsizetype i = 0; i < destinations.size(); ++i) {
        QAction *item = menu->addAction(titles.at(i));
        // Carries the destination itself and not its index, as the set of windows can change while
        // the menu is open.
        item->setData(QVariant::fromValue(TabMoveDestination{destinations.at(i)}));
        connect(item, &QAction::triggered, this, [this, item] { moveTabToWindow(item); });
    }
    return menu;
}

void NoteWindowController::moveTabToWindow(const QAction *sender) {
    if (!sender || !sender->data().canConvert<TabMoveDestination>()) return;
    if (NoteWindowController *destination = sender->data().value<TabMoveDestination>().controller) moveTab(destination);
}

// Checked again at the moment of the move, because a menu may be out of date by then. own !=
// theirs rejects a tab of the same group, and the last comparison accepts a destination only while
// it is its group's selected tab.
bool NoteWindowController::canMoveTab(const NoteWindowController *destination) const {
    if (!destination) return false;
    Window *own = tabMoveEligibleWindow();
    Window *theirs = destination->tabMoveEligibleWindow();
    return own && theirs && own != theirs && theirs == destination->m_window.get();
}

bool NoteWindowController::moveTab(NoteWindowController *destination) {
    if (!canMoveTab(destination)) return false;
    // Taken before the insertion; afterwards groupControllers would list the new group and the
    // tabs left behind would not be refreshed.
    const QList<NoteWindowController *> oldGroup = groupControllers();
    // The moved tab takes on the destination's state first, so a pinned note does not pin the
    // group it joins.
    setPinnedState(destination->isPinned());
    insertTabbedWindow(m_window.get(), destination->m_window.get());
    for (NoteWindowController *controller : oldGroup)
        if (controller != this) controller->scheduleTabRefresh();
    destination->scheduleTabRefresh();
    refreshTabGroupState();
    m_window->tabGroup()->selectWindow(m_window.get());
    m_editor->focusEditor();
    return true;
}

void NoteWindowController::moveTabToNewWindow() {
    if (!m_window || m_hasClosedWindow) return;
    const QList<NoteWindowController *> oldGroup = groupControllers();
    // Unlike moveTab, nothing changes the pinned state here, so the note keeps the one it had. A
    // refused move leaves everything as it was.
    if (!m_window->tabGroup()->moveWindowToNewWindow(m_window.get())) return;
    for (NoteWindowController *controller : oldGroup)
        if (controller != this) controller->scheduleTabRefresh();
    refreshTabGroupState();
    m_editor->focusEditor();
}

// --- Menus

QMenu *NoteWindowController::tabContextMenu(QWidget *parent) {
    QMenu *menu = noteContextMenu(false, moveToWindowMenu());
    // The window flags are passed along because setParent with only a parent resets them, and the
    // menu would then become an ordinary child widget instead of a popup.
    if (parent) menu->setParent(parent, menu->windowFlags());
    // Beside the quick actions, the way back to a window of its own.
    menu->addSeparator();
    QAction *split = menu->addAction(tr("Move Tab to New Window"), this, &NoteWindowController::moveTabToNewWindow);
    // A lone tab already has a window of its own.
    split->setEnabled(m_window && m_window->tabGroup()->count() > 1);
    return menu;
}

void NoteWindowController::setUpContextMenus() {
    // A tab's menu is for its own note, whichever tab is selected; the title bar's adds "Open…",
    // the background's does not. Text views answer right clicks with the editor's menu first.
    const auto popUp = [](QMenu *menu, const QPoint &global) {
        // A new menu is built for each request and popup returns at once, so the menu has to
        // delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(global);
    };
    connect(m_window.get(), &Window::tabContextMenuRequested, this,
            [this, popUp](const QPoint &global) { popUp(tabContextMenu(), global); });
    connect(m_window.get(), &Window::titleBarContextMenuRequested, this,
            [this, popUp](const QPoint &global) { popUp(noteContextMenu(true), global); });
    connect(m_window.get(), &Window::backgroundContextMenuRequested, this,
            [this, popUp](const QPoint &global) { popUp(noteContextMenu(false), global); });
}

void NoteWindowController::setUpTabs() {
    // Reports this window changing groups, which the connections to the old group's signals need
    // not show.
    connect(m_window.get(), &Window::tabGroupChanged, this, &NoteWindowController::scheduleTabRefresh);
    setUpContextMenus();
}

// --- The tab's buttons

void NoteWindowController::updateTabAccessory(std::optional<bool> autoPasteActive) {
    if (!m_window) return;
    const QList<QuickActionIdentifier> visible = m_services.quickActions.enabledActions();
    // A caller that already knows the Auto Paste state passes it in; otherwise it is looked up.
    const bool active = autoPasteActive.value_or(isAutoPasteTarget());
    TabGroup *group = m_window->tabGroup();
    // Without a frame the width counts as 0, so no tab is roomy. With three tabs the frame must be
    // at least three times the budget wide.
    const int width = group->hasFrame() ? group->frame()->width() : 0;
    // Every tab gets the same share: buttons only when each tab could have the full budget.
    const bool roomy = width >= tabActionsWidthBudget * std::max<qsizetype>(group->count(), 1);
    const bool canCopy = visible.contains(QuickActionIdentifier::copy) && roomy;
    // The Auto Paste target keeps its button however narrow the tabs are: it shows the note is capturing.
    const bool canCapture = visible.contains(QuickActionIdentifier::autoPaste) && (roomy || active);
    if (m_hasClosedWindow || group->count() < 2) {
        m_window->setTabAccessoryView(nullptr);
        return;
    }
    // An existing accessory view is reused and only configured anew; a new one is made the first
    // time or after it was removed.
    auto *view = qobject_cast<NoteTabActionsView *>(m_window->tabAccessoryView());
    if (!view) view = new NoteTabActionsView(*this);
    view->configure(group->selectedWindow() == m_window.get(), canCopy, canCapture, active);
    m_window->setTabAccessoryView(view);
}
