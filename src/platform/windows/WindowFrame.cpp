// WindowFrame: shows its group's selected window and moves, resizes and layers itself.
#include "platform/windows/WindowFrame.h"

#include "platform/windows/FrameGeometry.h"
#include "platform/windows/MainMenu.h"
#include "platform/windows/TabGroup.h"
#include "platform/windows/TabStrip.h"
#include "platform/windows/TitleBar.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowDelegate.h"
#include "platform/windows/WindowOrder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

// Everything on show follows the group's selected window. Signals from the group lead to
// showSelectedWindow() and updateTabStrip(), which switch the content page, accessories, title,
// level and tab bar. Show, hide, activation and minimise events lead to refreshWindowStates(),
// which passes the state on to the windows first and to WindowOrder after them. Title bar drags
// and edge resizes share one drag state and are carried out either by the window system or by
// hand, as movesByHand() decides. adoptWindow() and releaseWindow() are a pair: what the first
// connects and adds to the stack, the second takes away again.
WindowFrame::WindowFrame(TabGroup *group)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_group(group), m_titleBar(new TitleBar(this)),
      m_menuBar(new QMenuBar(this)), m_tabStrip(new TabStrip(group, this)),
      m_stack(new QStackedWidget(this)) {
    // Without tracking, Qt sends move events only while a button is down, and mouseMoveEvent()
    // could not change the cursor over the resize edges.
    setMouseTracking(true);
    setMinimumSize(160, 110);
    resize(660, 420);
    // Every frame shows the one main menu; its items act on the key window. A desktop with a
    // global menu takes it from here through Qt's platform theme.
    m_menuBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    MainMenu::shared().show(m_menuBar);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addWidget(m_menuBar);
    layout->addWidget(m_tabStrip);
    // The stretch of 1 gives the content the height that the bars do not need.
    layout->addWidget(m_stack, 1);
    updateMargins();

    connect(m_titleBar, &TitleBar::closeClicked, this, &QWidget::close);
    connect(m_titleBar, &TitleBar::minimizeClicked, this, &QWidget::showMinimized);
    connect(m_titleBar, &TitleBar::zoomClicked, this, &WindowFrame::zoom);
    connect(m_titleBar, &TitleBar::doubleClicked, this, &WindowFrame::zoom);
    connect(m_titleBar, &TitleBar::dragPressed, this, &WindowFrame::beginTitleBarDrag);
    connect(m_titleBar, &TitleBar::dragMoved, this, &WindowFrame::continueTitleBarDrag);
    connect(m_titleBar, &TitleBar::dragReleased, this, &WindowFrame::endTitleBarDrag);
    connect(group, &TabGroup::selectedWindowChanged, this, &WindowFrame::showSelectedWindow);
    connect(group, &TabGroup::windowsChanged, this, &WindowFrame::updateTabStrip);
    connect(m_tabStrip, &TabStrip::newTabRequested, this, &WindowFrame::requestNewTab);

    // Windows that joined the group before this frame connected to its signals are taken in here.
    // Their contents must be in the stack before showSelectedWindow() makes one of them current.
    for (Window *window : group->windows()) adoptWindow(window);
    showSelectedWindow();
    updateTabStrip();
    WindowOrder::shared().addFrame(this);
}

// The group must still exist here, since its windows are walked. Releasing them in the destructor
// body comes before QWidget deletes the children, so contents taken out of the stack are not
// deleted with it.
WindowFrame::~WindowFrame() {
    // Leaving the order first means that whoever hears of the resulting change no longer finds
    // this frame in frames().
    WindowOrder::shared().removeFrame(this);
    // Contents belong to their windows, which may outlive this frame.
    for (Window *window : m_group->windows()) releaseWindow(window);
}

Window *WindowFrame::selectedWindow() const { return m_group->selectedWindow(); }

QMenuBar *WindowFrame::menuBar() const { return m_menuBar; }

bool WindowFrame::isTabBarVisible() const { return !m_tabStrip->isHidden(); }

// The wish is remembered for a group of several windows too, where it shows no effect at first.
// With three tabs, passing false leaves the bar up; once the group is down to one window, the bar
// hides.
void WindowFrame::setTabBarVisible(bool visible) {
    m_loneTabBarShown = visible;
    updateTabStrip();
}

