// PanelSelectionRow: drawn at low alpha in the label colour so it suits light and dark panels.
#include "menubar/PanelSelectionRow.h"

#include "menubar/MenuBarPanelRowView.h"
#include "menubar/PanelColors.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

// Draws what lies behind a row's contents and leaves the contents to the cell, a child that fills
// the whole row. The two setters store a state and repaint only when it changes, while the focus
// is looked up at the time of painting.
PanelSelectionRow::PanelSelectionRow(QWidget *parent) : QWidget(parent), m_cell(new MenuBarPanelRowView(this)) {}

void PanelSelectionRow::setCurrentDocument(bool current) {
    if (current == m_currentDocument) return;
    m_currentDocument = current;
    update();
}

void PanelSelectionRow::setDrawsSeparator(bool draws) {
    if (draws == m_drawsSeparator) return;
    m_drawsSeparator = draws;
    update();
}

// False when no widget of the application has the focus. isAncestorOf does not count the row
// itself, only widgets within it.
bool PanelSelectionRow::hasFocusInside() const {
    const QWidget *focus = QApplication::focusWidget();
    return focus && isAncestorOf(focus);
}

// There is no layout, so this is what keeps the cell as large as the row.
void PanelSelectionRow::resizeEvent(QResizeEvent *) { m_cell->setGeometry(rect()); }

void PanelSelectionRow::paintEvent(QPaintEvent *) {
    const SemanticColors colours = PanelColors::of(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    // The highlight takes the place of the separator: a current row draws no line even when
    // m_drawsSeparator is set.
    if (m_currentDocument) {
        QPainterPath path;
        path.addRoundedRect(bounds.adjusted(0, 2, 0, -2), 7, 7);
        painter.fillPath(path, PanelColors::withAlpha(colours.label, 0.08));
    } else if (m_drawsSeparator) {
        painter.setPen(QPen(PanelColors::withAlpha(colours.label, 0.08), 0.5));
        painter.drawLine(QPointF(6, bounds.bottom() - 0.5), QPointF(bounds.right() - 6, bounds.bottom() - 0.5));
    }
    // Independent of the branches above, so a current row can show both its highlight and the
    // outline.
    if (hasFocusInside()) {
        QPainterPath outline;
        outline.addRoundedRect(bounds.adjusted(0.5, 2.5, -0.5, -2.5), 7, 7);
        painter.strokePath(outline, QPen(PanelColors::withAlpha(colours.accent, 0.3), 0.5));
    }
}
