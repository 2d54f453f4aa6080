// PanelCommandButton: the fill follows the pointer; the title is centred in the label colour.
#include "menubar/PanelCommandButton.h"

#include "menubar/PanelColors.h"
#include "preferences/ChromeFont.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

// Paints a push button by hand, with a fill that tells whether it is pressed or under the pointer.
// The enter, leave and hide events keep m_hovered, and paintEvent turns it into a strength through
// fillAlpha. Pressing, clicking and keys are left to QAbstractButton.
PanelCommandButton::PanelCommandButton(const QString &title, QWidget *parent) : QAbstractButton(parent) {
    setText(title);
    setFont(ChromeFont::system(13));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

QSize PanelCommandButton::sizeHint() const {
    // Adds 12 pixels on either side: a text 50 wide gives 74, while one 30 wide gives 54 and is
    // raised to 64.
    const int width = static_cast<int>(std::ceil(fontMetrics().horizontalAdvance(text()))) + 24;
    return {std::max(width, 64), 28};
}

qreal PanelCommandButton::fillAlpha() const {
    // Tested first because a pressed button is usually hovered too.
    if (isDown()) return 0.16;
    return m_hovered ? 0.12 : 0.08;
}

void PanelCommandButton::paintEvent(QPaintEvent *) {
    const SemanticColors colours = PanelColors::of(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(0.5, 2, -0.5, -2);
    QPainterPath path;
    path.addRoundedRect(shape, 7, 7);
    painter.fillPath(path, PanelColors::withAlpha(colours.label, fillAlpha()));
    if (PanelColors::increaseContrast()) painter.strokePath(path, QPen(colours.separator, 1));
    // Comes after the contrast outline, so the focus ring lies on top of it.
    if (hasFocus()) painter.strokePath(path, QPen(PanelColors::withAlpha(colours.accent, 0.8), 2));
    painter.setPen(isEnabled() ? colours.label : colours.secondaryLabel);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void PanelCommandButton::enterEvent(QEnterEvent *event) {
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    update();
}

void PanelCommandButton::leaveEvent(QEvent *event) {
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}

void PanelCommandButton::hideEvent(QHideEvent *event) {
    QAbstractButton::hideEvent(event);
    // A button hidden under the pointer must not look hovered when it is shown again.
    m_hovered = false;
}
