// A table model over an open db::Query. Rows are fetched from the query's
// cursor only as a view asks for them, so a result of a million rows opens at
// once; the model follows the query as it is reopened, closed or read further.
#pragma once

#include "db/Query.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <functional>
#include <optional>

namespace ui {

// One column of a grid, bound to a field of the result by name (compared
// without regard to case) or, when no name is given, by position.
struct GridColumn {
    QString fieldName;
    int fieldIndex = -1;
    std::optional<QString> title; // none: the field's name
    bool visible = true;
    // A tick box that shows and stores "1" and "0" in the query's local
    // cache; it never reaches the database. The only editable kind of column.
    bool tick = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;

    static GridColumn byName(const QString& name) {
        GridColumn c;
        c.fieldName = name;
        return c;
    }
    static GridColumn byPosition(int index) {
        GridColumn c;
        c.fieldIndex = index;
        return c;
    }
};

class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(QObject* parent = nullptr);
    explicit QueryModel(db::Query& query, QObject* parent = nullptr);
    ~QueryModel() override;

    void setQuery(db::Query* query); // nullptr: no rows
    db::Query* query() const { return query_; }

    // No columns given: one column per field, in result order.
    void setColumns(const QList<GridColumn>& columns);
    void setColumn(int column, const GridColumn& definition);
    QList<GridColumn> columns() const { return columns_; }
    GridColumn column(int column) const;

    int fieldOf(int column) const;                // bound field index; -1 when unbound
    QString fieldName(int column) const;          // of the bound field; empty when unbound
    int columnOfField(const QString& name) const; // first column bound to it; -1 when none

    // Rows asked of the cursor each time a view needs more.
    void setBatchSize(int rows) { batch_ = rows > 0 ? rows : 1; }
    int batchSize() const { return batch_; }

    // The text colour of a row; an invalid colour leaves the view's own.
    using RowColour = std::function<QColor(int row)>;
    void setRowColour(RowColour colour);

    // Tick column helpers (column is a tick column bound to a field).
    bool isTicked(int row, int column) const;
    void setTicked(int row, int column, bool ticked);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override; // one batch
    void fetchRows(int rows);                                // exactly so many more, when there are

signals:
    // The query's cursor moved to row (-1: no row).
    void cursorMoved(int row);

private:
    void observe(db::Query::Event event);
    void rebind(); // after an open: resolve columns, reset
    void syncRows();
    int resolvedField(const GridColumn& c) const;

    db::Query* query_ = nullptr;
    int observer_ = 0;
    QList<GridColumn> columns_;
    QList<int> fields_; // per column, resolved at each open
    int rows_ = 0;      // rows the model has announced
    int batch_ = 64;
    RowColour rowColour_;
};

} // namespace ui