void WindowFrame::updateTabStrip() {
    // A lone window hides the bar unless it was asked for. Two or more windows pass on to the line
    // below and show it, and an empty group passes on too but hides it there.
    if (m_group->count() < 2 && m_group->count() > 0 && !m_loneTabBarShown) {
        m_tabStrip->hide();
        return;
    }
    m_tabStrip->setVisible(m_group->count() > 0);
}

void WindowFrame::requestNewTab() {
    Window *selected = selectedWindow();
    if (selected && selected->delegate()) selected->delegate()->newWindowForTab(*selected);
}

void WindowFrame::addTitlebarAccessory(QWidget *accessory) {
    // Refusing duplicates keeps one entry per accessory, so that a single removal is enough.
    if (!accessory || m_ownAccessories.contains(accessory)) return;
    m_ownAccessories.append(accessory);
    updateTitlebarAccessories();
}

void WindowFrame::removeTitlebarAccessory(QWidget *accessory) {
    // An accessory that is not the frame's own is left alone, so this call cannot take away one
    // that belongs to the selected window.
    if (!m_ownAccessories.removeOne(accessory)) return;
    m_titleBar->removeAccessory(accessory);
}

QList<QWidget *> WindowFrame::titlebarAccessories() const { return m_titleBar->accessories(); }

QSize WindowFrame::frameSizeForContentSize(const QSize &content) const {
    // Title bar, menu bar (and a tab bar) stack above the content; the layout knows their heights
    // even before the frame is first shown.
    layout()->activate();
    // Whatever surrounds the content is the difference between the two sizes. If a frame of 660 x
    // 420 leaves the stack 650 x 340, the surroundings take 10 x 80, and content of 800 x 600
    // needs a frame of 810 x 680.
    return content + (size() - m_stack->size());
}

void WindowFrame::updateTitlebarAccessories() {
    QList<QWidget *> wanted;
    // An accessory deleted elsewhere leaves a null pointer in the list, which is skipped here.
    for (const QPointer<QWidget> &accessory : std::as_const(m_ownAccessories))
        if (accessory) wanted.append(accessory.data());
    if (Window *selected = selectedWindow()) wanted += selected->titlebarAccessories();
    // Only the selected window's accessories stay; the others go back to their windows, hidden.
    // Compared by hand: QList's == hands empty lists' null data to memcmp.
    const QList<QWidget *> shown = m_titleBar->accessories();
    // This runs at every selection or content change, so an unchanged list returns before the bar
    // is touched.
    if (shown.size() == wanted.size() && std::equal(shown.begin(), shown.end(), wanted.begin())) return;
    // The bar is emptied and filled again instead of patched, because the order counts: the
    // frame's own accessories come before the window's.
    for (QWidget *accessory : shown) m_titleBar->removeAccessory(accessory);
    for (QWidget *accessory : std::as_const(wanted)) m_titleBar->addAccessory(accessory);
}

bool WindowFrame::isZoomed() const { return windowState() & Qt::WindowMaximized; }

void WindowFrame::zoom() {
    if (isZoomed())
        showNormal();
    else
        showMaximized();
}

void WindowFrame::orderFront() {
    // Only the minimised bit is cleared, so a frame that was zoomed before it was minimised comes
    // back zoomed.
    if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    // Raising need not activate the frame, and show() on a visible frame sends no show event, so
    // the order has to be told directly.
    WindowOrder::shared().bringToFront(this);
}

void WindowFrame::beginSheet(QDialog *sheet, std::function<void(int)> completion) {
    if (!sheet) return;
    // The overload with flags is needed: setParent() with a parent alone would drop the window
    // type and embed the dialog in the frame as an ordinary child.
    sheet->setParent(this, sheet->windowFlags() | Qt::Dialog);
    sheet->setWindowModality(Qt::WindowModal);
    m_sheets.append(Sheet{sheet, std::move(completion)});
    // A size of 1 means that no other sheet is queued, so this one starts at once. With a size of
    // 2 it waits until the finished handler of the one before it calls startNextSheet().
    if (m_sheets.size() == 1) startNextSheet();
}

QDialog *WindowFrame::attachedSheet() const {
    for (const Sheet &sheet : m_sheets)
        if (sheet.dialog) return sheet.dialog.data();
    return nullptr;
}

