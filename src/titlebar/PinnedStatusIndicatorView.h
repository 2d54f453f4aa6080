// The small accent-coloured dot at the end of a title bar that has no action buttons, telling that
// the window is pinned above the others.
#pragma once

#include <QWidget>

class PinnedStatusIndicatorView final : public QWidget {
    Q_OBJECT
public:
    explicit PinnedStatusIndicatorView(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {16, 32}; }
    // A 6-point circle, 5 points from the right edge, centred vertically.
    QRectF dotRect() const;
    QColor dotColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
};
