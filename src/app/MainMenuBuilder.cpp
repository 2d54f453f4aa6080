// MainMenuBuilder: the menus, their keys and the quick-action shortcuts on them.
#include "app/MainMenuBuilder.h"

#include "editor/StatisticsViewMenu.h"
#include "platform/windows/MainMenu.h"
#include "platform/windows/ResponderChain.h"
#include "preferences/QuickActionPreferences.h"
#include "preferences/QuickActionPresentation.h"
#include "settings/AppLink.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <set>

namespace {
// Builds the menu bar once, then keeps its items enabled or disabled and its quick-action keys up
// to date. addItem stamps each action with a command name and a target, and those two properties
// decide later whether the builder or the responder chain validates and performs it. The menus
// must be stored in m_menus before keys are assigned or validated, since both walk that list. Keys
// are assigned again whenever the quick-action preferences change, and an application-wide event
// filter validates items just before a key is matched.
constexpr auto command = Qt::CTRL;
constexpr auto shift = Qt::SHIFT;
constexpr auto option = Qt::ALT;
} // namespace

MainMenuBuilder::MainMenuBuilder(Dependencies dependencies)
    : m_documentStatisticsPreferences(dependencies.documentStatisticsPreferences),
      m_documentController(dependencies.documentController), m_tabFileOpener(dependencies.tabFileOpener),
      m_keyWindow(std::move(dependencies.keyWindow)), m_showSettings(std::move(dependencies.showSettings)),
      m_quickActionPreferences(dependencies.quickActionPreferences), m_urlOpener(dependencies.urlOpener),
      m_linkFailurePresenter(dependencies.linkFailurePresenter) {
    // Delivery goes through the main queue and may come after the builder is destroyed, hence the
    // weak pointer.
    QPointer<MainMenuBuilder> self(this);
    m_quickActionObserver = NotificationCenter::defaultCenter().observe(
        QuickActionPreferences::didChangeNotification(), &m_quickActionPreferences, NotificationDelivery::MainQueue,
        [self](const Notification &) {
            if (self) self->applyQuickActionShortcuts();
        });
}

MainMenuBuilder::~MainMenuBuilder() {
    // The application object may already be gone at exit, and then there is no filter to remove.
    if (qApp) qApp->removeEventFilter(this);
    const QList<QMenu *> shown = MainMenu::shared().menus();
    // The first menu shows whether the bar still holds this builder's menus; another builder may
    // have put up its own since. The bar has to be emptied before the deletion below, or it would
    // be left with dangling pointers.
    if (!m_menus.isEmpty() && shown.contains(m_menus.first())) MainMenu::shared().setMenus({});
    // newMenu gives the menus no parent, so the builder must delete them; their actions and
    // submenus go with them as children.
    qDeleteAll(m_menus);
}

// Actions without this property, such as separators, are not commands: commandItems passes over
// them and validateMenuItem leaves their state alone.
const char *MainMenuBuilder::commandProperty() { return "quilletCommand"; }

void MainMenuBuilder::buildMainMenu() {
    if (!m_menus.isEmpty()) return; // built once
    // Made before the rest because buildApplicationMenu fills an existing menu instead of
    // returning a new one.
    m_applicationMenu = newMenu(QStringLiteral("Quillet"));
    buildApplicationMenu();
    m_menus = {m_applicationMenu,
               buildFileMenu(),
               buildEditMenu(),
               buildFindMenu(),
               StatisticsViewMenu::make(m_documentStatisticsPreferences),
               buildWindowMenu(),
               buildHelpMenu()};
    // Covers the top-level menus only; Open Recent is a submenu and gets its own connection in
    // buildFileMenu.
    for (QMenu *menu : std::as_const(m_menus))
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuNeedsUpdate(menu); });
    MainMenu::shared().setMenus(m_menus);
    // Validation runs before a key press reaches the shortcut map: the focus widget is offered the
    // key first (ShortcutOverride), and every event passes the application's filters.
    qApp->installEventFilter(this);
    // Needs m_menus complete, because it collects the keys already in use from every menu before
    // it hands out the configurable ones.
    applyQuickActionShortcuts();
}

QMenu *MainMenuBuilder::newMenu(const QString &title) { return new QMenu(title); }

QList<QMenu *> MainMenuBuilder::menus() const { return m_menus; }

