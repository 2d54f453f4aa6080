// TitlebarTooltipPanel: measured in logical pixels, drawn in the palette of the window it serves.
#include "titlebar/TitlebarTooltipPanel.h"

#include "preferences/ChromeFont.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
// Measures a title and an optional badge, fixes the window's size to them, and paints both into
// the stored rectangles. setContent() has to run before the panel is placed or shown, since it
// alone sets the size and the rectangles. Measuring and painting share the font helpers here, so a
// font changed in one place keeps the text fitting its space.
QFont titleFont() { return ChromeFont::system(12, QFont::Medium); }
QFont badgeFont() { return ChromeFont::system(11, QFont::Medium); }
QColor withAlpha(QColor colour, qreal alpha) {
    colour.setAlphaF(alpha);
    return colour;
}
} // namespace

TitlebarTooltipPanel::TitlebarTooltipPanel()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    // Leaves the corners outside the rounded body see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAccessibleName(QStringLiteral("Tooltip"));
}

void TitlebarTooltipPanel::setContent(const QString &title, const QString &badge) {
    m_title = title;
    m_badge = badge;
    const QFontMetrics titleMetrics(titleFont());
    const QFontMetrics badgeMetrics(badgeFont());
    const int titleWidth = static_cast<int>(std::ceil(titleMetrics.horizontalAdvance(title)));
    const int titleHeight = titleMetrics.height();
    // The extra 16 is 8 of padding on each side, matching the inset used when the badge text is
    // drawn.
    const int badgeWidth =
        badge.isEmpty() ? 0 : static_cast<int>(std::ceil(badgeMetrics.horizontalAdvance(badge) + 16));
    const int gap = badge.isEmpty() ? 0 : 8;
    // The badge is 22 high, so the row never gets lower than that, even without a badge.
    const int rowHeight = std::max(22, titleHeight);
    // A title 60 wide and badge text 24 wide give a badge of 40 and a panel of 60 + 8 + 40 + 20 =
    // 128. The badge then starts at 78, which is 8 past the title's end at 70.
    const int w = static_cast<int>(std::ceil(titleWidth + gap + badgeWidth + 20.0));
    const int h = rowHeight + 12;
    m_titleRect = QRect(10, (h - titleHeight) / 2, titleWidth, titleHeight);
    m_badgeRect = badge.isEmpty() ? QRect() : QRect(w - 10 - badgeWidth, (h - 22) / 2, badgeWidth, 22);
    setFixedSize(w, h);
    setToolTip(QString());
    setAccessibleDescription(badge.isEmpty() ? title : title + u' ' + badge);
    update();
}

void TitlebarTooltipPanel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor label = palette().color(QPalette::WindowText);
    QPainterPath body;
    body.addRoundedRect(QRectF(rect()), 7, 7);
    painter.fillPath(body, palette().color(QPalette::Window));
    painter.strokePath(body, QPen(withAlpha(label, 0.12), 1));

    painter.setPen(label);
    painter.setFont(titleFont());
    painter.drawText(m_titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_title);
    if (m_badge.isEmpty()) return;
    QPainterPath badge;
    // Inset by half the 0.5 pen width, so the outline stays inside the badge rectangle.
    badge.addRoundedRect(QRectF(m_badgeRect).adjusted(0.25, 0.25, -0.25, -0.25), 10, 10);
    painter.fillPath(badge, withAlpha(label, 0.16));
    painter.strokePath(badge, QPen(withAlpha(label, 0.12), 0.5));
    painter.setFont(badgeFont());
    painter.setPen(label);
    painter.drawText(m_badgeRect.adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextSingleLine, m_badge);
}