// Entries at the head of the queue whose dialog has been deleted are dropped, and their
// completions do not run.
void WindowFrame::startNextSheet() {
    while (!m_sheets.isEmpty() && !m_sheets.first().dialog) m_sheets.removeFirst();
    if (m_sheets.isEmpty()) return;
    QDialog *dialog = m_sheets.first().dialog.data();
    connect(
        dialog, &QDialog::finished, this,
        [this, dialog](int result) {
            // Only the sheet at the head may take an entry off the queue; otherwise another
            // sheet's completion would run with this dialog's result.
            if (m_sheets.isEmpty() || m_sheets.first().dialog != dialog) return;
            // The entry leaves the queue before the completion runs, so attachedSheet() no longer
            // returns the finished dialog from inside it.
            const std::function<void(int)> completion = m_sheets.takeFirst().completion;
            if (completion) completion(result);
            startNextSheet();
        },
        Qt::SingleShotConnection);
    dialog->open();
}

void WindowFrame::adoptWindow(Window *window) {
    connect(window, &Window::titleChanged, this, &WindowFrame::updateTitle);
    connect(window, &Window::documentEditedChanged, this, &WindowFrame::updateTitle);
    connect(window, &Window::levelChanged, this, &WindowFrame::applyLevel);
    // Changes to an unselected window's accessories are passed over here; showSelectedWindow()
    // picks them up when that window is selected.
    connect(window, &Window::titlebarAccessoriesChanged, this, [this, window] {
        if (window == selectedWindow()) updateTitlebarAccessories();
    });
    connect(window, &Window::contentViewChanged, this, [this, window] {
        if (QWidget *content = window->contentView(); content && m_stack->indexOf(content) < 0)
            m_stack->addWidget(content);
        showSelectedWindow();
    });
    if (QWidget *content = window->contentView()) m_stack->addWidget(content);
    refreshWindowStates();
}

void WindowFrame::releaseWindow(Window *window) {
    // This also cuts the lambdas connected in adoptWindow(), because they were given this frame as
    // their context object.
    disconnect(window, nullptr, this, nullptr);
    if (QWidget *content = window->contentView(); content && m_stack->indexOf(content) >= 0) {
        m_stack->removeWidget(content);
        content->hide();
        // removeWidget() leaves the content a child of the stack, and it would be deleted together
        // with the frame. Clearing the parent hands it back to its window.
        content->setParent(nullptr);
    }
    for (QWidget *accessory : window->titlebarAccessories()) m_titleBar->removeAccessory(accessory);
    // These are the three values that refreshWindowStates() sends: without a frame the window is
    // not visible, not minimised and not active.
    window->updateFrameState(false, false, false);
}

void WindowFrame::showSelectedWindow() {
    if (Window *selected = selectedWindow(); selected && selected->contentView())
        m_stack->setCurrentWidget(selected->contentView());
    updateTitlebarAccessories();
    updateTitle();
    applyLevel();
    // Selecting another tab changes the key window without any activation event, so the states are
    // sent from here as well.
    refreshWindowStates();
}

void WindowFrame::updateTitle() {
    Window *selected = selectedWindow();
    const QString title = selected ? selected->title() : QString();
    const bool edited = selected && selected->isDocumentEdited();
    m_titleBar->setTitle(title, edited);
    // The window manager's title carries the marker the platform's way ("[*]").
    setWindowTitle(title + QStringLiteral("[*]"));
    // The title with its "[*]" has to be set before this, since Qt warns when a widget without
    // that placeholder is marked as modified.
    setWindowModified(edited);
    setAccessibleName(title);
}

void WindowFrame::applyLevel() {
    Window *selected = selectedWindow();
    const bool floating = selected && selected->level() == WindowLevel::floating;
    // An unchanged level stops here, so the flags are touched only when floating really switches.
    // No selected window counts as not floating.
    if (floating == m_floating) return;
    m_floating = floating;
    const Qt::WindowFlags flags =
        floating ? windowFlags() | Qt::WindowStaysOnTopHint : windowFlags() & ~Qt::WindowStaysOnTopHint;
    // Changing the widget's flags would re-create and re-show the window: set the platform
    // window's flag instead and only record it on the widget.
    if (QWindow *handle = windowHandle()) {
        handle->setFlag(Qt::WindowStaysOnTopHint, floating);
        overrideWindowFlags(flags);
    } else {
        // With no platform window yet there is nothing to re-create, so the ordinary setter will
        // do.
        setWindowFlags(flags);
    }
}

