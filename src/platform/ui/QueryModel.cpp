// The lazy table model over a db::Query: rows come from the query's own row
// store, which grows only when a view scrolls near its end.
#include "ui/QueryModel.h"

#include "text/Convert.h"
#include "text/DateTime.h"
#include "ui/Guarded.h"

#include <QBrush>

namespace ui {

QueryModel::QueryModel(QObject* parent)
    : QAbstractTableModel(parent) {}

QueryModel::QueryModel(db::Query& query, QObject* parent)
    : QAbstractTableModel(parent) {
    setQuery(&query);
}

QueryModel::~QueryModel() {
    // The observer callback captures this model, so it has to be gone before the model is. When
    // the query was destroyed first, the Destroyed event has already set query_ to null and there
    // is nothing to detach from.
    if (query_) query_->removeObserver(observer_);
}

void QueryModel::setQuery(db::Query* query) {
    if (query_) query_->removeObserver(observer_);
    query_ = query;
    // Id 0 stands for no observer. A null query still goes through rebind(), which leaves the
    // model with no rows.
    observer_ = query_ ? query_->addObserver([this](db::Query::Event e) { observe(e); }) : 0;
    rebind();
}

void QueryModel::setColumns(const QList<GridColumn>& columns) {
    columns_ = columns;
    rebind();
}

void QueryModel::setColumn(int column, const GridColumn& definition) {
    if (column < 0) return;
    // Gaps are padded with default definitions, which have neither name nor position and so
    // resolve to -1: setColumn(2, d) on an empty list leaves columns 0 and 1 unbound. Once
    // columns_ holds anything, the automatic column per field no longer applies.
    while (columns_.size() <= column)
        columns_.append(GridColumn{});
    columns_[column] = definition;
    rebind();
}

GridColumn QueryModel::column(int column) const {
    if (column >= 0 && column < columns_.size()) return columns_[column];
    // Without an explicit definition the column is described by the field it is bound to. A column
    // out of range yields position -1, an unbound definition.
    return GridColumn::byPosition(fieldOf(column));
}

int QueryModel::resolvedField(const GridColumn& c) const {
    if (!query_ || !query_->isOpen()) return -1;
    // A name takes precedence over a position. A name the result lacks leaves the column unbound,
    // even when fieldIndex is valid.
    if (!c.fieldName.isEmpty()) {
        const db::Field* f = query_->findField(c.fieldName);
        return f ? f->index() : -1;
    }
    return c.fieldIndex >= 0 && c.fieldIndex < query_->fieldCount() ? c.fieldIndex : -1;
}

int QueryModel::fieldOf(int column) const {
    return column >= 0 && column < fields_.size() ? fields_[column] : -1;
}

QString QueryModel::fieldName(int column) const {
    const int f = fieldOf(column);
    // An index of 0 or more is only stored by a rebind() that found the query open, which is why
    // query_ is not tested here.
    return f >= 0 ? query_->field(f).fieldName() : QString();
}

int QueryModel::columnOfField(const QString& name) const {
    for (int c = 0; c < fields_.size(); ++c)
        if (fields_[c] >= 0 && query_->field(fields_[c]).fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void QueryModel::setRowColour(RowColour colour) {
    rowColour_ = std::move(colour);
    // Only the foreground role is announced, as texts and ticks do not depend on the colour. With
    // no rows there is no valid index range to report.
    if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1), {Qt::ForegroundRole});
}

void QueryModel::rebind() {
    // Columns and row count change together between the begin and end of the reset, so views drop
    // their old indexes instead of using them against a different result.
    beginResetModel();
    fields_.clear();
    const bool open = query_ && query_->isOpen();
    if (columns_.isEmpty()) {
        if (open)
            for (int f = 0; f < query_->fieldCount(); ++f)
                fields_.append(f);
    } else {
        // An unresolved column is kept as -1 rather than skipped, so that fields_ stays parallel
        // to columns_.
        for (const GridColumn& c : columns_)
            fields_.append(resolvedField(c));
    }
    // Rows the query has already fetched are taken over at once; later ones arrive through
    // syncRows().
    rows_ = open ? query_->fetchedRowCount() : 0;
    endResetModel();
    // Emitted after the reset so that a receiver can already look up the row. recNo() counts from
    // 1 and the model from 0, so record 1 is row 0.
    emit cursorMoved(open ? query_->recNo() - 1 : -1);
}

// Brings the announced count in rows_ up to the query's own. With 64 rows announced and 128
// fetched, rows 64 to 127 are inserted and the view keeps its selection and position; a smaller
// count means the rows are no longer the same, so everything is reset.
void QueryModel::syncRows() {
    const int fetched = query_ && query_->isOpen() ? query_->fetchedRowCount() : 0;
    if (fetched > rows_) {
        beginInsertRows({}, rows_, fetched - 1);
        rows_ = fetched;
        endInsertRows();
    } else if (fetched < rows_) {
        rebind();
    }
}

void QueryModel::observe(db::Query::Event event) {
    switch (event) {
    case db::Query::Event::Opened:
    case db::Query::Event::Closed:
        rebind();
        break;
    case db::Query::Event::Scrolled:
        // The cursor may have moved onto a row fetched just now, so the rows are announced before
        // the move is.
        syncRows();
        emit cursorMoved(query_->isOpen() ? query_->recNo() - 1 : -1);
        break;
    case db::Query::Event::Fetched:
        syncRows();
        break;
    case db::Query::Event::LocalEdit:
        // The event does not say which cell changed, so the whole table is reported.
        if (rows_ > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
        break;
    case db::Query::Event::Destroyed:
        // Cleared before rebind(), which would otherwise ask the dying query for its fields and
        // rows.
        query_ = nullptr;
        observer_ = 0;
        rebind();
        break;
    }
}

int QueryModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children; Qt expects 0 for a valid parent.
    return parent.isValid() ? 0 : rows_;
}

int QueryModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return columns_.isEmpty() ? int(fields_.size()) : int(columns_.size());
}

