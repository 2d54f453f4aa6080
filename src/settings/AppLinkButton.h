// A link-styled button that opens one of the program's links: underlined text in the link
// colour, wrapping at a width the layout sets, exposed to screen readers as a link.
#pragma once

#include "settings/AppLink.h"

#include <QAbstractButton>
#include <limits>

class AppLinkButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit AppLinkButton(AppLink link, QWidget *parent = nullptr);

    AppLink link() const { return m_link; }
    int maximumLayoutWidth() const { return m_maximumLayoutWidth; }
    void setMaximumLayoutWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QRect textBounds(int width) const;

    AppLink m_link;
    int m_maximumLayoutWidth = std::numeric_limits<int>::max();
};
