// The application's item in the desktop's system tray: a code-drawn note icon, its place on the
// screen for the panel below it, and a short pulse.
#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRect>
#include <functional>
#include <memory>

class QSystemTrayIcon;

class StatusItem final : public QObject {
    Q_OBJECT
public:
    static constexpr int iconPoints = 18;

    // Shows the item at once. Without a tray host, one line goes to the log and the item waits
    // for a host to appear.
    explicit StatusItem(QObject *parent = nullptr);
    ~StatusItem() override;

    // The icon colour: dark strokes on a light tray, light ones on a dark tray.
    void setDark(bool dark);
    bool isDark() const { return m_dark; }

    // Where the item is on the screen: the tray's own geometry when it reports one (XEmbed), else
    // a small square around the pointer position taken at the last activation.
    QRect buttonRect() const;
    // Seconds on a steady clock at the last activation; actions for the same time act once.
    double lastActivationTime() const { return m_lastActivationTime; }

    // Draws one frame of a pulse: the icon scaled about its centre and faded.
    void setPulseFrame(qreal scale, qreal opacity);

    QString toolTip() const;
    bool isTrayAvailable() const;

    // The 18-point icon: a rounded page with three lines of text and a caret.
    static QImage iconImage(const QColor &stroke, qreal devicePixelRatio = 1, qreal scale = 1, qreal opacity = 1);
    // The pointer rectangle used when the tray gives no geometry.
    static QRect pointerRect(const QPoint &pointer);
    // Seconds since an arbitrary fixed point; also the timestamps of activations.
    static double uptime();

    // A click at anchor, as the tray delivers it; tests call it directly.
    void activate(const QRect &anchor);

Q_SIGNALS:
    // A left click (or a keyboard activation) on the item; anchor is buttonRect() at that moment.
    void activated(const QRect &anchor, double timestamp);

private:
    void applyIcon(qreal scale = 1, qreal opacity = 1);

    std::unique_ptr<QSystemTrayIcon> m_tray;
    QRect m_pointerRect;
    double m_lastActivationTime = -1;
    bool m_dark = false;
};