QAction *MainMenuBuilder::addItem(QMenu *menu, const QString &title, const QString &command, const QKeySequence &key,
                                  Target target) {
    auto *item = new QAction(title, menu);
    item->setProperty(commandProperty(), command);
    // Stored on the action, so that trigger and validateMenuItem take the same route for it: true
    // for the builder's own commands, false for the responder chain.
    item->setProperty("quilletTargetsBuilder", target == Target::builder);
    item->setShortcut(key);
    // One action per item for every frame: the key works in whichever frame is active.
    item->setShortcutContext(Qt::ApplicationShortcut);
    // Clicks and shortcuts both arrive as triggered, so there is one path for either.
    connect(item, &QAction::triggered, this, [this, item] { trigger(item); });
    menu->addAction(item);
    return item;
}

void MainMenuBuilder::buildApplicationMenu() {
    QMenu *menu = m_applicationMenu;
    // Clearing deletes the actions this menu owns, so filling it again does not double the items.
    menu->clear();
    addItem(menu, tr("About Quillet"), QStringLiteral("orderFrontStandardAboutPanel:"), {}, Target::firstResponder);
    // The key given here is provisional: applyQuickActionShortcuts replaces it with the stored one
    // for options, or with none.
    m_settingsItem = addItem(menu, tr("Settings\u2026"), QStringLiteral("showSettings:"), QKeySequence(command | Qt::Key_Comma),
                             Target::builder);
    // With an explicit role Qt need not guess the item's place in a native application menu from
    // its translated title.
    m_settingsItem->setMenuRole(QAction::PreferencesRole);
    // No Services menu and no Hide Others: this desktop has neither service.
    menu->addSeparator();
    addItem(menu, tr("Hide Quillet"), QStringLiteral("hide:"), QKeySequence(command | Qt::Key_H),
            Target::firstResponder);
    addItem(menu, tr("Show All"), QStringLiteral("unhideAllApplications:"), {}, Target::firstResponder);
    menu->addSeparator();
    QAction *quit =
        addItem(menu, tr("Quit Quillet"), QStringLiteral("terminate:"), QKeySequence(command | Qt::Key_Q),
                Target::firstResponder);
    quit->setMenuRole(QAction::QuitRole);
}

QMenu *MainMenuBuilder::buildFileMenu() {
    QMenu *menu = newMenu(tr("File"));
    addItem(menu, tr("New Document"), QStringLiteral("newDocument:"), QKeySequence(command | Qt::Key_N),
            Target::builder);
    addItem(menu, tr("Open\u2026"), QStringLiteral("openDocument:"), QKeySequence(command | Qt::Key_O),
            Target::builder);
    addItem(menu, tr("Open in New Tab\u2026"), QStringLiteral("openFileInNewTab:"), {}, Target::builder);
    // A child of the File menu, so it is deleted along with it and needs no entry in m_menus.
    m_openRecentMenu = new QMenu(tr("Open Recent"), menu);
    menu->addMenu(m_openRecentMenu);
    connect(m_openRecentMenu, &QMenu::aboutToShow, this, [this] { menuNeedsUpdate(m_openRecentMenu); });
    menu->addSeparator();
    addItem(menu, tr("Save"), QStringLiteral("saveDocument:"), QKeySequence(command | Qt::Key_S),
            Target::firstResponder);
    addItem(menu, tr("Save As\u2026"), QStringLiteral("saveDocumentAs:"), QKeySequence(command | shift | Qt::Key_S),
            Target::firstResponder);
    addItem(menu, tr("Revert to Saved"), QStringLiteral("revertDocumentToSaved:"), {}, Target::firstResponder);
    menu->addSeparator();
    addItem(menu, tr("Close"), QStringLiteral("performClose:"), QKeySequence(command | Qt::Key_W),
            Target::firstResponder);
    return menu;
}

