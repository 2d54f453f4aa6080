// The quick actions in their order, as a list that can be reordered by dragging a row.
#pragma once

#include "preferences/QuickActionIdentifier.h"

#include <QAbstractListModel>
#include <optional>

class QuickActionPreferences;

// Rows are the store's orderedActions. A drag carries the source row as decimal text; a drop
// between rows asks for a move through moveRequested (queued by the pane, so the store changes
// after the view has finished its drop).
class QuickActionListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int rowHeight = 44;
    static inline const QString dragMimeType = QStringLiteral("application/x-com.quillet.quick-action-row");

    explicit QuickActionListModel(QuickActionPreferences &preferences, QObject *parent = nullptr);

    // Re-reads the order (the row views are rebuilt by whoever shows them).
    void reload();
    std::optional<QuickActionIdentifier> action(int row) const;

    // The row the dragged action lands on when dropped above proposedRow.
    static int destinationRow(int sourceRow, int proposedRow);
    // The dragged row number, when the data holds one: a whole decimal number, sign allowed.
    static std::optional<int> draggedRow(const QMimeData *data);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {dragMimeType}; }
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    // Views that move rows themselves on an internal drop land here with Qt's destination.
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count, const QModelIndex &destinationParent,
                  int destinationChild) override;

Q_SIGNALS:
    void moveRequested(int from, int to);

private:
    QuickActionPreferences &m_preferences;
    QList<QuickActionIdentifier> m_actions;
};
