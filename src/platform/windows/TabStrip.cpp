// TabStrip: rebuilt from the group on every membership change; a drag reorders the group in place.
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
    QString text = title;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
} // namespace

TabStrip::TabStrip(TabGroup *group, QWidget *parent)
    : QWidget(parent), m_group(group), m_bar(new QTabBar(this)), m_newTab(new QToolButton(this)) {
    m_bar->setDocumentMode(true);
    m_bar->setMovable(true);
    m_bar->setDrawBase(false);
    // Many tabs in a narrow frame scroll instead of squeezing into each other.
    m_bar->setUsesScrollButtons(true);
    m_bar->setExpanding(false);
    m_bar->setElideMode(Qt::ElideRight);
    m_bar->setFocusPolicy(Qt::NoFocus);
    m_bar->installEventFilter(this);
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
        if (m_syncing) return;
        if (Window *window = windowAt(index)) m_group->selectWindow(window);
    });
    connect(m_bar, &QTabBar::tabMoved, this, &TabStrip::tabMoved);
    connect(group, &TabGroup::windowsChanged, this, &TabStrip::rebuild);
    connect(group, &TabGroup::selectedWindowChanged, this, &TabStrip::syncSelection);
    rebuild();
}

Window *TabStrip::windowAt(int index) const {
    return index >= 0 && index < m_windows.size() ? m_windows.at(index).data() : nullptr;
}

QWidget *TabStrip::closeButtonAt(int index) const { return m_bar->tabButton(index, QTabBar::LeftSide); }

void TabStrip::detachAccessories() {
    // Removing a tab deletes its buttons: the accessories belong to their windows, so take them
    // out first.
    for (int i = 0; i < m_accessories.size() && i < m_bar->count(); ++i) {
        QWidget *accessory = m_accessories.at(i).data();
        if (!accessory || m_bar->tabButton(i, QTabBar::RightSide) != accessory) continue;
        m_bar->setTabButton(i, QTabBar::RightSide, nullptr);
        accessory->hide();
        accessory->setParent(nullptr);
    }
    m_accessories.clear();
}

void TabStrip::rebuild() {
    if (m_syncing) return;
    m_syncing = true;
    for (const QPointer<Window> &window : std::as_const(m_windows))
        if (window) disconnect(window.data(), nullptr, this, nullptr);
    detachAccessories();
    while (m_bar->count() > 0) m_bar->removeTab(m_bar->count() - 1);
    m_windows.clear();

    for (Window *window : m_group->windows()) {
        const int index = m_bar->addTab(QString());
        m_windows.append(window);
        m_accessories.append(nullptr);
        auto *close = new QToolButton;
        close->setText(QStringLiteral("\u00d7"));
        close->setAutoRaise(true);
        close->setFocusPolicy(Qt::NoFocus);
        close->setAccessibleName(tr("Close Tab"));
        close->setToolTip(tr("Close Tab"));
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
    m_syncing = false;
    syncSelection();
}

void TabStrip::updateTab(Window *window) {
    const int index = int(m_windows.indexOf(window));
    if (index < 0) return;
    m_bar->setTabText(index, tabText(window->title()));
    m_bar->setTabToolTip(index, window->title());
    QWidget *accessory = window->tabAccessoryView();
    QWidget *shown = m_accessories.at(index).data();
    if (accessory == shown) return;
    if (shown && m_bar->tabButton(index, QTabBar::RightSide) == shown) {
        m_bar->setTabButton(index, QTabBar::RightSide, nullptr);
        shown->hide();
        shown->setParent(nullptr);
    }
    m_accessories[index] = accessory;
    m_bar->setTabButton(index, QTabBar::RightSide, accessory);
}

void TabStrip::syncSelection() {
    const int index = int(m_windows.indexOf(m_group->selectedWindow()));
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
    m_group->insertWindow(window, to > from ? to + 1 : to);
    m_syncing = false;
}

bool TabStrip::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_bar) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::MiddleButton) {
            if (Window *window = windowAt(m_bar->tabAt(mouse->position().toPoint()))) window->performClose();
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
