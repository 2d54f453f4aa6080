// Sizes and centres an open panel on the chosen screen, once at start and again when it activates.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <optional>

class QWidget;

// A window manager may place the panel itself after showing it; the second application, on
// activation, puts it back. Lives as long as the panel (its child) or until stop().
class OpenPanelSizingSession final : public QObject {
    Q_OBJECT
public:
    OpenPanelSizingSession(QWidget *panel, std::optional<QRect> visibleFrame);
    OpenPanelSizingSession(const OpenPanelSizingSession &) = delete;
    OpenPanelSizingSession &operator=(const OpenPanelSizingSession &) = delete;

    void start();
    void stop();
    void applySize();
    bool isObserving() const { return m_observing; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_panel;
    std::optional<QRect> m_visibleFrame;
    bool m_observing = false;
};
