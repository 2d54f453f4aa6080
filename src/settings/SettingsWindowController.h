// The settings window: placed once in the middle of the screen in use, brought to the front on
// every request, and reporting its closing once.
#pragma once

#include <QObject>
#include <QPointer>
#include <QMargins>
#include <QRect>
#include <functional>
#include <optional>

class QWidget;

class SettingsWindowController final : public QObject {
    Q_OBJECT
public:
    static constexpr int placementInset = 12;

    // The area to place the window in; nothing means the screen under the pointer, else the
    // primary screen.
    using VisibleFrameProvider = std::function<std::optional<QRect>(QWidget *window)>;

    // Takes ownership of the window (a top-level widget).
    explicit SettingsWindowController(QWidget *window, QObject *parent = nullptr);
    ~SettingsWindowController() override;

    QWidget *settingsWindow() const { return m_window; }
    void setVisibleFrameProvider(VisibleFrameProvider provider) { m_visibleFrameProvider = std::move(provider); }
    // Called once, when the window closes.
    void setDidClose(std::function<void()> didClose) { m_didClose = std::move(didClose); }

    // Places the window when it is not on screen yet, then brings it to the front with the keys.
    void showSettings();

    // The frame for a window whose title bar and borders take `frameMargins`, centred in the area
    // inset by 12: at most 736 wide and the title bar plus 600 high,
    // and never larger than that area.
    static QRect placedFrame(const QRect &area, const QMargins &frameMargins);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    QMargins frameMargins() const;
    std::optional<QRect> availableArea() const;

    QPointer<QWidget> m_window;
    VisibleFrameProvider m_visibleFrameProvider;
    std::function<void()> m_didClose;
    QMargins m_placedMargins;
    bool m_awaitingFrame = false;
    static constexpr int frameWaitMs = 1000;
};