void WindowFrame::refreshWindowStates() {
    // Qt still calls a minimised widget visible, so the minimised state has to be ruled out
    // separately.
    const bool visible = isVisible() && !isMinimized();
    const bool active = visible && isActiveWindow();
    for (Window *window : m_group->windows())
        window->updateFrameState(visible, isMinimized(), active && window == selectedWindow());
    // The windows have their new states by now, so a listener to a key window change reads current
    // values from them.
    WindowOrder::shared().frameStateChanged();
}

void WindowFrame::updateMargins() {
    // The resize edges are the frame's own margin; a zoomed frame has none.
    const int border = isZoomed() || isFullScreen() ? 0 : resizeBorder;
    // No child covers the margin, so mouse events there reach the frame itself and can start a
    // resize.
    layout()->setContentsMargins(border, border, border, border);
}

void WindowFrame::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (!isZoomed()) {
        painter.setPen(palette().color(QPalette::Mid));
        // A one pixel pen draws right and bottom lines just outside the rectangle's size. For a
        // frame 660 wide the adjusted width of 659 puts the right line on column 659, the last
        // one.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void WindowFrame::changeEvent(QEvent *event) {
    if (event->type() == QEvent::WindowStateChange) {
        updateMargins();
        refreshWindowStates();
    } else if (event->type() == QEvent::ActivationChange) {
        // Only gaining activation moves the frame to the front; losing it changes the states
        // alone.
        if (isActiveWindow()) WindowOrder::shared().bringToFront(this);
        refreshWindowStates();
    }
    QWidget::changeEvent(event);
}

void WindowFrame::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The platform window exists now: carry a level chosen while hidden over to it.
    if (QWindow *handle = windowHandle()) handle->setFlag(Qt::WindowStaysOnTopHint, m_floating);
    WindowOrder::shared().bringToFront(this);
    refreshWindowStates();
}

void WindowFrame::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    // The base call comes first, and isVisible() is already false here, so the windows learn that
    // they are hidden.
    refreshWindowStates();
}

void WindowFrame::closeEvent(QCloseEvent *event) {
    // Closing the frame closes its selected window; the frame closes with it only when that was
    // its last shown window, so close() reports what happened.
    Window *selected = selectedWindow();
    // A refusal keeps the window and the frame open, and QWidget::close() then returns false.
    if (selected && !selected->performClose()) {
        event->ignore();
        return;
    }
    // If another tab was selected in place of the closed one and the frame is still shown, the
    // event is refused and the frame stays. An empty group or a frame that is already hidden lets
    // it through.
    event->setAccepted(!selectedWindow() || isHidden());
}

bool WindowFrame::movesByHand() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

QRect WindowFrame::availableAreaAt(const QPoint &global) const {
    QScreen *screen = QGuiApplication::screenAt(global);
    if (!screen) screen = this->screen();
    // The area spans all screens of the virtual desktop, so that a frame can be dragged from one
    // to the next. The fallback above covers a pointer that is on no screen.
    return screen ? screen->availableVirtualGeometry() : QRect();
}

void WindowFrame::beginTitleBarDrag(const QPoint &global) {
    // A press only prepares the drag. Until the pointer has gone far enough, nothing moves and no
    // signal is sent, so plain clicks stay clicks.
    m_drag = Drag::pending;
    m_dragEdges = {};
    m_dragStart = global;
    m_dragStartGeometry = geometry();
}

