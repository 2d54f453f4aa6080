// Window: state setters announce real changes only; showing and closing go through the frame.
#include "platform/windows/Window.h"

#include "platform/windows/TabGroup.h"
#include "platform/windows/WindowDelegate.h"
#include "platform/windows/WindowFrame.h"

#include <QWidget>

// Holds the state of one window and announces changes to it, while a TabGroup and its frame do the
// showing. The constructor puts the window into a new group, which calls back through setTabGroup
// to record itself. Showing selects the window in its group first and then brings the group's
// frame forward, creating it if needed. The frame reports back through updateFrameState, so
// visibility and key state are stored here but not decided here.
Window::Window(QObject *parent) : QObject(parent) {
    auto *group = new TabGroup;
    group->insertWindow(this, 0);
}

Window::~Window() {
    // The group and its frame must let go of the window while its widgets still exist. A group
    // left empty by this deletes itself.
    if (m_tabGroup) m_tabGroup->take(this);
    delete m_contentView.data();
    delete m_tabAccessoryView.data();
    for (const QPointer<QWidget> &accessory : std::as_const(m_titlebarAccessories)) delete accessory.data();
}

void Window::setTitle(const QString &title) {
    if (title == m_title) return;
    m_title = title;
    Q_EMIT titleChanged(m_title);
}

void Window::setRepresentedFilename(const QString &path) {
    if (path == m_representedFilename) return;
    m_representedFilename = path;
    Q_EMIT representedFilenameChanged(m_representedFilename);
}

void Window::setDocumentEdited(bool edited) {
    if (edited == m_edited) return;
    m_edited = edited;
    Q_EMIT documentEditedChanged(m_edited);
}

void Window::setContentView(QWidget *content) {
    // Without this check, setting the current widget again would delete it and then store it.
    if (content == m_contentView) return;
    delete m_contentView.data();
    m_contentView = content;
    Q_EMIT contentViewChanged();
}

void Window::setTabAccessoryView(QWidget *view) {
    if (view == m_tabAccessoryView) return;
    // The new view is stored before the signal so that listeners read it, which leaves this as the
    // one hold on the old view. The guarded pointer turns null if a listener deletes it.
    QPointer<QWidget> old = m_tabAccessoryView;
    m_tabAccessoryView = view;
    // The tab bar lets go of the old view first: it keeps plain pointers to its tabs' buttons.
    Q_EMIT tabAccessoryViewChanged();
    delete old.data();
}


void Window::addTitlebarAccessory(QWidget *accessory) {
    if (!accessory || m_titlebarAccessories.contains(accessory)) return;
    m_titlebarAccessories.append(accessory);
    Q_EMIT titlebarAccessoriesChanged();
}

void Window::removeTitlebarAccessory(QWidget *accessory) {
    // The entry goes before the signal, so a listener that reads titlebarAccessories no longer
    // finds it.
    if (!m_titlebarAccessories.removeOne(accessory)) return;
    // Out of the frame's title bar first, then handed back like the frame's own accessories.
    Q_EMIT titlebarAccessoriesChanged();
    accessory->hide();
    accessory->setParent(nullptr);
}

QList<QWidget *> Window::titlebarAccessories() const {
    QList<QWidget *> accessories;
    for (const QPointer<QWidget> &accessory : m_titlebarAccessories)
        if (accessory) accessories.append(accessory.data());
    return accessories;
}

void Window::setLevel(WindowLevel level) {
    if (level == m_level) return;
    m_level = level;
    Q_EMIT levelChanged(m_level);
}

WindowFrame *Window::frame() const { return m_tabGroup ? m_tabGroup->frame() : nullptr; }

bool Window::isVisible() const { return m_visible; }

bool Window::isMiniaturized() const { return m_miniaturized; }

QDialog *Window::attachedSheet() const {
    // Asking for a sheet must not create a frame, so hasFrame is checked before frame is called.
    return m_tabGroup && m_tabGroup->hasFrame() ? m_tabGroup->frame()->attachedSheet() : nullptr;
}

void Window::makeKeyAndOrderFront() {
    if (!m_tabGroup) return;
    // Selecting first lets the frame come up with this window rather than the one selected before.
    m_tabGroup->selectWindow(this);
    WindowFrame *frame = m_tabGroup->frame();
    frame->orderFront();
    frame->activateWindow();
}

// Like makeKeyAndOrderFront, but without activating the frame.
void Window::orderFront() {
    if (!m_tabGroup) return;
    m_tabGroup->selectWindow(this);
    m_tabGroup->frame()->orderFront();
}

void Window::miniaturize() {
    if (m_tabGroup && m_tabGroup->hasFrame()) m_tabGroup->frame()->showMinimized();
}

void Window::deminiaturize() {
    // A frame that is hidden or already on screen is left as it is.
    if (m_tabGroup && m_tabGroup->hasFrame() && m_tabGroup->frame()->isMinimized()) m_tabGroup->frame()->orderFront();
}

void Window::zoom() {
    if (m_tabGroup) m_tabGroup->frame()->zoom();
}

// Without a delegate the window closes unasked. False means that the delegate refused or that a
// close is already under way.
bool Window::performClose() {
    if (m_closing) return false;
    if (m_delegate && !m_delegate->windowShouldClose(*this)) return false;
    close();
    return true;
}

void Window::close() {
    if (m_closing || !m_tabGroup) return;
    // A delegate that closes again from windowWillClose must not recurse.
    m_closing = true;
    // The signal and the delegate come first, while the window is still in its group and its
    // frame.
    Q_EMIT willClose();
    if (m_delegate) m_delegate->windowWillClose(*this);
    // With three tabs, the window moves to a new group that has no frame and the other two stay on
    // screen. A lone window keeps its group and only the frame is hidden, so it can be shown again
    // later.
    if (m_tabGroup->count() > 1)
        m_tabGroup->removeWindow(this);
    else if (m_tabGroup->hasFrame())
        m_tabGroup->frame()->hide();
    m_closing = false;
}

// TabGroup::take clears the pointer without a signal, so a move between groups is announced once,
// with the new group.
void Window::setTabGroup(TabGroup *group) {
    if (group == m_tabGroup) return;
    m_tabGroup = group;
    Q_EMIT tabGroupChanged(group);
}

void Window::updateFrameState(bool visible, bool miniaturized, bool key) {
    // The three changes are worked out and stored before the first signal, so a listener sees the
    // complete new state. Minimising the key window, for example, emits miniaturizedChanged,
    // visibleChanged and keyChanged in that order.
    const bool visibleChanged_ = visible != m_visible;
    const bool miniaturizedChanged_ = miniaturized != m_miniaturized;
    const bool keyChanged_ = key != m_key;
    m_visible = visible;
    m_miniaturized = miniaturized;
    m_key = key;
    if (miniaturizedChanged_) Q_EMIT miniaturizedChanged(m_miniaturized);
    if (visibleChanged_) Q_EMIT visibleChanged(m_visible);
    if (keyChanged_) Q_EMIT keyChanged(m_key);
}
