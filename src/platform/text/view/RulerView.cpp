// The ruler base: thickness, coordinate conversion and the drawing entry point.
#include "platform/text/view/RulerView.h"

#include "platform/text/view/TextScrollView.h"
#include "platform/text/view/TextView.h"

#include <QPaintEvent>
#include <QPainter>

RulerView::RulerView(TextScrollView *scrollView) : QWidget(scrollView), m_scrollView(scrollView) {
    if (TextView *client = clientView()) {
        connect(client, &TextView::visibleRectChanged, this, qOverload<>(&QWidget::update));
        connect(client, &TextView::textChanged, this, qOverload<>(&QWidget::update));
    }
}

RulerView::~RulerView() = default;

TextView *RulerView::clientView() const {
    return m_scrollView ? m_scrollView->textView() : nullptr;
}

void RulerView::setRuleThickness(qreal thickness) {
    thickness = std::max<qreal>(thickness, 0);
    if (thickness == m_thickness) return;
    m_thickness = thickness;
    if (TextView *client = clientView(); client && client->verticalRuler() == this) client->tileRuler();
}

QPointF RulerView::convertFromClientView(const QPointF &point) const {
    const TextView *client = clientView();
    return client ? QPointF(point.x(), point.y() - client->visibleRect().top()) : point;
}

void RulerView::drawHashMarksAndLabelsInRect(QPainter &, const QRectF &) {}

void RulerView::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    drawHashMarksAndLabelsInRect(painter, QRectF(event->rect()));
}
