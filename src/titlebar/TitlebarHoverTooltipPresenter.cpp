// TitlebarHoverTooltipPresenter: one panel, one pending presentation at a time.
#include "titlebar/TitlebarHoverTooltipPresenter.h"

#include "preferences/ShortcutDisplay.h"
#include "titlebar/TitlebarTooltipPanel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <chrono>

// Delays a tooltip with a single-shot timer, or shows it at once during a hand-off between
// buttons. Each request first cancels whatever is pending or visible, and both routes end in
// present(), which fills, places and shows one reused panel. endHover() records the time that
// opens the hand-off, while dismissTooltip() clears it.
TitlebarHoverTooltipPresenter::TitlebarHoverTooltipPresenter(std::function<qint64()> now) : m_now(std::move(now)) {
    if (!m_now)
        m_now = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    m_pending.setSingleShot(true);
    m_pending.setInterval(delayMs);
    QObject::connect(&m_pending, &QTimer::timeout, [this] { firePendingPresentation(); });
}

TitlebarHoverTooltipPresenter::~TitlebarHoverTooltipPresenter() { dismissTooltip(); }

bool TitlebarHoverTooltipPresenter::isShowing() const { return m_panel && m_panel->isVisible(); }

void TitlebarHoverTooltipPresenter::showTooltip(const QString &title,
                                                const std::optional<QuickActionShortcut> &shortcut, QWidget *button) {
    // Worked out before dismissTooltip(), which erases the hand-off time. If a tooltip ended at
    // 1000 ms, another button at 1600 shows at once and one at 1601 waits; going back to the same
    // button waits too.
    const bool immediate =
        button != m_lastTooltipButton.data() && m_hoverHandoffTime && m_now() - *m_hoverHandoffTime <= handoffMs;
    dismissTooltip();
    if (title.isEmpty() || !button || !button->window()->isActiveWindow()) return;
    if (immediate) {
        present(title, shortcut, button);
        return;
    }
    // The button may be destroyed during the delay, so the closure holds a guarded pointer and
    // checks the window and visibility again when it runs.
    QPointer<QWidget> target(button);
    m_pendingPresentation = [this, title, shortcut, target] {
        if (target && target->window()->isActiveWindow() && target->isVisible()) present(title, shortcut, target);
    };
    m_pending.start();
}

void TitlebarHoverTooltipPresenter::firePendingPresentation() {
    m_pending.stop();
    // The closure is moved out before it runs, because present() clears m_pendingPresentation and
    // would otherwise destroy the function being executed.
    if (auto presentation = std::exchange(m_pendingPresentation, {})) presentation();
}

void TitlebarHoverTooltipPresenter::endHover() {
    // Read before the panel is hidden, or it would be false every time.
    const bool wasShowing = isShowing();
    m_pending.stop();
    m_pendingPresentation = {};
    if (m_panel) m_panel->hide();
    // Leaving during the delay, with no tooltip visible, clears the hand-off, so the next button
    // waits in full.
    m_hoverHandoffTime = wasShowing ? std::optional<qint64>(m_now()) : std::nullopt;
}

void TitlebarHoverTooltipPresenter::dismissTooltip() {
    m_pending.stop();
    m_pendingPresentation = {};
    if (m_panel) m_panel->hide();
    m_hoverHandoffTime.reset();
}

QRect TitlebarHoverTooltipPresenter::placement(const QRect &anchor, const QSize &size, const QRect &visible) {
    int x = qRound(anchor.x() + (anchor.width() - size.width()) / 2.0);
    // QRect::bottom() is the last row inside, hence the + 1 before the gap of 6. An anchor at y
    // 100 with height 28 puts the panel at 134.
    int y = anchor.bottom() + 1 + 6;
    if (visible.isValid()) {
        if (y + size.height() > visible.bottom() + 1) y = anchor.top() - size.height() - 6;
        // The inner max keeps the upper limit from falling below the left edge, so a panel wider
        // than the screen area starts at its left.
        x = std::min(std::max(x, visible.left()), std::max(visible.left(), visible.right() + 1 - size.width()));
        y = std::min(std::max(y, visible.top()), std::max(visible.top(), visible.bottom() + 1 - size.height()));
    }
    return {QPoint(x, y), size};
}

void TitlebarHoverTooltipPresenter::present(const QString &title, const std::optional<QuickActionShortcut> &shortcut,
                                            QWidget *button) {
    m_pending.stop();
    m_pendingPresentation = {};
    if (!button->window()) return;
    if (!m_panel) m_panel = std::make_unique<TitlebarTooltipPanel>();
    m_panel->setPalette(button->palette());
    // Sets the panel's size, which placement() below depends on.
    m_panel->setContent(title, shortcut ? ShortcutDisplay::displayString(*shortcut) : QString());
    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
    QScreen *screen = button->screen() ? button->screen() : QGuiApplication::primaryScreen();
    const QRect visible = screen ? screen->availableGeometry() : QRect();
    m_panel->setGeometry(placement(anchor, m_panel->size(), visible));
    m_panel->show();
    m_lastTooltipButton = button;
    m_hoverHandoffTime.reset();
}
