// MenuBarPanel: a tool window above the others, without a frame, transparent around its rounded root.
#include "menubar/MenuBarPanel.h"

#include <QEvent>

MenuBarPanel::MenuBarPanel() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Quillet Documents"));
    setAccessibleName(tr("Quillet documents"));
}

void MenuBarPanel::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible() && m_deactivated) m_deactivated();
}
