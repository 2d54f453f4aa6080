// A borderless text button of the panel (a row's title, ‹ Back); long titles lose their middle.
#pragma once

#include <QAbstractButton>

class PanelTextButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit PanelTextButton(QWidget *parent = nullptr);
    void setAlignment(Qt::Alignment alignment) {
        m_alignment = alignment;
        update();
    }
    QSize sizeHint() const override;
    // The title as drawn in the present width.
    QString displayedText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
