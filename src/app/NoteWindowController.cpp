// NoteWindowController: the note's window, its title-bar actions, pinning, Auto Paste and context menus.
#include "app/NoteWindowController.h"

#include "app/FileChangedBar.h"
#include "app/NoteTitleBarMerge.h"
#include "document/LineCleanupKind.h"
#include "document/NoteDocument.h"
#include "document/NoteTextStorage.h"
#include "editor/NoteEditorViewController.h"
#include "editor/NoteTextView.h"
#include "editor/StatisticsViewMenu.h"
#include "platform/core/Appearance.h"
#include "platform/documents/DocumentController.h"
#include "autopaste/AutoPasteCoordinator.h"
#include "platform/core/SystemPasteboard.h"
#include "platform/windows/TitleBar.h"
#include "platform/windows/TabGroup.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowButton.h"
#include "platform/windows/WindowFrame.h"
#include "platform/windows/FrameGeometry.h"
#include "platform/windows/WindowOrder.h"
#include "preferences/QuickActionPreferences.h"
#include "titlebar/NoteTitlebarActionsViewController.h"
#include "preferences/QuickActionImages.h"
#include "preferences/QuickActionPresentation.h"
#include "titlebar/PinnedStatusIndicatorView.h"
#include "titlebar/TitlebarAccessoryRootView.h"
#include "preferences/AppearancePreferences.h"
#include "preferences/ApplicationPreferences.h"
#include "preferences/DocumentStatisticsPreferences.h"
#include "preferences/EditorFontPreferences.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

// Ties one note to its window: builds the editor and window, keeps title and edited mark in step
// with the document, and offers the quick actions in title bar, tabs and menus. Title-bar changes
// run through configureTitlebarActions(), called on construction, on showing, and when preferences
// or Auto Paste change. Buttons and context menu items run the same closures from actionCommand().
// Whether the note is pinned is not stored but read from the window's level. windowWillClose()
// resets pin, Auto Paste and counting, and showWindow() can bring the window back afterwards.
NoteWindowController::NoteWindowController(NoteDocument &document, AppServices &services,
                                           DocumentController &controller)
    : m_services(services), m_controller(&controller), m_document(&document),
      m_editor(std::make_unique<NoteEditorViewController>(document, services.appearance, services.editorFont,
                                                          services.documentStatistics)),
      m_window(std::make_unique<Window>()) {
    m_window->setDelegate(this);
    m_window->setContentView(makeContent());
    m_editor->setQuickActionMenuProvider(this);
    ApplicationPreferences &application = services.application;
    QScreen *screen = QApplication::activeWindow() ? QApplication::activeWindow()->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    // Gives the frame a usable size at once; its final size and place are set by
    // applyInitialGeometry() on the first showing.
    m_window->frame()->resize(initialWindowSize(application.defaultWindowWidth(), application.defaultWindowHeight(),
                                                screen ? screen->availableGeometry() : QRect()));
    // The stored size may be anything; the first showing cuts it to the screen.
    constexpr qlonglong largestContent = 1 << 20;
    // Clamped while still 64 bits wide: a stored 5000000000 becomes 1048576, where a plain cast to
    // int would lose the value. The lower limit of 1 covers zero and negative settings.
    m_initialContentSize = QSize(int(std::clamp<qlonglong>(application.defaultWindowWidth(), 1, largestContent)),
                                 int(std::clamp<qlonglong>(application.defaultWindowHeight(), 1, largestContent)));
    connect(&document, &Document::displayNameChanged, this, &NoteWindowController::updateTitle);
    connect(&document, &Document::fileUrlChanged, this, &NoteWindowController::updateTitle);
    connect(&document, &Document::editedChanged, m_window.get(), &Window::setDocumentEdited);
    // The signals report later changes only, so the present title and edited state are set once by
    // hand.
    updateTitle();
    m_window->setDocumentEdited(document.isDocumentEdited());
    installEditorResponder();

    m_titlebarActions = std::make_unique<NoteTitlebarActionsViewController>();
    m_window->frame()->installEventFilter(this);
    configureTitlebarActions();
    // Stores announce changes on the main queue; a controller gone by then hears nothing.
    QPointer<NoteWindowController> self(this);
    const auto reconfigure = [self](const Notification &) {
        if (self) self->configureTitlebarActions();
    };
    m_quickActionObserver = NotificationCenter::defaultCenter().observe(QuickActionPreferences::didChangeNotification(),
                                                                        &m_services.quickActions,
                                                                        NotificationDelivery::MainQueue, reconfigure);
    m_autoPasteObserver = NotificationCenter::defaultCenter().observe(AutoPasteCoordinator::didChangeNotification(),
                                                                      &m_services.autoPasteCoordinator,
                                                                      NotificationDelivery::MainQueue, reconfigure);
    setUpTabs();
    watchTitleBarDrags();
}

