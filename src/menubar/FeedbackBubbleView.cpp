// FeedbackBubbleView: painted by hand so the flight into the tray icon needs no compositor.
#include "menubar/FeedbackBubbleView.h"

#include "menubar/PanelColors.h"
#include "preferences/ChromeFont.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

// Paints a plate with centred text from state its owner sets; each setter stores its values and
// schedules a repaint. The view runs no animation itself: the owner calls setFrame for every step.
// The widget must be larger than the plate, because the paint code insets it by fixed margins.
FeedbackBubbleView::FeedbackBubbleView(QWidget *parent) : QWidget(parent) {
    setFont(ChromeFont::system(12));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FeedbackBubbleView::setText(const QString &text) {
    m_text = text;
    update();
}

void FeedbackBubbleView::setOpaque(bool opaque) {
    m_opaque = opaque;
    update();
}

void FeedbackBubbleView::setFrame(qreal scale, qreal opacity, qreal textOpacity) {
    m_scale = scale;
    m_opacity = opacity;
    m_textOpacity = textOpacity;
    update();
}

int FeedbackBubbleView::textWidth() const {
    return static_cast<int>(std::ceil(fontMetrics().horizontalAdvance(m_text)));
}

void FeedbackBubbleView::paintEvent(QPaintEvent *) {
    const SemanticColors colours = PanelColors::of(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    const QPointF centre = QRectF(rect()).center();
    // Scales about the centre, not the top left corner: with a centre at x = 48 and a scale of
    // 0.5, a point at x = 8 lands on 28.
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);
    // The plate sits 8 points inside the window on each side, leaving room for the shadow.
    const QRectF plate = QRectF(rect()).adjusted(8, 6, -8, -10);
    QPainterPath path;
    path.addRoundedRect(plate, cornerRadius, cornerRadius);
    // The shadow goes first, 2 points lower, so the plate covers all but its lower rim.
    painter.fillPath(path.translated(0, 2), QColor(0, 0, 0, 28));
    QColor fill = colours.windowBackground;
    if (!m_opaque) fill.setAlphaF(0.92);
    painter.fillPath(path, fill);
    painter.strokePath(path, QPen(colours.separator, 0.5));
    // setOpacity replaces the earlier value, so the bubble's own opacity has to be multiplied in
    // again.
    painter.setOpacity(m_opacity * m_textOpacity);
    painter.setPen(colours.label);
    painter.setFont(font());
    painter.drawText(plate, Qt::AlignCenter, m_text);
}
