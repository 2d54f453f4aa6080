// PanelTextButton: elided in the middle so both the start and the end of a file name stay visible.
#include "menubar/PanelTextButton.h"

#include "menubar/PanelColors.h"
#include "preferences/ChromeFont.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// Used by the size hint, the eliding and the drawing; all three must agree, or a title would be
// cut although its hinted width was granted.
constexpr int textInset = 4;
}

PanelTextButton::PanelTextButton(QWidget *parent) : QAbstractButton(parent) {
    setFont(ChromeFont::system(13));
    setFocusPolicy(Qt::StrongFocus);
}

QSize PanelTextButton::sizeHint() const { return {fontMetrics().horizontalAdvance(text()) + 2 * textInset, 28}; }

QString PanelTextButton::displayedText() const {
    // A button 30 wide leaves 22 for the text; below 8 the width stays at 0 instead of turning
    // negative.
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, std::max(width() - 2 * textInset, 0));
}

void PanelTextButton::paintEvent(QPaintEvent *) {
    const SemanticColors colours = PanelColors::of(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hasFocus()) {
        QPainterPath ring;
        // The pen is 2 wide, so an inset of 1 keeps the whole ring inside the widget.
        ring.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
        painter.strokePath(ring, QPen(PanelColors::withAlpha(colours.accent, 0.8), 2));
    }
    painter.setPen(colours.label);
    painter.setFont(font());
    painter.drawText(rect().adjusted(textInset, 0, -textInset, 0), m_alignment, displayedText());
}