namespace {
// A window's delegate need not be a note controller; for another kind of delegate the cast gives
// null.
NoteWindowController *noteWindowControllerOf(const Window *window) {
    return window ? dynamic_cast<NoteWindowController *>(window->delegate()) : nullptr;
}

// One presenter shared by every controller, empty until setSettingsPresenter() is called. It is
// looked up when the options action runs, so a presenter set after the buttons were built still
// works.
std::function<void()> &settingsPresenter() {
    static std::function<void()> present;
    return present;
}
} // namespace

void NoteWindowController::setSettingsPresenter(std::function<void()> showSettings) {
    settingsPresenter() = std::move(showSettings);
}

// With copy, Auto Paste and pin enabled, a window of two tabs is left with pin alone. The list can
// become empty this way, and the pinned indicator then stands in for the buttons.
QList<QuickActionIdentifier> NoteWindowController::titlebarActionList() const {
    QList<QuickActionIdentifier> actions = m_services.quickActions.enabledActions();
    // In a window of several tabs, each tab carries its own copy and Auto Paste buttons.
    if (m_window && m_window->tabGroup() && m_window->tabGroup()->windows().size() > 1) {
        actions.removeAll(QuickActionIdentifier::copy);
        actions.removeAll(QuickActionIdentifier::autoPaste);
    }
    return actions;
}

// Holds the title bar to one accessory: the action buttons when there are actions, otherwise the
// pinned indicator if the note is pinned. The two attached flags record what the window has now,
// so repeated calls neither add an accessory twice nor remove an absent one.
void NoteWindowController::configureTitlebarActions() {
    if (!m_window || !m_titlebarActions) return;
    // Comes before the early return below, because the tabs need updating even when the title bar
    // has no buttons.
    updateTabAccessory();
    const QList<QuickActionIdentifier> actions = titlebarActionList();
    TitlebarAccessoryRootView *accessory = m_titlebarActions->view();
    if (actions.isEmpty()) {
        m_titlebarActions->tooltipPresenter().dismissTooltip();
        if (m_titlebarActionsAttached) m_window->removeTitlebarAccessory(accessory);
        m_titlebarActionsAttached = false;
        updatePinnedStatusAccessory();
        return;
    }
    // The indicator leaves before the buttons are added, so the two are not in the title bar
    // together.
    if (m_pinnedStatusAttached && m_pinnedStatus) m_window->removeTitlebarAccessory(m_pinnedStatus);
    m_pinnedStatusAttached = false;
    if (!m_titlebarActionsAttached) m_window->addTitlebarAccessory(accessory);
    m_titlebarActionsAttached = true;

    QHash<QuickActionIdentifier, NoteTitlebarActionsViewController::Command> commands;
    // Every quick action gets a command, shown or not, while shortcuts are collected for the
    // actions in the title bar only.
    for (QuickActionIdentifier action : allQuickActions()) commands.insert(action, actionCommand(action));
    QHash<QuickActionIdentifier, QuickActionShortcut> shortcuts;
    for (QuickActionIdentifier action : actions)
        if (const auto shortcut = m_services.quickActions.shortcut(action)) shortcuts.insert(action, *shortcut);

    m_titlebarActions->tooltipPresenter().dismissTooltip();
    m_titlebarActions->setOrderedActions(actions);
    m_titlebarActions->setActionTarget(this);
    m_titlebarActions->setActionCommands(commands);
    m_titlebarActions->setActionShortcuts(shortcuts);
    m_titlebarActions->setNewStandaloneDocumentCommand(actionCommand(QuickActionIdentifier::newDocument));
    // Order, commands and shortcuts are handed over before the rebuild; pin and Auto Paste state
    // are applied again after each one, and the layout comes last, when the set of buttons is
    // settled.
    m_titlebarActions->rebuildButtons();
    m_titlebarActions->applyPinnedState(isPinned());
    m_titlebarActions->setActionSelected(QuickActionIdentifier::autoPaste, isAutoPasteTarget());
    layoutTitlebarActions();
}

