// MainMenu: every frame's bar opens the same menus, whose item actions exist once.
#include "platform/windows/MainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

MainMenu &MainMenu::shared() {
    static MainMenu menu;
    return menu;
}

void MainMenu::setMenus(const QList<QMenu *> &menus) {
    m_menus.clear();
    for (QMenu *menu : menus) m_menus.append(menu);
    Q_EMIT menusChanged();
}

QList<QMenu *> MainMenu::menus() const {
    QList<QMenu *> menus;
    for (const QPointer<QMenu> &menu : m_menus)
        if (menu) menus.append(menu.data());
    return menus;
}

void MainMenu::show(QMenuBar *bar) {
    fill(bar, menus());
    connect(this, &MainMenu::menusChanged, bar, [this, bar] { fill(bar, menus()); });
}

namespace {
// The item actions of menu and its submenus.
QList<QAction *> itemsOf(const QMenu *menu) {
    QList<QAction *> items;
    for (QAction *item : menu->actions()) {
        if (item->menu()) items += itemsOf(item->menu());
        else if (!item->isSeparator()) items.append(item);
    }
    return items;
}
} // namespace

void MainMenu::fill(QMenuBar *bar, const QList<QMenu *> &menus) {
    // Each bar has its own title items: screen readers place and open a bar's menus through
    // them, and one title item shared by several bars would always point into the first.
    for (QAction *title : bar->actions()) {
        bar->removeAction(title);
        if (title->parent() == bar) delete title;
    }
    QWidget *holder = bar->parentWidget() ? bar->parentWidget() : bar;
    for (QAction *item : holder->actions())
        if (item->property("quilletMainMenuItem").toBool()) holder->removeAction(item);
    for (QMenu *menu : menus) {
        auto *title = new QAction(menu->title(), bar);
        title->setMenu(menu);
        bar->addAction(title);
        // An application-wide key needs its action on a visible widget; the shared menus are
        // top-level popups, so the items also sit (invisibly) on the frame that shows the bar.
        const QList<QAction *> items = itemsOf(menu);
        for (QAction *item : items) item->setProperty("quilletMainMenuItem", true);
        holder->addActions(items);
    }
}
