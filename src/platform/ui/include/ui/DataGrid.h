// A data grid: a table view over a QueryModel that follows the query's cursor
// both ways, hides every ROWID column, reports title clicks with the field's
// name and draws the selected row white on dark blue.
#pragma once

#include "ui/QueryModel.h"

#include <QTableView>

namespace ui {

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    QueryModel* queryModel() const { return model_; }
    void setQuery(db::Query* query) { model_->setQuery(query); }
    db::Query* query() const { return model_->query(); }

    void setColumns(const QList<GridColumn>& columns) { model_->setColumns(columns); }
    int columnCount() const { return model_->columnCount(); }
    QString fieldName(int column) const { return model_->fieldName(column); }

    // The column of the current cell; moving it keeps the row.
    int selectedColumn() const;
    void setSelectedColumn(int column);

    // Hides or shows a column; ROWID columns stay hidden whatever is asked,
    // unless the grid is told to show them (an older search lists them).
    void setHidesRowid(bool hides);
    bool hidesRowid() const { return hidesRowid_; }
    void setColumnVisible(int column, bool visible);

    // Columns as wide as their titles and the rows in view, the last one
    // taking the rest of the width; fitted again whenever the query reopens
    // (a search, a sort) and when the grid is first shown.
    void setFitsColumns(bool fits);

    static const QColor& selectedBackground(); // RGB(10, 36, 106)

signals:
    void titleClicked(int column, const QString& fieldName);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void applyColumns(); // after every reset of the model
    void followCursor(int row);
    // Fetches rows until the last one reaches the bottom of the viewport. The
    // view's own rule looks at column 0 only, which a hidden ROWID defeats.
    void fetchVisible();
    void fitColumns();

    QueryModel* model_;
    int selectedColumn_ = 0;
    bool hidesRowid_ = true;
    bool following_ = false;
    bool fitsColumns_ = false;
};

} // namespace ui
