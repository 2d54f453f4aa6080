// TabStrip: follows the group tab by tab; a drag reorders the group in place.
#include "platform/windows/TabStrip.h"

#include "platform/windows/TabGroup.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowFrame.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTabBar>
#include <QToolButton>

namespace {
// The tab bar treats "&" as a mnemonic marker; titles are shown as they are.
QString tabText(const QString &title) {
    // The copy is needed because replace edits in place; "R&D" becomes "R&&D", which the bar draws
    // as "R&D" again.
    QString text = title;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
} // namespace

TabStrip::TabStrip(TabGroup *group, QWidget *parent)
    : QWidget(parent), m_group(group), m_bar(new QTabBar(this)), m_newTab(new QToolButton(this)) {
    m_bar->setDocumentMode(true);
    // Dragging a tab makes the bar emit tabMoved, which is how a reorder reaches the group.
    m_bar->setMovable(true);
    m_bar->setDrawBase(false);
    // Many tabs in a narrow frame scroll instead of squeezing into each other.
    m_bar->setUsesScrollButtons(true);
    m_bar->setExpanding(false);
    m_bar->setElideMode(Qt::ElideRight);
    m_bar->setFocusPolicy(Qt::NoFocus);
    m_bar->installEventFilter(this);
    // Tab accessories follow the pointer over their tab.
    m_bar->setAttribute(Qt::WA_Hover);
    setAccessibleName(tr("Tab Bar"));
    m_newTab->setText(QStringLiteral("+"));
    m_newTab->setAutoRaise(true);
    m_newTab->setToolTip(tr("New Tab"));
    m_newTab->setAccessibleName(tr("New Tab"));
    m_newTab->setFocusPolicy(Qt::NoFocus);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(2);
    layout->addWidget(m_bar, 1);
    layout->addWidget(m_newTab);

    connect(m_newTab, &QToolButton::clicked, this, &TabStrip::newTabRequested);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
        // Changes made by syncTabs and syncSelection come back through this signal; passing them
        // on would let the bar's interim choice overwrite the group's selection.
        if (m_syncing) return;
        if (Window *window = windowAt(index)) m_group->selectWindow(window);
    });
    connect(m_bar, &QTabBar::tabMoved, this, &TabStrip::tabMoved);
    connect(group, &TabGroup::windowsChanged, this, &TabStrip::syncTabs);
    connect(group, &TabGroup::selectedWindowChanged, this, &TabStrip::syncSelection);
    // The group may already hold windows, and windowsChanged reports only later changes.
    syncTabs();
}

// An index of -1, which tabAt gives for a point outside the tabs, and a window already destroyed
// both yield null.
Window *TabStrip::windowAt(int index) const {
    return index >= 0 && index < m_windows.size() ? m_windows.at(index).data() : nullptr;
}

QWidget *TabStrip::closeButtonAt(int index) const { return m_bar->tabButton(index, QTabBar::LeftSide); }

void TabStrip::detachAccessory(int index) {
    // Removing a tab deletes its buttons: the accessories belong to their windows, so take them
    // out first.
    QWidget *accessory = m_accessories.value(index).data();
    if (accessory && m_bar->tabButton(index, QTabBar::RightSide) == accessory) {
        m_bar->setTabButton(index, QTabBar::RightSide, nullptr);
        accessory->removeEventFilter(this);
        accessory->hide();
        accessory->setParent(nullptr);
    }
    // The entry is cleared rather than removed, so the list stays in step with the tabs.
    if (index < m_accessories.size()) m_accessories[index] = nullptr;
}

// Makes the tabs match the group in two passes, removals first and then positions from left to
// right. The flag stays set throughout, because inserting, moving and removing tabs makes the bar
// emit currentChanged and tabMoved, which must not be taken for user actions.
void TabStrip::syncTabs() {
    if (m_syncing) return;
    m_syncing = true;
    const QList<Window *> wanted = m_group->windows();
    // Going backwards keeps the indexes still to be visited valid after a removal.
    for (int i = int(m_windows.size()) - 1; i >= 0; --i)
        if (!m_windows.at(i) || !wanted.contains(m_windows.at(i).data())) removeTab(i);
    // Positions before i are already right, so a window found elsewhere lies further right. With
    // tabs A B C and wanted order C A B, the first step moves C from 2 to 0 and the other two then
    // match.
    for (int i = 0; i < wanted.size(); ++i) {
        Window *window = wanted.at(i);
        const int at = int(m_windows.indexOf(window));
        if (at == i) continue;
        if (at < 0) {
            insertTab(i, window);
            continue;
        }
        // The bar and both lists make the same move, since an index must mean the same tab in all
        // three.
        m_bar->moveTab(at, i);
        m_windows.move(at, i);
        m_accessories.move(at, i);
    }
    m_syncing = false;
    // Removing or inserting tabs can change the bar's current one, so the group's selection is
    // applied again at the end.
    syncSelection();
}

