// Shows the tooltip of the title-bar button under the pointer: after a short delay, or at once
// when the pointer moves on from a button whose tooltip was just showing.
#pragma once

#include "preferences/QuickActionShortcut.h"

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QWidget;
class TitlebarTooltipPanel;

class TitlebarHoverTooltipPresenter final {
public:
    static constexpr int delayMs = 350;
    static constexpr int handoffMs = 600;

    // now() gives milliseconds on a steady clock; tests pass their own.
    explicit TitlebarHoverTooltipPresenter(std::function<qint64()> now = {});
    ~TitlebarHoverTooltipPresenter();
    TitlebarHoverTooltipPresenter(const TitlebarHoverTooltipPresenter &) = delete;
    TitlebarHoverTooltipPresenter &operator=(const TitlebarHoverTooltipPresenter &) = delete;

    void showTooltip(const QString &title, const std::optional<QuickActionShortcut> &shortcut, QWidget *button);
    // The pointer left the button: a visible tooltip starts the hand-off window.
    void endHover();
    void dismissTooltip();

    bool isPending() const { return m_pending.isActive(); }
    bool isShowing() const;
    // Runs a pending presentation now, as the timer would (tests).
    void firePendingPresentation();
    TitlebarTooltipPanel *panel() const { return m_panel.get(); }

    // Where a panel of `size` goes for a button at `anchor` (global), kept inside `visible`: below
    // the button, or above it when there is no room below.
    static QRect placement(const QRect &anchor, const QSize &size, const QRect &visible);

private:
    void present(const QString &title, const std::optional<QuickActionShortcut> &shortcut, QWidget *button);

    std::function<qint64()> m_now;
    QTimer m_pending;
    std::function<void()> m_pendingPresentation;
    std::unique_ptr<TitlebarTooltipPanel> m_panel;
    QPointer<QWidget> m_lastTooltipButton;
    std::optional<qint64> m_hoverHandoffTime;
};
