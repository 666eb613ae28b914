// The spreadsheet object model, written out through WorkbookWriter.
#include "xlsx/Automation.h"

#include "text/SafeTarget.h"
#include "xlsx/WorkbookWriter.h"

namespace xlsx {

// Rows and columns count from 1. The Range only refers to the sheet and a position; no cell exists
// until something is assigned to it.
Range Worksheet::Cells(int row, int column) {
    if (row < 1 || column < 1)
        throw std::out_of_range("célula (" + std::to_string(row) + ", " + std::to_string(column) +
                                ") fora da folha");
    return Range(*this, row, column);
}

Range& Range::operator=(double value) {
    // Indexing creates the row and the cell when missing, and a later assignment replaces the
    // value whatever its type was.
    sheet_->rows_[row_][column_] = value;
    return *this;
}
Range& Range::operator=(std::int64_t value) {
    sheet_->rows_[row_][column_] = value;
    return *this;
}
Range& Range::operator=(DateTime value) {
    sheet_->rows_[row_][column_] = value;
    return *this;
}
Range& Range::operator=(const QString& value) {
    sheet_->rows_[row_][column_] = value;
    return *this;
}

CellValue Range::Value() const {
    // Looked up with find() so that reading an empty cell does not create one.
    const auto row = sheet_->rows_.find(row_);
    if (row == sheet_->rows_.end()) return {};
    const auto cell = row->second.find(column_);
    return cell == row->second.end() ? CellValue() : cell->second;
}

double Range::ColumnWidth() const {
    const auto it = sheet_->widths_.find(column_);
    return it == sheet_->widths_.end() ? kDefaultColumnWidth : it->second;
}

void Range::setColumnWidth(double width) {
    sheet_->widths_[column_] = width;
}

namespace {

// Picks the writer call by the type the cell holds; a value of none of these types writes nothing.
void writeCell(SheetWriter& out, int row, int column, const CellValue& value) {
    if (const auto* d = std::get_if<double>(&value))
        out.writeNumber(row, column, *d);
    else if (const auto* i = std::get_if<std::int64_t>(&value))
        out.writeInteger(row, column, *i);
    else if (const auto* t = std::get_if<DateTime>(&value))
        out.writeDateTime(row, column, t->days);
    else if (const auto* s = std::get_if<QString>(&value))
        out.writeText(row, column, *s);
}

} // namespace

void Workbook::SaveAs(const QString& path) {
    text::SafeTarget target(path);
    // The writer works on the path the target supplies, and commit() comes last: an exception on
    // the way leaves the function without committing.
    WorkbookWriter writer(target.path());
    for (int s = 1; s <= WorkSheets.Count(); ++s) {
        Worksheet& sheet = WorkSheets[s];
        SheetWriter& out = writer.addSheet(sheet.Name);
        // The object model counts from 1 and the writer from 0, so cell (1, 1) is written at (0,
        // 0).
        for (const auto& [column, width] : sheet.widths_)
            out.setColumnWidth(column - 1, width);
        for (const auto& [row, cells] : sheet.rows_)
            for (const auto& [column, value] : cells)
                writeCell(out, row - 1, column - 1, value);
    }
    // The workbook has to be finished before the target is committed.
    writer.close();
    target.commit();
}

Workbook& Workbooks::Add(int templateKind) {
    if (templateKind != xlWBATWorksheet)
        throw std::invalid_argument("modelo de pasta de trabalho não suportado: " +
                                    std::to_string(templateKind));
    items_.emplace_back();
    // A new workbook starts with this one sheet, reachable as WorkSheets[1].
    items_.back().WorkSheets.items_.emplace_back(QStringLiteral("Plan1"));
    return items_.back();
}

void Application::Quit() {
    // Nothing is saved here; a workbook that is to be kept needs SaveAs() first.
    Workbooks.clear();
    Visible = false;
}

} // namespace xlsx
