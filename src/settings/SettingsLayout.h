// The building blocks the settings panes are made of: note labels, titled rows, rounded
// sections and the pane column.
#pragma once

#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace SettingsLayout {

// A wrapping label in the small font and the secondary text colour.
QLabel *noteLabel(const QString &text);
// [title, flexible space, control]: the control takes the title as its accessible name unless it
// already has one.
QWidget *row(const QString &title, QWidget *control);
// A box with rounded corners and a faint fill holding the rows, separated by thin lines.
QWidget *section(const QList<QWidget *> &rows, const QString &title = {}, int inset = 14);
// A column of sections and views, each as wide as the column.
QWidget *pane(const QList<QWidget *> &children);
// A pop-up whose items carry their raw values as data; at least 110 wide.
QComboBox *popup(const QList<QPair<QString, QString>> &titlesAndRawValues);
// Selects the item whose data is rawValue, without emitting a change.
void selectRawValue(QComboBox *popup, const QString &rawValue);

} // namespace SettingsLayout
