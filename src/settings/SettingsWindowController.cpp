// The settings window: placed once, brought to the front on every request, closing reported once.
#include "settings/SettingsWindowController.h"

#include "settings/SettingsViewController.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cmath>

SettingsWindowController::SettingsWindowController(QWidget *window, QObject *parent)
    : QObject(parent), m_window(window) {
    m_window->installEventFilter(this);
}

SettingsWindowController::~SettingsWindowController() {
    if (m_window) delete m_window.data();
}

QRect SettingsWindowController::placedFrame(const QRect &area, const QMargins &frameMargins) {
    const QRect inset = area.adjusted(placementInset, placementInset, -placementInset, -placementInset);
    const int titleBar = frameMargins.top() + frameMargins.bottom();
    const int width = std::min(inset.width(), SettingsViewController::preferredWidth);
    const int height = std::min(inset.height(), titleBar + SettingsViewController::preferredHeight);
    QRect frame(0, 0, width, height);
    frame.moveTopLeft(QPoint(inset.x() + (inset.width() - width) / 2, inset.y() + (inset.height() - height) / 2));
    return frame;
}

std::optional<QRect> SettingsWindowController::availableArea() const {
    if (m_visibleFrameProvider)
        if (std::optional<QRect> area = m_visibleFrameProvider(m_window)) return area;
    if (QScreen *screen = QGuiApplication::screenAt(QCursor::pos())) return screen->availableGeometry();
    if (QScreen *screen = QGuiApplication::primaryScreen()) return screen->availableGeometry();
    return std::nullopt;
}

QMargins SettingsWindowController::frameMargins() const {
    const QRect frame = m_window->frameGeometry();
    const QRect content = m_window->geometry();
    return {content.left() - frame.left(), content.top() - frame.top(), frame.right() - content.right(),
            frame.bottom() - content.bottom()};
}

void SettingsWindowController::place() {
    const std::optional<QRect> area = availableArea();
    if (!area) return;
    // The window manager's frame is known once the window is on screen; until then it counts as
    // none, and the window is placed again when the frame turns out otherwise.
    const QMargins margins = frameMargins();
    m_placedMargins = margins;
    const QRect placed = placedFrame(*area, margins);
    m_window->setFixedSize(placed.width() - margins.left() - margins.right(),
                           placed.height() - margins.top() - margins.bottom());
    m_window->move(placed.topLeft());
}

void SettingsWindowController::showSettings() {
    if (!m_window) return;
    const bool placing = !m_window->isVisible();
    if (placing) place();
    m_window->show();
    if (placing && frameMargins() != m_placedMargins) place();
    m_window->raise();
    m_window->activateWindow();
    m_window->setFocus(Qt::ActiveWindowFocusReason);
    // The window manager frames the window a moment later: until then a frame that turns out
    // otherwise places the window again (see eventFilter).
    if (placing) {
        m_awaitingFrame = true;
        QTimer::singleShot(frameWaitMs, this, [this] { m_awaitingFrame = false; });
    }
    // Once more after the window has become active.
    QPointer<QWidget> window(m_window);
    QTimer::singleShot(0, this, [window] {
        if (window && !window->focusWidget()) window->setFocus(Qt::ActiveWindowFocusReason);
    });
}

bool SettingsWindowController::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window && m_awaitingFrame && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        frameMargins() != m_placedMargins) {
        m_awaitingFrame = false;
        place();
    }
    if (watched == m_window && event->type() == QEvent::Close && m_didClose) {
        // Whatever was being edited commits before the window goes.
        if (QWidget *focus = m_window->focusWidget()) focus->clearFocus();
        std::function<void()> didClose = std::move(m_didClose);
        m_didClose = nullptr;
        didClose();
    }
    return QObject::eventFilter(watched, event);
}