std::function<void()> NoteWindowController::actionCommand(QuickActionIdentifier action) {
    // Buttons and menu items keep these closures and may outlive the controller; the guarded
    // pointer turns a late call into nothing.
    QPointer<NoteWindowController> self(this);
    const auto command = [self](void (NoteWindowController::*method)()) -> std::function<void()> {
        return [self, method] {
            if (self) (self.data()->*method)();
        };
    };
    switch (action) {
    case QuickActionIdentifier::copy: return command(&NoteWindowController::copyEntireNote);
    case QuickActionIdentifier::autoPaste: return command(&NoteWindowController::toggleAutoPaste);
    case QuickActionIdentifier::pin: return command(&NoteWindowController::togglePinned);
    case QuickActionIdentifier::removeEmptyLines:
        return [self] {
            if (self) self->removeLines(LineCleanupKind::emptyLines);
        };
    case QuickActionIdentifier::removeDuplicateLines:
        return [self] {
            if (self) self->removeLines(LineCleanupKind::duplicateLines);
        };
    case QuickActionIdentifier::options:
        // Needs no controller, as the presenter belongs to the whole application; without one the
        // call does nothing.
        return [] {
            if (settingsPresenter()) settingsPresenter()();
        };
    case QuickActionIdentifier::newTab: return command(&NoteWindowController::newTab);
    case QuickActionIdentifier::newDocument: return command(&NoteWindowController::newStandaloneDocument);
    }
    return {};
}

void NoteWindowController::layoutTitlebarActions() {
    WindowFrame *frame = m_window->frame();
    const WindowButton *zoom = frame->titleBar()->zoomButton();
    // QRect::right() is the last pixel inside, so a button at x 60 and 20 wide gives 79 + 1 = 80,
    // the first free pixel. -1 stands for no visible zoom button. Both callers have already tested
    // the window and the actions.
    m_titlebarActions->updateLayout(frame->width(), zoom && zoom->isVisible() ? zoom->geometry().right() + 1 : -1);
}

void NoteWindowController::updatePinnedStatusAccessory() {
    if (!m_window) return;
    // Asks for the actions this window would show, not the enabled ones, so the indicator also
    // appears when the tabs have taken over the last buttons. The view is made on first need and
    // used again later.
    if (isPinned() && titlebarActionList().isEmpty()) {
        if (!m_pinnedStatus) m_pinnedStatus = new PinnedStatusIndicatorView;
        if (!m_pinnedStatusAttached) m_window->addTitlebarAccessory(m_pinnedStatus);
        m_pinnedStatusAttached = true;
        return;
    }
    if (m_pinnedStatusAttached && m_pinnedStatus) m_window->removeTitlebarAccessory(m_pinnedStatus);
    m_pinnedStatusAttached = false;
}

bool NoteWindowController::eventFilter(QObject *watched, QEvent *event) {
    // The tests for the window and the actions matter because the frame can send events while
    // either is absent.
    if (m_window && watched == m_window->frame() && event->type() == QEvent::Resize && m_titlebarActions) {
        layoutTitlebarActions();
        updateTabAccessory();
    }
    if (m_window && watched == m_window->frame() && event->type() == QEvent::WindowDeactivate && m_titlebarActions)
        m_titlebarActions->tooltipPresenter().dismissTooltip();
    // This is how a drag learns that the window has really moved; without it the merge would stay
    // in its waiting state.
    if (m_window && watched == m_window->frame() && event->type() == QEvent::Move && m_titleBarMerge)
        m_titleBarMerge->windowDidMove();
    // The base class lets the event through, so the frame still handles its own resizing and
    // moving.
    return QObject::eventFilter(watched, event);
}

QWidget *NoteWindowController::makeContent() {
    // The content under the bar that appears when another program changes the note's file.
    auto *container = new QWidget;
    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new FileChangedBar(m_document, container));
    // The stretch of 1 gives spare height to the editor, leaving the bar no more than it asks for.
    layout->addWidget(m_editor->view(), 1);
    return container;
}

void NoteWindowController::updateTitle() {
    if (!m_document) return;
    m_window->setTitle(m_document->displayName());
    const QUrl url = m_document->fileUrl();
    // A note without a local file clears the path, so none is left over from an earlier one.
    m_window->setRepresentedFilename(url.isLocalFile() ? url.toLocalFile() : QString());
}

