// MainMenu: every frame's bar holds the same menu actions, never copies of them.
#include "platform/windows/MainMenu.h"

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

void MainMenu::fill(QMenuBar *bar, const QList<QMenu *> &menus) {
    bar->clear();
    for (QMenu *menu : menus) bar->addMenu(menu);
}
