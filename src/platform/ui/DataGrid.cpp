// The data grid: column visibility, cursor following and selection colours.
#include "ui/DataGrid.h"

#include "ui/Guarded.h"

#include <QHeaderView>
#include <QStyle>

namespace ui {

// Shows a QueryModel as a row-select table and keeps the grid's current row and the query's record
// in step, in both directions. A model reset runs applyColumns(), which sets visibility, loads the
// rows that fit and then sizes the columns. Rows are fetched only as showing, resizing or
// scrolling uncovers room for them. The flag following_ stops followCursor() and currentChanged()
// from calling each other in turn, and selectedColumn_ carries the column over from one row to the
// next.
const QColor& DataGrid::selectedBackground() {
    static const QColor colour(10, 36, 106);
    return colour;
}

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent)
    , model_(new QueryModel(this)) {
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers); // tick boxes toggle through the delegate
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);

    QPalette p = palette();
    // Inactive gets the same colours as Active, so the selected row does not fade when the window
    // loses the focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, selectedBackground());
        p.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    setPalette(p);

    // Connected after setModel(): slots run in the order of connection, so the view and its
    // headers have handled the reset before applyColumns() works on them.
    connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::applyColumns);
    connect(model_, &QueryModel::cursorMoved, this, &DataGrid::followCursor);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { emit titleClicked(column, model_->fieldName(column)); });
}

int DataGrid::selectedColumn() const {
    return selectedColumn_;
}

// A column outside the model is ignored. Without rows the column is only remembered, for
// followCursor() to use later. Without a current row this selects row 0, which also moves an open
// query to its first record through currentChanged().
void DataGrid::setSelectedColumn(int column) {
    if (column < 0 || column >= model_->columnCount()) return;
    selectedColumn_ = column;
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    if (model_->rowCount() > 0) setCurrentIndex(model_->index(row, column));
}

void DataGrid::setHidesRowid(bool hides) {
    hidesRowid_ = hides;
    applyColumns();
}

// The choice holds until the next applyColumns(), which takes visibility from the model's column
// definitions again. A hidden ROWID wins over visible being true.
void DataGrid::setColumnVisible(int column, bool visible) {
    const bool rowid =
        hidesRowid_ && model_->fieldName(column).compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0;
    setColumnHidden(column, !visible || rowid);
}

void DataGrid::setFitsColumns(bool fits) {
    fitsColumns_ = fits;
    horizontalHeader()->setStretchLastSection(fits);
    fitColumns();
}

void DataGrid::applyColumns() {
    const int tickWidth = style()->pixelMetric(QStyle::PM_IndicatorWidth) + 12;
    for (int c = 0; c < model_->columnCount(); ++c) {
        const GridColumn def = model_->column(c);
        setColumnVisible(c, def.visible);
        if (def.tick) setColumnWidth(c, tickWidth);
    }
    // Rows come before widths, because fitting a column measures the cells in view.
    fetchVisible();
    fitColumns();
    // A reopened query stands on a row: the grid shows it as current, so the
    // first arrow key moves on from there.
    db::Query* q = model_->query();
    // Records count from 1 and rows from 0: record 1 is row 0.
    if (q && q->isOpen() && !q->eof() && !currentIndex().isValid()) followCursor(q->recNo() - 1);
}

void DataGrid::fitColumns() {
    // A reset leaves every column at the header's default width, which cuts
    // names while the grid has room to spare.
    if (!fitsColumns_ || !isVisible()) return;
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!isColumnHidden(c) && !model_->column(c).tick) resizeColumnToContents(c);
}

// Loads rows until the last one ends below the viewport. With a height of 200, rows of 20 and the
// last row ending at 110, it asks for (200 - 110) / 20 + 1 = 5 more, which end at 210. An empty
// grid first fetches one row to learn the height.
void DataGrid::fetchVisible() {
    if (!isVisible()) return; // a grid nobody sees asks for nothing
    while (model_->canFetchMore()) {
        const int last = model_->rowCount() - 1;
        int missing = 1;
        if (last >= 0) {
            const int bottom = rowViewportPosition(last) + rowHeight(last);
            if (bottom > viewport()->height()) break;
            missing = (viewport()->height() - bottom) / std::max(1, rowHeight(last)) + 1;
        }
        const int before = model_->rowCount();
        model_->fetchRows(missing);
        // A fetch that adds nothing must end the loop, or it would spin while the model still
        // reports more.
        if (model_->rowCount() == before) break;
    }
}

void DataGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fetchVisible();
}

void DataGrid::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    fetchVisible();
    fitColumns();
}

void DataGrid::scrollContentsBy(int dx, int dy) {
    // The base class moves the contents first, so fetchVisible() measures the new row positions.
    QTableView::scrollContentsBy(dx, dy);
    if (dy != 0) fetchVisible();
}

// Rows not loaded yet are ignored. While following_ is set, the currentChanged() call that comes
// from here records the column but leaves the query alone.
void DataGrid::followCursor(int row) {
    if (following_ || row < 0 || row >= model_->rowCount()) return;
    following_ = true;
    // The remembered column may be past the end of a narrower query: column 5 of 3 becomes 2.
    int column = std::min(selectedColumn_, std::max(0, model_->columnCount() - 1));
    // never a hidden column: the arrow keys would have nowhere to start
    while (column + 1 < model_->columnCount() && isColumnHidden(column))
        ++column;
    setCurrentIndex(model_->index(row, column));
    following_ = false;
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!current.isValid()) return;
    selectedColumn_ = current.column();
    db::Query* q = model_->query();
    // Moves the query only when the user changed the row; a move to another column of the same
    // record stops here.
    if (following_ || !q || !q->isOpen() || q->recNo() == current.row() + 1) return;
    following_ = true;
    try {
        q->moveTo(current.row() + 1);
    } catch (const std::exception& e) {
        handleException(e);
    }
    following_ = false;
}

} // namespace ui
