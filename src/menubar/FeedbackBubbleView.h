// The capture bubble itself: a rounded plate with the preview text, drawn at any scale and opacity.
#pragma once

#include <QWidget>

class FeedbackBubbleView final : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 9;
    explicit FeedbackBubbleView(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    // Without the translucent material the plate is the opaque window background.
    void setOpaque(bool opaque);
    bool isOpaque() const { return m_opaque; }
    // The departure: the whole bubble's scale (about its centre) and opacity, the text's opacity.
    void setFrame(qreal scale, qreal opacity, qreal textOpacity);
    qreal scale() const { return m_scale; }
    qreal opacity() const { return m_opacity; }
    int textWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    bool m_opaque = false;
    qreal m_scale = 1;
    qreal m_opacity = 1;
    qreal m_textOpacity = 1;
};