QSize NoteWindowController::initialWindowSize(qlonglong width, qlonglong height, const QRect &available) {
    // The stored size has no upper bound (and may not even fit in an int): a window never starts
    // larger than the area its screen offers, or than a sane size when there is no screen.
    constexpr qlonglong withoutScreen = 4096;
    // An empty rectangle means no screen was found. Since a limit is used only when above 0, the
    // clamp's lower bound of 1 cannot exceed it: on a screen 1920 wide, 5000000000 becomes 1920
    // and 0 becomes 1.
    const qlonglong maxWidth = available.width() > 0 ? available.width() : withoutScreen;
    const qlonglong maxHeight = available.height() > 0 ? available.height() : withoutScreen;
    return QSize(static_cast<int>(std::clamp<qlonglong>(width, 1, maxWidth)),
                 static_cast<int>(std::clamp<qlonglong>(height, 1, maxHeight)));
}

NoteWindowController::~NoteWindowController() {
    // A drag still running ends quietly, before the window it watches goes.
    delete m_titleBarMerge.data();
    // The editor's view lives in the window; let the window go first.
    m_window.reset();
}

QWidget *NoteWindowController::window() const {
    // A frame shows the note of its selected tab only; the other tabs' notes are not on screen.
    if (!m_window) return nullptr;
    const TabGroup *group = m_window->tabGroup();
    // The group count is tested first, so a lone window gives its frame without being compared
    // with the selection. A null result means that the note is in a tab behind another.
    return group->count() < 2 || group->selectedWindow() == m_window.get() ? m_window->frame() : nullptr;
}

void NoteWindowController::showWindow() {
    if (!m_window) return;
    // Must be worked out before applyInitialGeometry(), which sets the flag it reads.
    const bool firstShowing = !m_window->isVisible() && !m_hasAppliedInitialGeometry;
    applyInitialGeometry();
    configureTitlebarActions();
    m_window->makeKeyAndOrderFront();
    if (firstShowing) {
        m_editor->focusEditor();
    } else if (QWidget *focus = m_window->frame()->focusWidget(); !focus || focus == m_window->frame()) {
        // Showing again keeps a focused find field; only a window without focus gets the text.
        if (NoteTextView *text = m_editor->textView()) text->setFocus();
    }
    // A window shown again after closing counts again.
    if (m_editor->isStatisticsWindowClosed()) {
        // The flag is cleared before applyViewOptions() runs, the reverse of what
        // windowWillClose() does when it stops the counting.
        m_editor->setStatisticsWindowClosed(false);
        m_editor->applyViewOptions();
    }
    m_editor->statistics().requestStatistics();
    refreshTabGroupState();
}

// Looks for a note window to place the new one against: the key window if it fits, else the first
// fit in window order. This window, hidden windows and those without a note controller are passed
// over; null means there is nothing to line up with.
Window *NoteWindowController::cascadeReferenceWindow() const {
    const auto usable = [this](Window *window) {
        return window && window != m_window.get() && window->isVisible() && noteWindowControllerOf(window);
    };
    if (Window *key = WindowOrder::shared().keyWindow(); usable(key)) return key;
    for (Window *window : WindowOrder::shared().orderedWindows())
        if (usable(window)) return window;
    return nullptr;
}

void NoteWindowController::applyInitialGeometry() {
    // Runs once in the controller's life, so a window closed and shown again keeps the place and
    // size it was given since.
    if (m_hasAppliedInitialGeometry || !m_window) return;
    WindowFrame *frame = m_window->frame();
    // The stored size describes the content, so it is turned into a frame size before it is fitted
    // to the screen.
    const QSize frameSize = frame->frameSizeForContentSize(m_initialContentSize);
    // The screen the user is working on: the key window's, else the primary one.
    const Window *key = WindowOrder::shared().keyWindow();
    QScreen *screen = key && key->tabGroup() && key->tabGroup()->hasFrame() ? key->frame()->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) screen = frame->screen();
    // The work area the window manager leaves free of panels and docks.
    const QRect available = screen ? screen->availableGeometry() : QRect();
    std::optional<QRect> reference;
    // Without a reference window the optional stays empty, which tells initialFrame() that there
    // is no other note to place this one by.
    if (const Window *window = cascadeReferenceWindow()) reference = window->frame()->geometry();
    frame->setGeometry(FrameGeometry::initialFrame(frameSize, available, reference, frame->pos()));
    m_hasAppliedInitialGeometry = true;
}