bool QueryModel::isTicked(int row, int column) const {
    const int f = fieldOf(column);
    if (f < 0 || row < 0 || row >= rows_) return false;
    // Only the exact text "1" counts as ticked; an empty value or any other text shows as
    // unticked.
    return query_->valueAt(row, f).asString() == QLatin1String("1");
}

void QueryModel::setTicked(int row, int column, bool ticked) {
    const int f = fieldOf(column);
    if (f < 0 || row < 0 || row >= rows_) return;
    query_->setLocalValueAt(row, f, db::Value::text(ticked ? QStringLiteral("1") : QStringLiteral("0")));
}

// As the grid shows a value: numbers and dates in the regional forms.
static QString displayText(const db::Value& v) {
    switch (v.type()) {
    case db::FieldType::Float:
        return text::floatToStr(v.asFloat());
    case db::FieldType::DateTime:
        return text::dateTimeToStr(v.asDateTime());
    default:
        return v.asString();
    }
}

// Views call this while painting, so an exception from reading the query is handed to
// handleException() and the cell comes out empty.
QVariant QueryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_) return {};
    const int f = fieldOf(index.column());
    const GridColumn def = column(index.column());
    try {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // A tick column gives no text, otherwise its "1" or "0" would appear beside the box.
            if (f < 0 || def.tick) return {};
            return displayText(query_->valueAt(index.row(), f));
        case Qt::CheckStateRole:
            if (!def.tick || f < 0) return {};
            return isTicked(index.row(), index.column()) ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(def.tick ? Qt::AlignCenter : def.alignment);
        case Qt::ForegroundRole:
            if (rowColour_) {
                const QColor c = rowColour_(index.row());
                if (c.isValid()) return QBrush(c);
            }
            return {};
        default:
            return {};
        }
    } catch (const std::exception& e) {
        handleException(e);
    }
    return {};
}

bool QueryModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only ticking is an edit here; text edits arrive as Qt::EditRole and are refused.
    if (!index.isValid() || role != Qt::CheckStateRole || !column(index.column()).tick) return false;
    try {
        setTicked(index.row(), index.column(), value.toInt() == Qt::Checked);
        return true;
    } catch (const std::exception& e) {
        handleException(e);
    }
    return false;
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
    const GridColumn def = column(section);
    // A title that is set but empty stays empty; only a missing one falls back to the field's
    // name.
    if (role == Qt::DisplayRole) return def.title ? *def.title : fieldName(section);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(def.titleAlignment);
    return {};
}

Qt::ItemFlags QueryModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (column(index.column()).tick) f |= Qt::ItemIsUserCheckable;
    return f;
}

bool QueryModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && query_ && query_->canFetchMore();
}

void QueryModel::fetchMore(const QModelIndex& parent) {
    if (!parent.isValid()) fetchRows(batch_);
}

void QueryModel::fetchRows(int rows) {
    if (!query_) return;
    try {
        query_->fetchMore(rows); // the Fetched event announces the rows
    } catch (const std::exception& e) {
        handleException(e);
    }
}

} // namespace ui