void WindowFrame::continueTitleBarDrag(const QPoint &global) {
    if (m_drag == Drag::pending) {
        // Horizontal and vertical distance are added up. With a drag distance of 10, a move of 6
        // across and 3 down is still a click, while 6 and 4 start the drag.
        if ((global - m_dragStart).manhattanLength() < QApplication::startDragDistance()) return;
        if (isZoomed()) {
            // Dragging a zoomed frame restores it under the pointer, keeping the grabbed point.
            const double ratio = width() > 0 ? double(m_dragStart.x() - x()) / width() : 0.5;
            // The ratio has to be taken before this call, while x() and width() are still those of
            // the zoomed frame.
            showNormal();
            // For a zoomed frame 1920 wide at x 0, grabbed at 1440, the ratio is 0.75. With a
            // normal width of 660 the pointer belongs 495 from the left, so the frame starts at
            // 945. Vertically the pointer is placed at half the title bar's height.
            m_dragStartGeometry = QRect(QPoint(m_dragStart.x() - int(ratio * normalGeometry().width()),
                                               m_dragStart.y() - m_titleBar->height() / 2),
                                        normalGeometry().size());
        }
        if (!movesByHand()) {
            // The window system takes over from here. With the state back at none, later moves and
            // the release are passed over, so this way of moving sends the started signal but
            // neither moved nor finished.
            m_drag = Drag::none;
            announceTitleBarDrag(global);
            if (QWindow *handle = windowHandle()) handle->startSystemMove();
            return;
        }
        m_drag = Drag::moving;
        announceTitleBarDrag(global);
    }
    if (m_drag != Drag::moving) return;
    // The position comes from the starting geometry and the whole distance, not from the last
    // step. A frame held back by the limits below therefore meets the grabbed point again when the
    // pointer returns.
    const QRect moved = m_dragStartGeometry.translated(global - m_dragStart);
    // The title bar lies below the resize margin, so its lower edge is measured from the frame's
    // top with that margin included.
    const int titleBarTop = m_titleBar->y();
    move(FrameGeometry::reachableOrigin(moved, titleBarTop + m_titleBar->height(), availableAreaAt(global)));
    Q_EMIT titleBarDragMoved(global);
}

void WindowFrame::announceTitleBarDrag(const QPoint &global) {
    Q_EMIT titleBarDragStarted(global);
    if (Window *selected = selectedWindow()) Q_EMIT selected->titleBarDragStarted(global);
}

void WindowFrame::endTitleBarDrag(const QPoint &global) {
    // The state is read before it is cleared. A press that stayed pending ends without a finished
    // signal, matching the started signal it never sent.
    const bool moved = m_drag == Drag::moving;
    m_drag = Drag::none;
    if (moved) Q_EMIT titleBarDragFinished(global);
}

void WindowFrame::mousePressEvent(QMouseEvent *event) {
    const Qt::Edges edges =
        isZoomed() ? Qt::Edges() : FrameGeometry::edgesAt(size(), event->position().toPoint(), resizeBorder);
    if (event->button() != Qt::LeftButton || !edges) return QWidget::mousePressEvent(event);
    if (!movesByHand()) {
        if (QWindow *handle = windowHandle()) handle->startSystemResize(edges);
        return;
    }
    m_drag = Drag::resizing;
    m_dragEdges = edges;
    m_dragStart = event->globalPosition().toPoint();
    m_dragStartGeometry = geometry();
}

void WindowFrame::mouseMoveEvent(QMouseEvent *event) {
    // The held button is checked as well, so a resize whose release did not arrive stops following
    // the pointer.
    if (m_drag == Drag::resizing && (event->buttons() & Qt::LeftButton)) {
        const QPoint delta = event->globalPosition().toPoint() - m_dragStart;
        setGeometry(FrameGeometry::resized(m_dragStartGeometry, m_dragEdges, delta, minimumSize()));
        return;
    }
    const Qt::Edges edges =
        isZoomed() ? Qt::Edges() : FrameGeometry::edgesAt(size(), event->position().toPoint(), resizeBorder);
    // A corner is exactly two edges, hence the comparison with ==. A single edge fails both corner
    // tests and is caught by the & tests further down.
    const bool diagonalDown = edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge);
    const bool diagonalUp = edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge);
    if (diagonalDown)
        setCursor(Qt::SizeFDiagCursor);
    else if (diagonalUp)
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

void WindowFrame::mouseReleaseEvent(QMouseEvent *event) {
    if (m_drag == Drag::resizing && event->button() == Qt::LeftButton) {
        m_drag = Drag::none;
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void WindowFrame::contextMenuEvent(QContextMenuEvent *event) {
    // The menu goes to whichever window is selected now: the frame outlives its tabs' moves.
    Window *window = selectedWindow();
    // With a sheet attached, neither menu signal is sent and the event goes to the base class,
    // which ignores it.
    if (!window || attachedSheet()) return QWidget::contextMenuEvent(event);
    // Everything above the selected window's content counts as title bar: the bar, the menus and
    // the tab bar's empty space (a tab's own menu is the tab bar's).
    if (event->pos().y() < m_stack->geometry().top())
        Q_EMIT window->titleBarContextMenuRequested(event->globalPos());
    else
        Q_EMIT window->backgroundContextMenuRequested(event->globalPos());
    event->accept();
}
