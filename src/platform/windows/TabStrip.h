// The tab bar of a frame: one tab per window of its group, a close button, the window's tab
// accessory, and a "+" button.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QTabBar;
class QToolButton;
class TabGroup;
class Window;

// Mirrors the group: the tabs are the group's windows in order with its selected one current.
// Dragging a tab reorders the group; a middle click or the tab's close button closes the window.
class TabStrip final : public QWidget {
    Q_OBJECT
public:
    TabStrip(TabGroup *group, QWidget *parent);

    QTabBar *tabBar() const { return m_bar; }
    QToolButton *newTabButton() const { return m_newTab; }
    // The window shown by the tab at index, or null.
    Window *windowAt(int index) const;
    // The tab's close button (leading side).
    QWidget *closeButtonAt(int index) const;

Q_SIGNALS:
    // The "+" button was clicked.
    void newTabRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Brings the tabs in line with the group: tabs of windows that left go, the others move into
    // place and new windows get a tab; tabs already right are left alone.
    void syncTabs();
    void insertTab(int index, Window *window);
    void removeTab(int index);
    // Gives the tab's accessory back to its window, hidden and without a parent.
    void detachAccessory(int index);
    void updateTab(Window *window);
    // The bar sizes a tab from its accessory's size when laid out: a resized accessory needs a new layout.
    void relayoutTab(int index);
    void syncSelection();
    void tabMoved(int from, int to);

    TabGroup *m_group;
    QTabBar *m_bar;
    QToolButton *m_newTab;
    // The windows and the accessories the tabs show, in tab order, as last synchronised.
    QList<QPointer<Window>> m_windows;
    QList<QPointer<QWidget>> m_accessories;
    bool m_syncing = false;
};