void TabStrip::insertTab(int index, Window *window) {
    m_bar->insertTab(index, QString());
    m_windows.insert(index, window);
    // The empty entry gives the new tab its place in the list before updateTab reads it by index.
    m_accessories.insert(index, nullptr);
    auto *close = new QToolButton;
    close->setText(QStringLiteral("\u00d7"));
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::NoFocus);
    close->setAccessibleName(tr("Close Tab"));
    close->setToolTip(tr("Close Tab"));
    // The button's handler holds a guarded pointer, so a click does nothing once the window is
    // gone.
    QPointer<Window> closing(window);
    connect(close, &QToolButton::clicked, this, [closing] {
        if (closing) closing->performClose();
    });
    m_bar->setTabButton(index, QTabBar::LeftSide, close);
    connect(window, &Window::titleChanged, this, [this, window] { updateTab(window); });
    connect(window, &Window::documentEditedChanged, this, [this, window] { updateTab(window); });
    connect(window, &Window::tabAccessoryViewChanged, this, [this, window] { updateTab(window); });
    updateTab(window);
}

void TabStrip::removeTab(int index) {
    detachAccessory(index);
    // A window that moves to another group lives on; without this, it would keep calling updateTab
    // here, and would be connected twice if it came back.
    if (Window *window = m_windows.at(index)) disconnect(window, nullptr, this, nullptr);
    m_bar->removeTab(index);
    m_windows.removeAt(index);
    m_accessories.removeAt(index);
}

// Runs for each change of title, edited state or accessory. The text is set every time, while the
// accessory is replaced only when it differs from the one recorded for this tab.
void TabStrip::updateTab(Window *window) {
    const int index = int(m_windows.indexOf(window));
    if (index < 0) return;
    m_bar->setTabText(index, tabText(window->title()));
    m_bar->setTabToolTip(index, window->title());
    QWidget *accessory = window->tabAccessoryView();
    if (accessory == m_accessories.at(index)) return;
    // The old accessory must leave the tab before the new one takes its place, as
    // setTabAccessoryView deletes it right after its signal.
    detachAccessory(index);
    m_accessories[index] = accessory;
    if (!accessory) return;
    m_bar->setTabButton(index, QTabBar::RightSide, accessory);
    // The filter watches for resizes, which eventFilter turns into a new layout of the tab.
    accessory->installEventFilter(this);
}

void TabStrip::relayoutTab(int index) {
    QWidget *accessory = m_accessories.value(index).data();
    if (!accessory || m_bar->tabButton(index, QTabBar::RightSide) != accessory) return;
    // Setting the same button again would hide it: the bar hides the old one after showing the new.
    m_bar->setTabButton(index, QTabBar::RightSide, nullptr);
    m_bar->setTabButton(index, QTabBar::RightSide, accessory);
}

void TabStrip::syncSelection() {
    const int index = int(m_windows.indexOf(m_group->selectedWindow()));
    // The selected window can be absent here: TabGroup::take announces the changed list before it
    // picks the next selection, and selectedWindowChanged then calls this again.
    if (index < 0 || index == m_bar->currentIndex()) return;
    m_syncing = true;
    m_bar->setCurrentIndex(index);
    m_syncing = false;
}

void TabStrip::tabMoved(int from, int to) {
    if (m_syncing || from == to) return;
    m_windows.move(from, to);
    m_accessories.move(from, to);
    Window *window = m_windows.at(to);
    if (!window) return;
    // The bar already shows the new order; only the group has to follow it.
    m_syncing = true;
    // insertWindow counts positions before the window is taken out, so a move to the right needs
    // one more. Dragging A from 0 to 2 in A B C passes 3, which the group lowers to 2, giving B C
    // A; dragging C from 2 to 0 passes 0.
    m_group->insertWindow(window, to > from ? to + 1 : to);
    m_syncing = false;
}

bool TabStrip::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_bar) {
        if (event->type() == QEvent::Resize) {
            const int index = int(m_accessories.indexOf(qobject_cast<QWidget *>(watched)));
            // During a sync the bar and the lists can briefly disagree about indexes, so resizes
            // are ignored then.
            if (index >= 0 && !m_syncing) relayoutTab(index);
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::MiddleButton) {
            if (Window *window = windowAt(m_bar->tabAt(mouse->position().toPoint()))) window->performClose();
            // The release is consumed even when no tab lies under the pointer; a context menu is
            // consumed only over a tab.
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu) {
        auto *menu = static_cast<QContextMenuEvent *>(event);
        if (Window *window = windowAt(m_bar->tabAt(menu->pos()))) {
            Q_EMIT window->tabContextMenuRequested(menu->globalPos());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
