// A vertical ruler at the left of a text view's viewport, for line numbers and the like.
#pragma once

#include <QPointer>
#include <QWidget>

class TextViewContainer;
class TextView;

// Placed and sized by the text view (its height is the viewport's, its width the thickness).
// It redraws whenever the client view scrolls, is relaid out or its text changes; subclasses
// draw in drawHashMarksAndLabelsInRect().
class RulerView : public QWidget {
    Q_OBJECT

public:
    explicit RulerView(TextViewContainer *container);
    ~RulerView() override;

    TextViewContainer *container() const;
    TextView *clientView() const;
    qreal ruleThickness() const { return m_thickness; }
    // Re-tiles the client view when it changes.
    void setRuleThickness(qreal thickness);
    // Ruler coordinates of a point in the client view's coordinates.
    QPointF convertFromClientView(const QPointF &point) const;

protected:
    // rect is in ruler coordinates; the base class draws nothing.
    virtual void drawHashMarksAndLabelsInRect(QPainter &painter, const QRectF &rect);
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<TextViewContainer> m_container;
    qreal m_thickness = 28;
};
