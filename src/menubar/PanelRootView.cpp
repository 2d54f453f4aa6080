// PanelRootView: painted by hand so the translucent window shows only the rounded shape.
#include "menubar/PanelRootView.h"

#include "menubar/PanelColors.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

// Paints the panel's background and border as one rounded rectangle and leaves the corners outside
// it untouched. Colours and border width are read afresh at each paint, so a palette change needs
// no more than a repaint.
PanelRootView::PanelRootView(QWidget *parent) : QWidget(parent) {}

qreal PanelRootView::borderWidth() const { return PanelColors::increaseContrast() ? 1 : 0.5; }

void PanelRootView::paintEvent(QPaintEvent *) {
    const SemanticColors colours = PanelColors::of(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal border = borderWidth();
    // The pen is centred on the outline, so half its width is taken off each side to keep the
    // border inside the widget.
    const QRectF shape = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setPen(QPen(colours.separator, border));
    painter.setBrush(colours.windowBackground);
    painter.drawRoundedRect(shape, cornerRadius, cornerRadius);
}

void PanelRootView::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) update();
}
