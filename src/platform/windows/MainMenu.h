// The application's one main menu: the top-level menus every frame shows in its menu bar.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QMenu;
class QMenuBar;

// The menus and their actions exist once, so each shortcut is registered once for the whole
// application however many frames show it.
class MainMenu final : public QObject {
    Q_OBJECT
public:
    static MainMenu &shared();

    // The top-level menus in order; the caller keeps them. Replaces those set before.
    void setMenus(const QList<QMenu *> &menus);
    QList<QMenu *> menus() const;
    // Fills bar with the menus (and keeps it filled as they change).
    void show(QMenuBar *bar);

Q_SIGNALS:
    void menusChanged();

private:
    static void fill(QMenuBar *bar, const QList<QMenu *> &menus);

    QList<QPointer<QMenu>> m_menus;
};
