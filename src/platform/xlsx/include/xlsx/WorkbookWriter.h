// A workbook file written on libxlsxwriter with little memory: each sheet's
// rows go to disk as they are written, so rows must come in order (cells of
// one row in any order). Cells are typed: text, number, integer, date-time.
// Rows and columns count from 0 here.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace xlsx {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The width a column has until it is set, in characters.
constexpr double kDefaultColumnWidth = 8.43;

class WorkbookWriter;

class SheetWriter {
public:
    void setColumnWidth(int column, double width);
    void writeText(int row, int column, const QString& value);
    void writeNumber(int row, int column, double value);
    void writeInteger(int row, int column, std::int64_t value);
    // Days since 30 December 1899 with the time of day as fraction; shown as
    // dd/mm/yyyy, with hh:mm:ss when there is a time of day.
    void writeDateTime(int row, int column, double days);

private:
    friend class WorkbookWriter;
    SheetWriter(WorkbookWriter& book, void* sheet)
        : book_(&book)
        , sheet_(sheet) {}
    void check(int result, int row, int column) const;
    void inOrder(int row, int column);
    WorkbookWriter* book_;
    void* sheet_;
    int row_ = 0;
};

class WorkbookWriter {
public:
    // Nothing is written to path before close().
    explicit WorkbookWriter(const QString& path);
    ~WorkbookWriter(); // without close(): the workbook is discarded
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Sheet names follow the spreadsheet's rules (at most 31 characters, none of []:*?/\).
    SheetWriter& addSheet(const QString& name);
    // Writes the file and reads it back (checkWorkbook); Error when it could
    // not be written whole.
    void close();

private:
    friend class SheetWriter;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace xlsx
