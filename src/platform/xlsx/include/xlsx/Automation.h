// The small spreadsheet object model that the module's automation export
// drives, as a spreadsheet program offers it: an application with its
// workbook collection, worksheets, cells and column widths, 1-based indexes.
//
//   xlsx::Application excel;
//   if (excel.Workbooks.Count() == 0) excel.Workbooks.Add(xlsx::xlWBATWorksheet);
//   xlsx::Worksheet& sheet = excel.Workbooks[1].WorkSheets[1];
//   sheet.Cells(1, 1) = QStringLiteral("CODIGO");
//   excel.Workbooks[1].SaveAs(path);
//   excel.Quit();
//
// The cells live in memory, as in the spreadsheet program, until SaveAs
// writes them; SaveAs replaces the file only when the whole workbook was
// written.
#pragma once

#include <QString>
#include <cstdint>
#include <deque>
#include <map>
#include <stdexcept>
#include <variant>

namespace xlsx {

// The template of a workbook with a single worksheet.
constexpr int xlWBATWorksheet = -4167;

struct DateTime {
    double days = 0; // since 30 December 1899, time of day as fraction
    bool operator==(const DateTime&) const = default;
};

using CellValue = std::variant<std::monostate, double, std::int64_t, DateTime, QString>;

class Worksheet;

// One cell: takes a value, and reads or sets the width of its column.
class Range {
public:
    Range& operator=(double value);
    Range& operator=(std::int64_t value);
    Range& operator=(int value) { return *this = std::int64_t(value); }
    Range& operator=(DateTime value);
    Range& operator=(const QString& value);
    CellValue Value() const;

    double ColumnWidth() const;
    void setColumnWidth(double width);

private:
    friend class Worksheet;
    Range(Worksheet& sheet, int row, int column)
        : sheet_(&sheet)
        , row_(row)
        , column_(column) {}
    Worksheet* sheet_;
    int row_;
    int column_;
};

class Worksheet {
public:
    explicit Worksheet(QString name)
        : Name(std::move(name)) {}
    QString Name;

    // Rows and columns from 1.
    Range Cells(int row, int column);

private:
    friend class Range;
    friend class Workbook;
    std::map<int, std::map<int, CellValue>> rows_;
    std::map<int, double> widths_;
};

class Workbook;

template <class T> class Collection {
public:
    int Count() const { return int(items_.size()); }
    // From 1, as the spreadsheet counts.
    T& operator[](int index) {
        if (index < 1 || index > Count())
            throw std::out_of_range("índice " + std::to_string(index) + " fora da coleção");
        return items_[size_t(index - 1)];
    }

protected:
    std::deque<T> items_;
};

class Worksheets : public Collection<Worksheet> {
    friend class Workbooks;
};

class Workbook {
public:
    Worksheets WorkSheets;
    // Writes an .xlsx file; the file at path is replaced only on success.
    void SaveAs(const QString& path);
};

class Workbooks : public Collection<Workbook> {
public:
    // xlWBATWorksheet: a workbook with one worksheet, "Plan1".
    Workbook& Add(int templateKind);

private:
    friend class Application;
    void clear() { items_.clear(); }
};

class Application {
public:
    xlsx::Workbooks Workbooks;
    bool Visible = false;
    // Closes every workbook without saving; the application is then done.
    void Quit();
};

} // namespace xlsx
