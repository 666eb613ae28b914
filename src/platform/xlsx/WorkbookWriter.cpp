// Workbook files on libxlsxwriter in its constant-memory mode.
#include "xlsx/WorkbookWriter.h"

#include "LibraryQuiet.h"
#include "xlsx/WorkbookCheck.h"

#include <QFile>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <xlsxwriter.h>

namespace xlsx {

// The two formats belong to the book and are freed with it, so they may be used only while book is
// set. A null book means the workbook is closed.
struct WorkbookWriter::Impl {
    lxw_workbook* book = nullptr;
    lxw_format* date = nullptr;
    lxw_format* dateTime = nullptr;
    std::deque<SheetWriter> sheets; // stable addresses
    QString path;
};

namespace {

[[noreturn]] void fail(const QString& what, lxw_error error) {
    throw Error(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(lxw_strerror(error))).toStdString());
}

} // namespace

WorkbookWriter::WorkbookWriter(const QString& path)
    : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    impl_->book = quietly([&] { return workbook_new_opt(name.constData(), &options); });
    // The destructor does not run when a constructor throws, but here there is no book to free
    // yet.
    if (!impl_->book)
        throw Error(QStringLiteral("Não foi possível criar a planilha \"%1\"").arg(path).toStdString());
    impl_->date = workbook_add_format(impl_->book);
    format_set_num_format(impl_->date, "dd/mm/yyyy");
    impl_->dateTime = workbook_add_format(impl_->book);
    format_set_num_format(impl_->dateTime, "dd/mm/yyyy hh:mm:ss");
}

WorkbookWriter::~WorkbookWriter() {
    // Reached with a book only when close() was not called; this frees the memory without
    // assembling the file.
    if (impl_->book) lxw_workbook_free(impl_->book);
}

SheetWriter& WorkbookWriter::addSheet(const QString& name) {
    if (!impl_->book) throw Error("a planilha já foi fechada");
    const QByteArray utf8 = name.toUtf8();
    // Checked first because this call returns the reason, while adding the sheet would give only a
    // null pointer.
    if (const lxw_error e = workbook_validate_sheet_name(impl_->book, utf8.constData()); e != LXW_NO_ERROR)
        fail(QStringLiteral("Nome de planilha \"%1\"").arg(name), e);
    lxw_worksheet* sheet = quietly([&] { return workbook_add_worksheet(impl_->book, utf8.constData()); });
    if (!sheet) throw Error(QStringLiteral("Não foi possível criar a folha \"%1\"").arg(name).toStdString());
    impl_->sheets.push_back(SheetWriter(*this, sheet));
    // The reference stays valid while further sheets are added, for as long as the WorkbookWriter
    // lives.
    return impl_->sheets.back();
}

void WorkbookWriter::close() {
    if (!impl_->book) throw Error("a planilha já foi fechada");
    lxw_workbook* book = impl_->book;
    // Cleared before the call, so that a throw below cannot make the destructor free the book a
    // second time.
    impl_->book = nullptr; // closed or not, libxlsxwriter has freed it
    int cause = 0;
    const auto closing = [book, &cause] {
        // Zeroed so that an older error is not blamed, and read inside the lambda because
        // restoring standard error afterwards makes system calls that may change it.
        errno = 0;
        const lxw_error e = workbook_close(book);
        cause = errno;
        return e;
    };
    if (const lxw_error e = quietly(closing); e != LXW_NO_ERROR) {
        // The library names only its own step; the system's cause (a full
        // disk) is what the user can act on.
        QString what = QStringLiteral("Não foi possível gravar a planilha \"%1\"").arg(impl_->path);
        if (cause != 0) what += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(cause)));
        fail(what, e);
    }
    // The archive is whole only after workbook_close, so it cannot be checked earlier.
    checkWorkbook(impl_->path);
}

// Takes an int because the header names no libxlsxwriter type. Row and column serve only the
// message.
void SheetWriter::check(int result, int row, int column) const {
    if (result == LXW_NO_ERROR) return;
    fail(QStringLiteral("Célula (%1, %2)").arg(row).arg(column), lxw_error(result));
}

void SheetWriter::setColumnWidth(int column, double width) {
    // The same column is given as first and last, so one width is set. There is no row here, and a
    // failure is reported with row 0.
    check(worksheet_set_column(static_cast<lxw_worksheet*>(sheet_), lxw_col_t(column), lxw_col_t(column),
                               width, nullptr),
          0, column);
}

// Must run before each write. It tests the range while the numbers are still signed, since a
// negative one would become a huge index in the casts that follow. After a cell in row 5, row 5 is
// still open in any column order, but row 4 throws.
void SheetWriter::inOrder(int row, int column) {
    if (row < 0 || column < 0 || row >= LXW_ROW_MAX || column >= LXW_COL_MAX)
        fail(QStringLiteral("Célula (%1, %2)").arg(row).arg(column), LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    // The rows above have gone to disk already.
    if (row < row_)
        throw Error(QStringLiteral("Célula (%1, %2): as linhas da planilha são gravadas em ordem")
                        .arg(row)
                        .arg(column)
                        .toStdString());
    row_ = row;
}

void SheetWriter::writeText(int row, int column, const QString& value) {
    auto* sheet = static_cast<lxw_worksheet*>(sheet_);
    inOrder(row, column);
    const QByteArray utf8 = value.toUtf8();
    check(worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(), nullptr), row,
          column);
}

void SheetWriter::writeNumber(int row, int column, double value) {
    auto* sheet = static_cast<lxw_worksheet*>(sheet_);
    inOrder(row, column);
    check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), value, nullptr), row, column);
}

// Cells hold doubles, so whole numbers are exact up to 2^53; 9007199254740993 would be stored as
// 9007199254740992.
void SheetWriter::writeInteger(int row, int column, std::int64_t value) {
    writeNumber(row, column, double(value));
}

void SheetWriter::writeDateTime(int row, int column, double days) {
    auto* sheet = static_cast<lxw_worksheet*>(sheet_);
    inOrder(row, column);
    // 45000.5 has a fraction and shows its time, 12:00:00; 45000.0 shows the date alone, and so
    // does a moment exactly at midnight.
    const bool timeOfDay = days != std::floor(days);
    check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), days,
                                 timeOfDay ? book_->impl_->dateTime : book_->impl_->date),
          row, column);
}

} // namespace xlsx