void NoteWindowController::togglePinned() {
    // The whole group floats or none of it.
    const bool pinned = !isPinned();
    for (NoteWindowController *controller : groupControllers()) controller->setPinnedState(pinned);
}

void NoteWindowController::setPinned(bool pinned) { setPinnedState(pinned); }

void NoteWindowController::setPinnedState(bool pinned) {
    // Stopping when nothing changes keeps a group toggle from posting notices for windows already
    // in the wanted state. The window is tested first because isPinned() uses it.
    if (!m_window || isPinned() == pinned) return;
    // The level has to change before updatePinnedStatusAccessory(), which reads the new state back
    // from it.
    m_window->setLevel(pinned ? WindowLevel::floating : WindowLevel::normal);
    if (m_titlebarActions) m_titlebarActions->applyPinnedState(pinned);
    updatePinnedStatusAccessory();
    if (m_document)
        NotificationCenter::defaultCenter().post(NoteDocument::presentationDidChangeNotification(), m_document.data());
}

bool NoteWindowController::isAutoPasteTarget() const { return m_services.autoPasteCoordinator.isTarget(this); }

void NoteWindowController::toggleAutoPaste() {
    AutoPasteCoordinator &coordinator = m_services.autoPasteCoordinator;
    if (coordinator.isTarget(this))
        coordinator.deactivate(this);
    else
        coordinator.activate(*this);
    // The button's selected state is read from the coordinator, so the refresh has to follow the
    // change.
    configureTitlebarActions();
}

void NoteWindowController::setAutoPasteActive(bool active) {
    // Takes the state from the argument and does not ask the coordinator, for the buttons and for
    // the tab alike.
    if (m_titlebarActions) m_titlebarActions->setActionSelected(QuickActionIdentifier::autoPaste, active);
    updateTabAccessory(active);
}

void NoteWindowController::appendAutoPasteText(const QString &text, const QString &separator) {
    if (m_document) m_editor->appendCapturedText(text, separator);
}

// For a note in a background tab window() is null, and the alert then has no parent. open()
// returns at once, so the box is made on the heap and deletes itself when closed.
void NoteWindowController::showClipboardAccessAlert() {
    auto *alert = new QMessageBox(QMessageBox::Warning, tr("Auto Paste Needs Clipboard Access"),
                                  tr("Auto Paste Needs Clipboard Access"), QMessageBox::Ok, window());
    alert->setInformativeText(tr("Allow Quillet to read the clipboard, then enable Auto Paste again."));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
}

void NoteWindowController::newStandaloneDocument() {
    if (m_controller) m_controller->newDocument();
}

// The window's level is the sole record of being pinned, so there is no second flag to keep in
// step. Needs a window.
bool NoteWindowController::isPinned() const { return m_window->level() == WindowLevel::floating; }

// A window whose document has gone has nothing left to ask about and may close.
bool NoteWindowController::windowShouldClose(Window &) { return !m_document || m_document->canClose(); }

void NoteWindowController::windowWillClose(Window &) {
    // Ends a running drag first, before the state it depends on is taken apart.
    endTitleBarMerge();
    // Counting stops with the window; showing it again starts it.
    m_editor->setStatisticsWindowClosed(true);
    m_editor->applyViewOptions();
    prepareTabForClose();
    if (m_titlebarActions) m_titlebarActions->tooltipPresenter().dismissTooltip();
    m_services.autoPasteCoordinator.deactivate(this);
    // Back to the normal level, so a window shown again does not float by surprise; no one is
    // told, the note is going away.
    m_window->setLevel(WindowLevel::normal);
    if (m_titlebarActions) m_titlebarActions->applyPinnedState(false);
    updatePinnedStatusAccessory();
    // Comes last, after everything here that still works with the open note.
    if (m_document) m_document->close();
}

void NoteWindowController::copyEntireNote() {
    if (!m_document) {
        m_editor->showCopyConfirmation(false);
        return;
    }
    NotePasteboardWriting &pasteboard = SystemPasteboard::general();
    // The clipboard loses its former content even if the write then fails; the confirmation shows
    // the result of writeString(), so a failure is not reported as a copy.
    pasteboard.clearContents();
    m_editor->showCopyConfirmation(pasteboard.writeString(m_document->textStorage()->string()));
}

