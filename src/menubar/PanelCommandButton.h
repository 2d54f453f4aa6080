// A command of the document panel (＋ New, Open…): a soft rounded fill that deepens on hover and press.
#pragma once

#include <QAbstractButton>

class PanelCommandButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit PanelCommandButton(const QString &title, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    bool isHovered() const { return m_hovered; }
    // The fill's alpha for the present state.
    qreal fillAlpha() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool m_hovered = false;
};
