// The strip at the trailing end of the title bar holding the shown action buttons, right-aligned
// with a little space after the last one.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class TitlebarAccessoryRootView final : public QWidget {
    Q_OBJECT
public:
    explicit TitlebarAccessoryRootView(QWidget *parent = nullptr);

    void setDisplayedControls(const QList<QWidget *> &controls);
    QList<QWidget *> displayedControls() const;
    int requiredWidth() const { return m_requiredWidth; }
    void setRequiredWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutControls();

    QList<QPointer<QWidget>> m_controls;
    int m_requiredWidth = 0;
};
