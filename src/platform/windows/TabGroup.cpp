// TabGroup: membership moves between groups in one step so a window is never in two or none.
#include "platform/windows/TabGroup.h"

#include "platform/windows/FrameGeometry.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowFrame.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

TabGroup::TabGroup() {
    // Signals carry windows; queued connections and spies need the type registered.
    qRegisterMetaType<Window *>();
}

TabGroup::~TabGroup() {
    m_destroying = true;
    // Windows still here (inserted after the group emptied) keep a group of their own.
    const QList<Window *> remaining = m_windows;
    for (Window *window : remaining) (new TabGroup)->insertWindow(window, 0);
    delete m_frame.data();
}

qsizetype TabGroup::indexOf(const Window *window) const { return m_windows.indexOf(window); }

void TabGroup::insertWindow(Window *window, qsizetype index) {
    if (!window) return;
    TabGroup *previous = window->tabGroup();
    if (previous == this) {
        const qsizetype from = indexOf(window);
        m_windows.removeAt(from);
        m_windows.insert(std::clamp<qsizetype>(index > from ? index - 1 : index, 0, m_windows.size()), window);
        Q_EMIT windowsChanged();
        return;
    }
    if (previous) previous->take(window);
    m_windows.insert(std::clamp<qsizetype>(index, 0, m_windows.size()), window);
    window->setTabGroup(this);
    if (m_frame) m_frame->adoptWindow(window);
    Q_EMIT windowsChanged();
    if (!m_selected) selectWindow(window);
}

void TabGroup::addWindow(Window *window, Window *relativeTo, Ordering ordering) {
    const qsizetype at = indexOf(relativeTo);
    if (at < 0) {
        insertWindow(window, m_windows.size());
        return;
    }
    // Moving a window of this group past its own old place shifts the anchor's index.
    insertWindow(window, ordering == Ordering::above ? at + 1 : at);
}

void TabGroup::selectWindow(Window *window) {
    if (window == m_selected || (window && indexOf(window) < 0)) return;
    m_selected = window;
    Q_EMIT selectedWindowChanged(window);
}

void TabGroup::removeWindow(Window *window) {
    if (indexOf(window) < 0) return;
    (new TabGroup)->insertWindow(window, 0);
}

TabGroup *TabGroup::moveWindowToNewWindow(Window *window) {
    if (indexOf(window) < 0 || count() < 2) return nullptr;
    const QRect from = hasFrame() ? m_frame->geometry() : QRect(QPoint(0, 0), QSize(660, 420));
    QScreen *screen = hasFrame() ? m_frame->screen() : QGuiApplication::primaryScreen();
    removeWindow(window);
    TabGroup *group = window->tabGroup();
    WindowFrame *frame = group->frame();
    frame->setGeometry(FrameGeometry::cascaded(from, from.size(), screen ? screen->availableGeometry() : QRect()));
    window->makeKeyAndOrderFront();
    return group;
}

WindowFrame *TabGroup::frame() {
    if (!m_frame) m_frame = new WindowFrame(this);
    return m_frame.data();
}

void TabGroup::take(Window *window) {
    const qsizetype at = indexOf(window);
    if (at < 0) return;
    m_windows.removeAt(at);
    // No announcement: the window is either going away or about to join another group.
    window->m_tabGroup = nullptr;
    if (m_frame) m_frame->releaseWindow(window);
    Q_EMIT windowsChanged();
    if (m_selected == window) {
        m_selected = nullptr;
        selectWindow(m_windows.isEmpty() ? nullptr : m_windows.at(std::min(at, m_windows.size() - 1)));
        if (m_windows.isEmpty()) Q_EMIT selectedWindowChanged(nullptr);
    }
    if (m_windows.isEmpty() && !m_destroying) delete this;
}