QMenu *MainMenuBuilder::buildEditMenu() {
    QMenu *menu = newMenu(tr("Edit"));
    // Like the Settings key, this one holds only until applyQuickActionShortcuts reads the
    // preference for newTab.
    m_newTabItem =
        addItem(menu, tr("New Tab"), QStringLiteral("createNoteTab:"), QKeySequence(command | Qt::Key_T), Target::builder);
    // Has no key because the File menu's item of the same name holds Ctrl+N. Two enabled actions
    // sharing an application-wide key are ambiguous to Qt, and neither would fire.
    addItem(menu, tr("New Document"), QStringLiteral("newDocument:"), {}, Target::builder);
    menu->addSeparator();
    addItem(menu, tr("Undo"), QStringLiteral("undo:"), QKeySequence(command | Qt::Key_Z), Target::firstResponder);
    addItem(menu, tr("Redo"), QStringLiteral("redo:"), QKeySequence(command | shift | Qt::Key_Z),
            Target::firstResponder);
    menu->addSeparator();
    addItem(menu, tr("Cut"), QStringLiteral("cut:"), QKeySequence(command | Qt::Key_X), Target::firstResponder);
    addItem(menu, tr("Copy"), QStringLiteral("copy:"), QKeySequence(command | Qt::Key_C), Target::firstResponder);
    m_copyEntireNoteItem = addItem(menu, tr("Copy Note"), QStringLiteral("copyEntireNote:"), {}, Target::firstResponder);
    m_removeEmptyLinesItem = addItem(menu, tr("Remove Empty Lines"), QStringLiteral("removeEmptyLines:"), {},
                                     Target::firstResponder);
    m_removeEmptyLinesItem->setToolTip(tr("Remove Empty Lines. Undo restores all removed lines."));
    m_removeDuplicateLinesItem = addItem(menu, tr("Remove Duplicate Lines"), QStringLiteral("removeDuplicateLines:"),
                                         {}, Target::firstResponder);
    m_removeDuplicateLinesItem->setToolTip(tr("Remove Duplicate Lines. Undo restores all removed lines."));
    // QMenu hides action tooltips by default, and the two line-removing items rely on theirs to
    // say that undo brings the lines back.
    menu->setToolTipsVisible(true);
    addItem(menu, tr("Paste"), QStringLiteral("paste:"), QKeySequence(command | Qt::Key_V), Target::firstResponder);
    addItem(menu, tr("Select All"), QStringLiteral("selectAll:"), QKeySequence(command | Qt::Key_A),
            Target::firstResponder);
    return menu;
}

QMenu *MainMenuBuilder::buildFindMenu() {
    QMenu *menu = newMenu(tr("Find"));
    const QString find = QStringLiteral("performFindPanelAction:");
    // The tags are the find-panel actions: show, next, previous, set the find string.
    addItem(menu, tr("Find\u2026"), find, QKeySequence(command | Qt::Key_F), Target::firstResponder)->setData(1);
    addItem(menu, tr("Find Next"), find, QKeySequence(command | Qt::Key_G), Target::firstResponder)->setData(2);
    addItem(menu, tr("Find Previous"), find, QKeySequence(command | shift | Qt::Key_G), Target::firstResponder)
        ->setData(3);
    menu->addSeparator();
    addItem(menu, tr("Use Selection for Find"), find, QKeySequence(command | Qt::Key_E), Target::firstResponder)
        ->setData(7);
    return menu;
}

QMenu *MainMenuBuilder::buildWindowMenu() {
    QMenu *menu = newMenu(tr("Window"));
    m_windowMenu = menu;
    m_pinItem = addItem(menu, tr("Pin Window on Top"), QStringLiteral("togglePinned:"), {}, Target::firstResponder);
    m_pinItem->setCheckable(true);
    m_autoPasteItem = addItem(menu, tr("Auto Paste"), QStringLiteral("toggleAutoPaste:"), {}, Target::firstResponder);
    m_autoPasteItem->setCheckable(true);
    menu->addSeparator();
    addItem(menu, tr("Minimize"), QStringLiteral("performMiniaturize:"), QKeySequence(command | Qt::Key_M),
            Target::firstResponder);
    addItem(menu, tr("Zoom"), QStringLiteral("performZoom:"), {}, Target::firstResponder);
    menu->addSeparator();
    // Added without a command name, so validation never changes its disabled state.
    m_moveToWindowItem = menu->addAction(tr("Move to Window"));
    m_moveToWindowItem->setEnabled(false);
    addItem(menu, tr("Move Tab to New Window"), QStringLiteral("moveTabToNewWindow:"), {}, Target::firstResponder);
    menu->addSeparator();
    addItem(menu, tr("Bring All to Front"), QStringLiteral("arrangeInFront:"), QKeySequence(command | option | Qt::Key_0),
            Target::firstResponder);
    m_windowsListSeparator = menu->addSeparator();
    // Nothing follows the separator yet, so it would show as a stray line at the end of the menu.
    m_windowsListSeparator->setVisible(false);
    return menu;
}

QMenu *MainMenuBuilder::buildHelpMenu() {
    QMenu *menu = newMenu(tr("Help"));
    // The links share one command; the raw value stored in the action's data tells which one was
    // chosen.
    for (AppLink link : {AppLink::privacyPolicy, AppLink::feedback, AppLink::website})
        addItem(menu, AppLinks::title(link), QStringLiteral("openAppLink:"), {}, Target::builder)
            ->setData(AppLinks::rawValue(link));
    return menu;
}

