// One of the close, minimise and zoom buttons at the leading end of a frame's title bar.
#pragma once

#include <QPushButton>

class WindowButton final : public QPushButton {
    Q_OBJECT
public:
    enum class Kind { close, minimize, zoom };

    WindowButton(Kind kind, QWidget *parent = nullptr);
    Kind kind() const { return m_kind; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
};