void NoteWindowController::removeLines(LineCleanupKind kind) {
    const bool empty = kind == LineCleanupKind::emptyLines;
    const QString removedMessage = empty ? tr("Empty lines were removed") : tr("Duplicate lines were removed");
    const QString nothingMessage = empty ? tr("No empty lines to remove") : tr("No duplicate lines to remove");
    if (!m_document) return;
    // Selection and scroll position are taken before the lines go, because afterwards the old
    // positions no longer fit the text. restoreSelectionAfterRemoval() gets the removed ranges to
    // translate them.
    const QList<TextRange> selection = m_editor->currentSelectedRanges();
    const QPointF origin = m_editor->currentScrollOrigin();
    // The document is given a callback that breaks undo coalescing in the editor, so the removal
    // need not merge with the typing before it.
    const QList<TextRange> removed =
        m_document->removeLines(kind, selection, [this] { m_editor->breakUndoCoalescing(); });
    if (!removed.isEmpty()) m_editor->restoreSelectionAfterRemoval(selection, removed, origin);
    const QString message = removed.isEmpty() ? nothingMessage : removedMessage;
    // The same green check either way, in the shade of the appearance the note is shown in.
    const QWidget *text = m_editor->textView();
    // With no text view to take a palette from, the light shade is used.
    const Appearance appearance = text ? AppearancePalette::appearanceOf(text->palette()) : Appearance::light;
    m_editor->showConfirmation(message, QStringLiteral("checkmark.circle.fill"),
                               SemanticColors::forAppearance(appearance).systemGreen, message);
}

// --- Context menus and menu validation

namespace {
// tagMenuItem() writes this property and validateMenuItem() reads it, so an item carries its
// action with it and no table is needed.
const char *const quickActionProperty = "quilletQuickAction";
} // namespace

void NoteWindowController::tagMenuItem(QAction *item, QuickActionIdentifier action) {
    item->setProperty(quickActionProperty, rawValue(action));
}

// Makes one item for either kind of menu. Decorated items show their Auto Paste or pin state
// through applyMenuTitle() and not through a check mark; plain ones carry just the title. A null
// parent leaves the item for the caller to own.
QAction *NoteWindowController::quickActionMenuItem(QuickActionIdentifier action, bool decorated, QObject *parent) {
    auto *item = new QAction(QuickActionPresentation::shortTitle(action), parent);
    tagMenuItem(item, action);
    markAsContextQuickAction(item);
    connect(item, &QAction::triggered, this, actionCommand(action));
    if (decorated) {
        const bool selected = action == QuickActionIdentifier::autoPaste ? isAutoPasteTarget()
                              : action == QuickActionIdentifier::pin     ? isPinned()
                                                                         : false;
        const QWidget *frame = m_window ? m_window->frame() : nullptr;
        const QPalette palette = frame ? frame->palette() : QApplication::palette();
        const MenuAppearance appearance =
            AppearancePalette::appearanceOf(palette) == Appearance::dark ? MenuAppearance::dark : MenuAppearance::light;
        QuickActionImages::applyMenuTitle(item, action, selected, appearance);
        // Set again after applyMenuTitle(), so the short title stands whatever text that call
        // left.
        item->setText(QuickActionPresentation::shortTitle(action));
    }
    if (action == QuickActionIdentifier::removeEmptyLines || action == QuickActionIdentifier::removeDuplicateLines)
        item->setToolTip(QuickActionPresentation::helpTitle(action));
    // Without a presenter the action would do nothing, so it is greyed out.
    if (action == QuickActionIdentifier::options) item->setEnabled(bool(settingsPresenter()));
    if (action == QuickActionIdentifier::newTab) item->setEnabled(!m_hasClosedWindow && !m_window->attachedSheet());
    return item;
}

// The items come back without a parent, and whoever puts them in a menu has to take them over, as
// noteContextMenu() does. The statistics submenu follows them after a separator, even when the
// list of actions is empty.
QList<QAction *> NoteWindowController::quickActionMenuItems(const QList<QuickActionIdentifier> &actions) {
    if (m_titlebarActions) m_titlebarActions->tooltipPresenter().dismissTooltip();
    QList<QAction *> items;
    for (QuickActionIdentifier action : actions) items.append(quickActionMenuItem(action, true));
    auto *separator = new QAction;
    separator->setSeparator(true);
    items.append(separator);
    QMenu *view = StatisticsViewMenu::make(m_services.documentStatistics);
    auto *viewItem = new QAction(view->title());
    viewItem->setMenu(view);
    // The submenu has no parent: it goes with the item, which goes with the menu it is put in.
    connect(viewItem, &QObject::destroyed, view, &QObject::deleteLater);
    markAsContextQuickAction(viewItem);
    items.append(viewItem);
    return items;
}