void MainMenuBuilder::applyQuickActionShortcuts() {
    const std::pair<QuickActionIdentifier, QPointer<QAction>> items[] = {
        {QuickActionIdentifier::newTab, m_newTabItem},
        {QuickActionIdentifier::copy, m_copyEntireNoteItem},
        {QuickActionIdentifier::removeDuplicateLines, m_removeDuplicateLinesItem},
        {QuickActionIdentifier::removeEmptyLines, m_removeEmptyLinesItem},
        {QuickActionIdentifier::autoPaste, m_autoPasteItem},
        {QuickActionIdentifier::pin, m_pinItem},
        {QuickActionIdentifier::options, m_settingsItem},
    };
    // The keys of every other item are fixed and come first; a hand-edited preference that names
    // one of them (or a key an earlier action in this table took) leaves its item without a key.
    std::set<QAction *> quickActionItems;
    // The configurable items are set apart so that keys they hold from an earlier run do not count
    // as taken. Otherwise an item would be refused the very key it already has.
    for (const auto &[action, item] : items) quickActionItems.insert(item.data());
    QList<QKeySequence> taken;
    for (QAction *item : commandItems())
        if (!quickActionItems.count(item) && !item->shortcut().isEmpty()) taken.append(item->shortcut());
    for (const auto &[action, item] : items) {
        if (!item) continue;
        const std::optional<QuickActionShortcut> shortcut = m_quickActionPreferences.shortcut(action);
        const QKeySequence key = shortcut ? shortcut->keySequence() : QKeySequence();
        // If a preference gives pin Ctrl+S, Save already holds it and pin ends up without a key.
        // If copy and pin both ask for the same free key, copy stands earlier in the table and
        // gets it.
        if (key.isEmpty() || taken.contains(key)) {
            // The old key must be cleared, not just left alone, or a shortcut removed in the
            // preferences would go on working.
            item->setShortcut(QKeySequence());
            continue;
        }
        item->setShortcut(key);
        taken.append(key);
    }
}

QList<QAction *> MainMenuBuilder::commandItems() const {
    QList<QAction *> items;
    // Walks breadth first: the top-level menus in bar order, then the submenus found in them. Open
    // Recent is left out, so its entries are neither validated by key nor counted when keys are
    // handed out.
    QList<QMenu *> pending = m_menus;
    while (!pending.isEmpty()) {
        QMenu *menu = pending.takeFirst();
        for (QAction *item : menu->actions()) {
            if (item->property(commandProperty()).isValid()) items.append(item);
            if (item->menu() && item->menu() != m_openRecentMenu) pending.append(item->menu());
        }
    }
    return items;
}

QAction *MainMenuBuilder::item(const QString &command) const {
    // The first match wins where a name is used twice: "newDocument:" gives the File menu's item,
    // and "performFindPanelAction:" gives Find.
    for (QAction *item : commandItems())
        if (item->property(commandProperty()).toString() == command) return item;
    return nullptr;
}

bool MainMenuBuilder::validateMenuItem(QAction *item) {
    const QString command = item->property(commandProperty()).toString();
    if (command.isEmpty()) return item->isEnabled();
    const bool enabled = item->property("quilletTargetsBuilder").toBool() ? validateCommand(command, item)
                                                                          : ResponderChain::validate(command, item);
    // This does more than grey the item out: Qt ignores the shortcut of a disabled action, so the
    // state must be right before a key is matched.
    item->setEnabled(enabled);
    return enabled;
}

void MainMenuBuilder::validateKeyedItems() {
    for (QAction *item : commandItems())
        if (!item->shortcut().isEmpty()) validateMenuItem(item);
}

void MainMenuBuilder::trigger(QAction *item) {
    const QString command = item->property(commandProperty()).toString();
    if (item->property("quilletTargetsBuilder").toBool()) {
        // Checked again at this point because the enabled state may date from an earlier
        // validation, and the situation can have changed since.
        if (validateCommand(command, item)) performCommand(command, item);
        return;
    }
    ResponderChain::perform(command, item);
}

bool MainMenuBuilder::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Plain typing, with or without Shift, skips the walk over all the menus; Ctrl+Z, for
        // example, runs it, so Undo is enabled or disabled before its key is looked up.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) validateKeyedItems();
    }
    // The event is only observed, never consumed, so the focus widget still gets its chance to
    // claim the key.
    return QObject::eventFilter(watched, event);
}
