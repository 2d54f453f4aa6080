// WindowButton: a round hover fill and a line glyph, both in the palette's colours.
#include "platform/windows/WindowButton.h"

#include <QPainter>
#include <QPainterPath>

// Draws a flat title-bar button by hand: a translucent disc while hovered or pressed, then a glyph
// chosen by the kind given at construction. The kind also sets the accessible name, which doubles
// as the tooltip. Colours come from the palette at each paint, so they follow the theme and the
// activation.
WindowButton::WindowButton(Kind kind, QWidget *parent) : QPushButton(parent), m_kind(kind) {
    switch (kind) {
    case Kind::close: setAccessibleName(tr("Close")); break;
    case Kind::minimize: setAccessibleName(tr("Minimize")); break;
    case Kind::zoom: setAccessibleName(tr("Zoom")); break;
    }
    setToolTip(accessibleName());
    // The title bar never takes focus away from the note.
    setFocusPolicy(Qt::NoFocus);
    setFlat(true);
    setFixedSize(sizeHint());
}

QSize WindowButton::sizeHint() const { return QSize(22, 22); }

void WindowButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 22-pixel button leaves a circle 18 pixels wide, centred at (11, 11).
    const QRectF circle = QRectF(rect()).adjusted(2, 2, -2, -2);
    if (underMouse() || isDown()) {
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(isDown() ? 0.22f : 0.12f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(circle);
    }
    const QPalette::ColorGroup group = window()->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    QPen pen(palette().color(group, QPalette::WindowText), 1.4);
    // An inactive frame uses the disabled text colour, the same dimming as the title's.
    if (group == QPalette::Inactive) pen.setColor(palette().color(QPalette::Disabled, QPalette::WindowText));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Clears the hover fill's brush; otherwise the zoom square would be filled too.
    painter.setBrush(Qt::NoBrush);
    const QPointF c = circle.center();
    // Glyphs reach 4 pixels either side of the centre, from 7 to 15.
    const qreal r = 4.0;
    switch (m_kind) {
    case Kind::close:
        painter.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
        painter.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
        break;
    case Kind::minimize: painter.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0)); break;
    case Kind::zoom: painter.drawRect(QRectF(c - QPointF(r, r), c + QPointF(r, r))); break;
    }
}