QList<QuickActionIdentifier> NoteWindowController::contextMenuOrder(const QList<QuickActionIdentifier> &ordered) {
    QList<QuickActionIdentifier> order = ordered;
    order.removeAll(QuickActionIdentifier::newTab);
    order.removeAll(QuickActionIdentifier::newDocument);
    const qsizetype options = order.indexOf(QuickActionIdentifier::options);
    // Found after the two removals, so the index fits the shortened list. If there is no options
    // action, the pair goes to the end.
    const qsizetype at = options < 0 ? order.size() : options;
    // Both go in at the same index, so the one inserted second ends up in front: copy, options,
    // pin becomes copy, new tab, new document, options, pin.
    order.insert(at, QuickActionIdentifier::newDocument);
    order.insert(at, QuickActionIdentifier::newTab);
    return order;
}

QList<QAction *> NoteWindowController::quickActionContextMenuItems() {
    return quickActionMenuItems(contextMenuOrder(m_services.quickActions.orderedActions()));
}

QMenu *NoteWindowController::noteContextMenu(bool includeOpen, QMenu *moveToWindow) {
    auto *menu = new QMenu;
    // The menu goes away by itself once it has been shown and closed, taking its child items
    // along.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<NoteWindowController> self(this);
    if (includeOpen)
        menu->addAction(tr("Open\u2026"), this, [self] {
            if (self && self->m_controller) self->m_controller->openDocumentWithPanel();
        });
    QAction *openInTab = menu->addAction(tr("Open in New Tab\u2026"), this, &NoteWindowController::openFileInNewTab);
    // The rule of the new-tab item, plus one more: no second opening while files are still being
    // opened in tabs.
    openInTab->setEnabled(!m_hasClosedWindow && !m_window->attachedSheet() && !m_isOpeningFilesInTabs);
    menu->addAction(quickActionMenuItem(QuickActionIdentifier::newTab, false, menu));
    menu->addAction(quickActionMenuItem(QuickActionIdentifier::newDocument, false, menu));
    if (moveToWindow) {
        // The flags are passed along because a plain setParent() would clear the window type, and
        // the submenu would become an ordinary child widget instead of a popup.
        moveToWindow->setParent(menu, moveToWindow->windowFlags());
        menu->addMenu(moveToWindow);
    }
    menu->addSeparator();
    QList<QuickActionIdentifier> actions = contextMenuOrder(m_services.quickActions.orderedActions());
    // These two already stand near the top of the menu; contextMenuOrder() puts them in, so they
    // are taken out again here.
    actions.removeAll(QuickActionIdentifier::newTab);
    actions.removeAll(QuickActionIdentifier::newDocument);
    for (QAction *item : quickActionMenuItems(actions)) {
        // Adding an action to a menu does not hand over ownership; with the menu as parent the
        // item is deleted along with it.
        if (!item->parent()) item->setParent(menu);
        menu->addAction(item);
    }
    return menu;
}

// Returns true on every path: its work is to refresh the item, not to refuse it. Whether there is
// a document to act on is tested by validateCommand().
bool NoteWindowController::validateMenuItem(QAction *item) const {
    if (!item) return true;
    auto action = enumFromRawValue<QuickActionIdentifier>(item->property(quickActionProperty).toString());
    // Main menu items name their command instead.
    if (!action) action = quickActionForCommand(item->property("quilletCommand").toString());
    if (!action) return true;
    // Context items show their state in their decorated title, so check marks are set on main menu
    // items only.
    const bool context = isContextQuickAction(item);
    switch (*action) {
    case QuickActionIdentifier::removeEmptyLines:
    case QuickActionIdentifier::removeDuplicateLines: item->setEnabled(true); break;
    case QuickActionIdentifier::pin:
        if (!context) item->setChecked(isPinned());
        break;
    case QuickActionIdentifier::autoPaste:
        if (!context) item->setChecked(isAutoPasteTarget());
        break;
    default: break;
    }
    return true;
}
