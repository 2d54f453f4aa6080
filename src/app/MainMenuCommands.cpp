// MainMenuBuilder: the commands it answers itself and the menus it fills as they open.
#include "app/MainMenuBuilder.h"

#include "app/NoteWindowController.h"
#include "platform/core/Error.h"
#include "platform/documents/DocumentController.h"
#include "platform/windows/ResponderChain.h"
#include "platform/windows/TabGroup.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowFrame.h"
#include "settings/AppLink.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace {
// An item in the windows list keeps its window under this property. updateWindowMenu writes it as
// a QObject pointer and performCommand reads it back, so both must use the same key and the same
// stored type.
const char *const windowProperty = "quilletWindow";
} // namespace

// These names must match the branches of performCommand one for one: a name listed only here would
// be claimed and then do nothing. The list is built on the first call and reused after that.
bool MainMenuBuilder::respondsToCommand(const QString &command) const {
    static const QStringList commands = {
        QStringLiteral("newDocument:"),        QStringLiteral("openDocument:"),
        QStringLiteral("showSettings:"),       QStringLiteral("createNoteTab:"),
        QStringLiteral("openFileInNewTab:"),   QStringLiteral("openRecentDocument:"),
        QStringLiteral("clearRecentDocuments:"), QStringLiteral("openAppLink:"),
        QStringLiteral("makeKeyAndOrderFront:")};
    return commands.contains(command);
}

// Only commands that depend on the current window or on a callback are tested here; the others are
// valid at any time.
bool MainMenuBuilder::validateCommand(const QString &command, QAction *) {
    if (command == QLatin1String("createNoteTab:")) return keyNoteWindowController() != nullptr;
    if (command == QLatin1String("openFileInNewTab:")) {
        // A new file tab needs a live note window that shows no sheet, has not been closed and is
        // not already opening files into tabs, so a second request can't start while one is
        // running.
        const NoteWindowController *controller = keyNoteWindowController();
        return controller && controller->noteWindow() && !controller->noteWindow()->attachedSheet() &&
               !controller->hasClosedWindow() && !controller->isOpeningFilesInTabs();
    }
    if (command == QLatin1String("showSettings:")) return bool(m_showSettings);
    return true;
}

// The names are distinct, so at most one branch runs, and an unknown command does nothing. Where a
// command needs an argument, it travels on the sender: a URL or a link value in its data, or a
// window in its property. A null sender is tolerated by each of those branches.
void MainMenuBuilder::performCommand(const QString &command, QAction *sender) {
    if (command == QLatin1String("newDocument:")) m_documentController.newDocument();
    if (command == QLatin1String("openDocument:")) m_documentController.openDocumentWithPanel();
    if (command == QLatin1String("showSettings:") && m_showSettings) m_showSettings();
    if (command == QLatin1String("createNoteTab:")) createNoteTab();
    if (command == QLatin1String("openFileInNewTab:")) openFileInNewTab();
    if (command == QLatin1String("openRecentDocument:")) openRecentDocument(sender);
    if (command == QLatin1String("clearRecentDocuments:")) clearRecentDocuments();
    if (command == QLatin1String("openAppLink:")) openAppLink(sender);
    if (command == QLatin1String("makeKeyAndOrderFront:") && sender)
        if (auto *window = qobject_cast<Window *>(sender->property(windowProperty).value<QObject *>()))
            window->makeKeyAndOrderFront();
}

// Tab creation, opening files in tabs and "Move to Window" all get their controller here, so a
// sheet on the key window blocks all three. Code that must still see a window with a sheet, such
// as openAppLink and the check mark in the windows list, asks m_keyWindow directly.
NoteWindowController *MainMenuBuilder::keyNoteWindowController() const {
    Window *window = m_keyWindow ? m_keyWindow() : nullptr;
    if (!window || window->attachedSheet()) return nullptr;
    return NoteWindowController::forWindow(window);
}

void MainMenuBuilder::createNoteTab() {
    if (NoteWindowController *controller = keyNoteWindowController()) controller->newTab();
}

void MainMenuBuilder::openFileInNewTab() {
    NoteWindowController *controller = keyNoteWindowController();
    if (!controller) return;
    // The callback may run after this method has returned, so it holds a guarded pointer and drops
    // the error if the builder is gone by then.
    QPointer<MainMenuBuilder> self(this);
    controller->openFilesInTabs(m_tabFileOpener, [self](const Error &error) {
        if (self) self->presentError(error);
    });
}

void MainMenuBuilder::presentError(const Error &error) { m_documentController.presentErrorLater(error); }

void MainMenuBuilder::openRecentDocument(QAction *sender) {
    // A missing sender or an item without a URL both end up as an invalid URL, which stops here
    // before any document is requested.
    const QUrl url = sender ? sender->data().toUrl() : QUrl();
    if (!url.isValid()) return;
    QPointer<MainMenuBuilder> self(this);
    m_documentController.openDocument(url, true, [self, url](Document *, bool, std::optional<Error> error) {
        // An empty error means the document opened, so there is nothing to report and the list
        // stays as it is.
        if (!error || !self) return;
        self->presentError(*error);
        // A file that is gone has no place in the list; one that could not be read stays.
        if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
            self->m_documentController.removeRecentDocument(url);
    });
}

