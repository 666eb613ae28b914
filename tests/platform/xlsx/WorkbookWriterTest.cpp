// The workbook writer: typed cells, widths and sheet names as openpyxl reads them.
#include "xlsx/WorkbookWriter.h"
#include "WorkbookReader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The writer counts rows and columns from 0 and the reader from 1, so writeText(0, 0) comes back
// as cell(1, 1) and writeInteger(3, 3) as cell(4, 4).
TEST(WorkbookWriter, TypedCellsWidthsAndSheetsReadBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("typed.xlsx");
    {
        xlsx::WorkbookWriter book(path);
        xlsx::SheetWriter& sheet = book.addSheet(QStringLiteral("Relatório"));
        sheet.setColumnWidth(0, 20);
        sheet.writeText(0, 0, QStringLiteral("Ação"));
        sheet.writeNumber(0, 1, 1234.5);
        sheet.writeInteger(0, 2, 42);
        // The day count's whole part is the date and its fraction the time: .75 of 24 hours is
        // 18:00.
        sheet.writeDateTime(1, 0, 45366);    // 15/03/2024
        sheet.writeDateTime(1, 1, 45366.75); // 15/03/2024 18:00
        // Digits written as text keep the leading zero; the number would read back as 1310.
        sheet.writeText(1, 2, QStringLiteral("01310"));
        book.addSheet(QStringLiteral("Outra")).writeInteger(3, 3, -7);
        book.close();
    }
    const ReadWorkbook read = readWorkbook(path);
    // ASSERT rather than EXPECT, because sheets[0] and sheets[1] are indexed below.
    ASSERT_EQ(read.sheets.size(), 2);
    const ReadSheet& s = read.sheets[0];
    EXPECT_EQ(s.name, QStringLiteral("Relatório"));
    EXPECT_NEAR(s.widths.value(1), 20.71, 0.01); // the library adds the cell padding

    struct Case {
        int row, col;
        const char* type;
        QVariant value;
    } cases[] = {
        {1, 1, "text", QStringLiteral("Ação")},
        {1, 2, "float", 1234.5},
        {1, 3, "int", 42},
        {2, 1, "date", QStringLiteral("2024-03-15T00:00:00")},
        {2, 2, "date", QStringLiteral("2024-03-15T18:00:00")},
        {2, 3, "text", QStringLiteral("01310")},
    };
    for (const Case& c : cases) {
        const ReadCell* cell = s.cell(c.row, c.col);
        // Ends the test on an absent cell before the pointer is used.
        ASSERT_NE(cell, nullptr) << c.row << "," << c.col;
        EXPECT_EQ(cell->type, QString::fromLatin1(c.type)) << c.row << "," << c.col;
        EXPECT_EQ(cell->value, c.value) << c.row << "," << c.col;
    }
    // The writer picks the format from the value: a whole day shows the date alone, a fraction
    // adds the time.
    EXPECT_EQ(s.cell(2, 1)->format, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(s.cell(2, 2)->format, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    EXPECT_EQ(read.sheets[1].name, QStringLiteral("Outra"));
    EXPECT_EQ(read.sheets[1].cell(4, 4)->value, QVariant(-7));
}

TEST(WorkbookWriter, RefusesWhatCannotBeWritten) {
    QTemporaryDir dir;
    xlsx::WorkbookWriter book(dir.filePath("order.xlsx"));
    xlsx::SheetWriter& sheet = book.addSheet(QStringLiteral("Plan1"));
    sheet.writeInteger(5, 0, 1);
    sheet.writeInteger(5, 3, 2); // the same row in any order
    // Row 5 has been started, so going back to row 4 is refused.
    EXPECT_THROW(sheet.writeInteger(4, 0, 3), xlsx::Error);
    EXPECT_THROW(sheet.writeText(-1, 0, QStringLiteral("x")), xlsx::Error);
    EXPECT_THROW(book.addSheet(QStringLiteral("a/b")), xlsx::Error);
    book.close();
    EXPECT_THROW(book.close(), xlsx::Error);

    // The folder does not exist, yet the constructor and the writes pass; the error surfaces only
    // in close().
    xlsx::WorkbookWriter nowhere(dir.filePath("missing/folder/x.xlsx"));
    nowhere.addSheet(QStringLiteral("Plan1")).writeInteger(0, 0, 1);
    EXPECT_THROW(nowhere.close(), xlsx::Error);
}

} // namespace
