// The frame's own title bar: window buttons, the title with the edited marker, trailing accessories.
#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class WindowButton;

class TitleBar final : public QWidget {
    Q_OBJECT
public:
    explicit TitleBar(QWidget *parent = nullptr);

    void setTitle(const QString &title, bool edited);
    QString shownTitle() const;
    QColor titleColor() const;

    // Accessories sit at the trailing end, in the order added; the bar takes ownership.
    void addAccessory(QWidget *accessory);
    // Gives the accessory back to the caller, hidden and without a parent.
    void removeAccessory(QWidget *accessory);
    QList<QWidget *> accessories() const { return m_accessories; }

    WindowButton *closeButton() const { return m_close; }
    WindowButton *minimizeButton() const { return m_minimize; }
    WindowButton *zoomButton() const { return m_zoom; }

Q_SIGNALS:
    void closeClicked();
    void minimizeClicked();
    void zoomClicked();
    void doubleClicked();
    // Presses, moves and releases of the left button on the bar's empty parts, in global coordinates.
    void dragPressed(const QPoint &global);
    void dragMoved(const QPoint &global);
    void dragReleased(const QPoint &global);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateTitleColor();

    WindowButton *m_close;
    WindowButton *m_minimize;
    WindowButton *m_zoom;
    QLabel *m_title;
    QHBoxLayout *m_accessoryLayout;
    QList<QWidget *> m_accessories;
    bool m_pressed = false;
};