void MainMenuBuilder::clearRecentDocuments() { m_documentController.clearRecentDocuments(); }

void MainMenuBuilder::openAppLink(QAction *sender) {
    // The item's data holds the raw value of a link; a value that matches no known link gives
    // nothing and the command ends quietly.
    const std::optional<AppLink> link = sender ? AppLinks::fromRawValue(sender->data().toString()) : std::nullopt;
    if (!link) return;
    Window *key = m_keyWindow ? m_keyWindow() : nullptr;
    // The frame is asked for only once the tab group is known to have one. Without it the link is
    // still opened, with a null window passed along.
    QWidget *window = key && key->tabGroup() && key->tabGroup()->hasFrame() ? key->frame() : nullptr;
    AppLinks::open(*link, m_urlOpener, m_linkFailurePresenter, window);
}

// The two dynamic menus are refilled first, so the loop reads the new actions and validates them
// too. Items without a command are skipped, which is why the "No Recent Documents" placeholder
// stays disabled.
void MainMenuBuilder::menuNeedsUpdate(QMenu *menu) {
    if (menu == m_openRecentMenu) rebuildOpenRecentMenu();
    if (menu == m_windowMenu) updateWindowMenu();
    for (QAction *item : menu->actions())
        if (item->property(commandProperty()).isValid()) validateMenuItem(item);
}

void MainMenuBuilder::rebuildOpenRecentMenu() {
    QMenu *menu = m_openRecentMenu;
    menu->clear();
    for (const QUrl &url : m_documentController.recentDocumentUrls()) {
        QAction *item = menu->addAction(QFileInfo(url.toLocalFile()).fileName());
        item->setProperty(commandProperty(), QStringLiteral("openRecentDocument:"));
        item->setProperty("quilletTargetsBuilder", true);
        item->setData(url);
        // The connection belongs to the item, so it goes away when the next rebuild clears the
        // menu.
        connect(item, &QAction::triggered, this, [this, item] { openRecentDocument(item); });
    }
    // This test has to come before the separator and "Clear Menu" are added, since the menu is not
    // empty after that.
    if (menu->isEmpty()) menu->addAction(tr("No Recent Documents"))->setEnabled(false);
    menu->addSeparator();
    QAction *clear = menu->addAction(tr("Clear Menu"));
    clear->setProperty(commandProperty(), QStringLiteral("clearRecentDocuments:"));
    clear->setProperty("quilletTargetsBuilder", true);
    connect(clear, &QAction::triggered, this, [this] { clearRecentDocuments(); });
}

// Needs the items made by buildMainMenu, as the "Move to Window" item and the list separator are
// used without a null check.
void MainMenuBuilder::updateWindowMenu() {
    if (QMenu *old = m_moveToWindowItem->menu()) old->deleteLater();
    NoteWindowController *key = keyNoteWindowController();
    QMenu *destinations = key ? key->moveToWindowMenu(m_windowMenu) : nullptr;
    m_moveToWindowItem->setMenu(destinations);
    m_moveToWindowItem->setEnabled(destinations != nullptr);

    // The open note windows, after the last separator, the key one checked.
    const QList<QAction *> items = m_windowMenu->actions();
    // Works on a copy of the action list, so deleting an action doesn't shift the indexes. With
    // the separator at 5 among 8 actions, 6 and 7 are deleted. If the separator is not found,
    // indexOf gives -1, i starts at 0 and nothing is deleted.
    for (qsizetype i = items.indexOf(m_windowsListSeparator) + 1; i > 0 && i < items.size(); ++i)
        delete items.at(i);
    const Window *keyWindow = m_keyWindow ? m_keyWindow() : nullptr;
    bool any = false;
    for (Document *document : m_documentController.documents()) {
        const NoteWindowController *controller = NoteWindowController::forDocument(document);
        Window *window = controller ? controller->noteWindow() : nullptr;
        // The frame test must come before window->frame() is used below.
        if (!window || controller->hasClosedWindow() || !window->tabGroup()->hasFrame()) continue;
        const WindowFrame *frame = window->frame();
        // A minimized window stays listed so that it can be brought back from here; one that is
        // merely hidden is left out.
        if (!frame->isVisible() && !frame->isMinimized()) continue;
        QAction *item = m_windowMenu->addAction(window->title());
        item->setProperty(commandProperty(), QStringLiteral("makeKeyAndOrderFront:"));
        item->setProperty("quilletTargetsBuilder", true);
        item->setProperty(windowProperty, QVariant::fromValue<QObject *>(window));
        item->setCheckable(true);
        item->setChecked(window == keyWindow);
        connect(item, &QAction::triggered, this, [this, item] { trigger(item); });
        any = true;
    }
    // With no windows listed the separator is hidden but kept, because the next rebuild finds the
    // start of the list by it.
    m_windowsListSeparator->setVisible(any);
}
