// The panel's rounded content: window background, a hairline border, thicker with more contrast.
#pragma once

#include <QWidget>

class PanelRootView final : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 12;
    explicit PanelRootView(QWidget *parent = nullptr);
    qreal borderWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
};
