// TitlebarAccessoryRootView: fixed 28-point cells from the trailing edge.
#include "titlebar/TitlebarAccessoryRootView.h"

#include "titlebar/TitlebarActionSplit.h"

// Holds the title bar's controls in a row of square cells and places them again whenever the list
// or the strip's size changes. The caller sets the width separately from the controls, and the
// layout works from the actual width. Controls are held through guarded pointers, so one destroyed
// elsewhere drops out of the next layout.
TitlebarAccessoryRootView::TitlebarAccessoryRootView(QWidget *parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(tr("Title Bar Actions"));
}

QSize TitlebarAccessoryRootView::sizeHint() const { return {m_requiredWidth, TitlebarActionSplit::height}; }

void TitlebarAccessoryRootView::setRequiredWidth(int width) {
    if (m_requiredWidth == width) return;
    m_requiredWidth = width;
    setFixedWidth(width);
    updateGeometry();
}

QList<QWidget *> TitlebarAccessoryRootView::displayedControls() const {
    QList<QWidget *> controls;
    for (const QPointer<QWidget> &control : m_controls)
        if (control) controls.append(control);
    return controls;
}

void TitlebarAccessoryRootView::setDisplayedControls(const QList<QWidget *> &controls) {
    // Dropped controls are hidden but stay children of the strip, so they can be shown again
    // later.
    for (const QPointer<QWidget> &old : std::as_const(m_controls))
        if (old && !controls.contains(old.data())) old->hide();
    m_controls.clear();
    for (QWidget *control : controls) {
        if (control->parentWidget() != this) control->setParent(this);
        // setParent() hides a widget, so show() has to come after it.
        control->show();
        m_controls.append(control);
    }
    layoutControls();
}

void TitlebarAccessoryRootView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutControls();
}

void TitlebarAccessoryRootView::layoutControls() {
    const QList<QWidget *> controls = displayedControls();
    const int side = TitlebarActionSplit::buttonSide;
    // With three controls in a 94-wide strip, x0 is 94 - 5 - 84 = 5. In a strip too narrow for
    // them it stops at 0 and the row runs past the right edge.
    const int x0 = std::max(0, width() - TitlebarActionSplit::trailingSpace - int(controls.size()) * side);
    const int y = (height() - side) / 2;
    for (int i = 0; i < controls.size(); ++i) controls[i]->setGeometry(x0 + side * i, y, side, side);
}
