// One row of the panel's list: the current note's soft highlight, the separator below, and the
// keyboard outline while the focus is inside the row. Holds the row's cell.
#pragma once

#include <QWidget>

class MenuBarPanelRowView;

class PanelSelectionRow final : public QWidget {
    Q_OBJECT
public:
    explicit PanelSelectionRow(QWidget *parent = nullptr);

    MenuBarPanelRowView *cell() const { return m_cell; }
    bool isCurrentDocument() const { return m_currentDocument; }
    void setCurrentDocument(bool current);
    bool drawsSeparator() const { return m_drawsSeparator; }
    void setDrawsSeparator(bool draws);
    // Whether the keyboard focus is on a view inside this row (then the outline shows).
    bool hasFocusInside() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    MenuBarPanelRowView *m_cell;
    bool m_currentDocument = false;
    bool m_drawsSeparator = false;
};
