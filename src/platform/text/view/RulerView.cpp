// The ruler base: thickness, coordinate conversion and the drawing entry point.
#include "platform/text/view/RulerView.h"

#include "platform/text/view/TextViewContainer.h"
#include "platform/text/view/TextView.h"

#include <QPaintEvent>
#include <QPainter>

// Base widget for a ruler beside a text view: it repaints when the view's visible rectangle or
// text changes and leaves the drawing to an overridable hook. The client view is looked up through
// the container on each call, but its signals are connected only here, so the container needs its
// text view before the ruler is built.
RulerView::RulerView(TextViewContainer *container) : QWidget(container), m_container(container) {
    if (TextView *client = clientView()) {
        connect(client, &TextView::visibleRectChanged, this, qOverload<>(&QWidget::update));
        connect(client, &TextView::textChanged, this, qOverload<>(&QWidget::update));
    }
}

RulerView::~RulerView() = default;

TextViewContainer *RulerView::container() const { return m_container; }

TextView *RulerView::clientView() const { return m_container ? m_container->textView() : nullptr; }

void RulerView::setRuleThickness(qreal thickness) {
    thickness = std::max<qreal>(thickness, 0);
    if (thickness == m_thickness) return;
    m_thickness = thickness;
    // A ruler that is not the client's current vertical one only stores its thickness.
    if (TextView *client = clientView(); client && client->verticalRuler() == this) client->tileRuler();
}

// Only y shifts with scrolling: with the visible top at 300, client y 340 becomes ruler y 40.
QPointF RulerView::convertFromClientView(const QPointF &point) const {
    const TextView *client = clientView();
    return client ? QPointF(point.x(), point.y() - client->visibleRect().top()) : point;
}

void RulerView::drawHashMarksAndLabelsInRect(QPainter &, const QRectF &) {}

void RulerView::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    drawHashMarksAndLabelsInRect(painter, QRectF(event->rect()));
}
