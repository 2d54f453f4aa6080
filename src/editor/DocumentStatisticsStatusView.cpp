// DocumentStatisticsStatusView: a 24-pixel bar with a hairline border and a centred label.
#include "editor/DocumentStatisticsStatusView.h"

#include "editor/StatisticsStatusText.h"
#include "platform/core/Appearance.h"
#include "preferences/ChromeFont.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

DocumentStatisticsStatusView::DocumentStatisticsStatusView(QWidget *parent)
    : QWidget(parent), m_label(new QLabel(this)) {
    // Together with the fixed vertical policy this keeps the bar 24 pixels high whatever the
    // label's font asks for; only the width follows the layout.
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(tr("Document statistics"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(labelInset, 0, labelInset, 0);
    layout->setSpacing(0);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(ChromeFont::system(labelSize));
    m_label->setTextFormat(Qt::PlainText);
    layout->addWidget(m_label);
    applyColors();
}

void DocumentStatisticsStatusView::setStatistics(const DocumentStatistics &counts, bool selection) {
    setText(StatisticsStatusText::format(counts, selection));
}

// Equal text returns early, so repeated refreshes with the same counts cause no layout or repaint,
// and m_labelUpdates counts real changes only.
void DocumentStatisticsStatusView::setText(const QString &text) {
    if (m_label->text() == text) return;
    m_label->setText(text);
    ++m_labelUpdates;
}

QString DocumentStatisticsStatusView::text() const { return m_label->text(); }

// The label keeps its colour in its palette and must be given a new one, while the background and
// border are read afresh in paintEvent.
void DocumentStatisticsStatusView::applyColors() {
    const SemanticColors colors = SemanticColors::forAppearance(AppearancePalette::appearanceOf(palette()));
    QPalette labelPalette = m_label->palette();
    labelPalette.setColor(QPalette::WindowText, colors.secondaryLabel);
    m_label->setPalette(labelPalette);
    update();
}

void DocumentStatisticsStatusView::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) applyColors();
}

void DocumentStatisticsStatusView::paintEvent(QPaintEvent *) {
    const SemanticColors colors = SemanticColors::forAppearance(AppearancePalette::appearanceOf(palette()));
    QPainter painter(this);
    painter.fillRect(rect(), colors.textBackground);
    // A half-pixel border all round, drawn inside the bar so that it is never clipped.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.separator, 0.5));
    // The 0.5-wide pen reaches 0.25 to each side of the line. In a bar 24 high the lower edge lies
    // at 23.75, so the stroke covers 23.5 to 24.
    painter.drawRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25));
}
