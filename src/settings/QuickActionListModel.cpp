// The quick actions in their order, as a list that can be reordered by dragging a row.
#include "settings/QuickActionListModel.h"

#include "preferences/QuickActionPreferences.h"
#include "preferences/QuickActionPresentation.h"
#include "preferences/RawValueEnum.h"

#include <QMimeData>
#include <QSize>
#include <QRegularExpression>

// Mirrors the stored order of the quick actions in a flat list and turns drags into requests to
// move a row. mimeData writes the source row as text, dropMimeData reads it back through
// draggedRow, and destinationRow converts the gap into a final row for moveRequested. The model
// doesn't reorder its own copy: that is replaced only by reload, which has to follow a change in
// the store for views to see it.
QuickActionListModel::QuickActionListModel(QuickActionPreferences &preferences, QObject *parent)
    : QAbstractListModel(parent), m_preferences(preferences), m_actions(preferences.orderedActions()) {}

void QuickActionListModel::reload() {
    // The new order must be read between the two reset calls, so that views discard their old
    // indexes first.
    beginResetModel();
    m_actions = m_preferences.orderedActions();
    endResetModel();
}

std::optional<QuickActionIdentifier> QuickActionListModel::action(int row) const {
    // The range check for data, mimeData and moveRows as well; an invalid index has row -1 and
    // gives none.
    if (row < 0 || row >= m_actions.size()) return std::nullopt;
    return m_actions[row];
}

int QuickActionListModel::destinationRow(int sourceRow, int proposedRow) {
    // Taking the row out moves later ones up by one: row 1 dropped above 4 lands on 3, while row 3
    // dropped above 1 lands on 1. Row 2 dropped above 2 or 3 stays on 2.
    return sourceRow < proposedRow ? proposedRow - 1 : proposedRow;
}

std::optional<int> QuickActionListModel::draggedRow(const QMimeData *data) {
    if (!data || !data->hasFormat(dragMimeType)) return std::nullopt;
    // toInt ignores spaces around a number, so the pattern is what refuses " 3".
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    const QString text = QString::fromUtf8(data->data(dragMimeType));
    if (!wholeNumber.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const int row = text.toInt(&ok);
    // The pattern sets no limit on length, so a number too large for an int is caught here.
    if (!ok) return std::nullopt;
    return row;
}

int QuickActionListModel::rowCount(const QModelIndex &parent) const {
    // Rows have no children; without this a view could take the list for an endless tree.
    return parent.isValid() ? 0 : int(m_actions.size());
}

QVariant QuickActionListModel::data(const QModelIndex &index, int role) const {
    const std::optional<QuickActionIdentifier> item = action(index.row());
    if (!item || index.parent().isValid()) return {};
    switch (role) {
    // No display text: the row views draw the rows, and text under them would show through.
    case Qt::AccessibleTextRole: return QuickActionPresentation::shortTitle(*item);
    case Qt::UserRole: return rawValue(*item);
    case Qt::SizeHintRole: return QSize(0, rowHeight);
    default: return {};
    }
}

Qt::ItemFlags QuickActionListModel::flags(const QModelIndex &index) const {
    // Drops go between rows, never onto one.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QMimeData *QuickActionListModel::mimeData(const QModelIndexList &indexes) const {
    // Only the first index travels, since a drag moves a single row. The caller owns the returned
    // object.
    if (indexes.isEmpty() || !action(indexes.first().row())) return nullptr;
    auto *data = new QMimeData;
    data->setData(dragMimeType, QByteArray::number(indexes.first().row()));
    return data;
}

bool QuickActionListModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int, int,
                                           const QModelIndex &parent) const {
    // Looks at the format alone; the row number inside is parsed when the drop happens.
    return action == Qt::MoveAction && !parent.isValid() && data && data->hasFormat(dragMimeType);
}

bool QuickActionListModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                        const QModelIndex &parent) {
    if (!canDropMimeData(data, action, row, column, parent)) return false;
    const std::optional<int> source = draggedRow(data);
    if (!source) return false;
    // Below the last row the view proposes no row: that is the end of the list.
    const int proposed = row < 0 ? rowCount() : row;
    // In a list of five, row 0 dropped below the last row has a proposed row of 5 and asks for a
    // move to 4.
    Q_EMIT moveRequested(*source, destinationRow(*source, proposed));
    return true;
}

bool QuickActionListModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                                    const QModelIndex &destinationParent, int destinationChild) {
    // moveRequested carries a single row, so a move of several is refused.
    if (sourceParent.isValid() || destinationParent.isValid() || count != 1 || !action(sourceRow)) return false;
    // destinationChild names the row to insert before, as a drop does, so the same conversion
    // applies.
    Q_EMIT moveRequested(sourceRow, destinationRow(sourceRow, destinationChild));
    return true;
}
