// The spreadsheet object model: collections from 1, widths, typed cells, SaveAs.
#include "xlsx/Automation.h"
#include "WorkbookReader.h"
#include "xlsx/WorkbookWriter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a workbook through the Application object model, saves it and reads the file back to
// compare values, cell types and column widths. Collections and cells count from 1, and the
// indexes tried outside them throw. Cells may be filled out of order and overwritten before
// SaveAs; the last value is the one that reaches the file.
TEST(Automation, SingleWorksheetWorkbookSavesItsCells) {
    QTemporaryDir dir;
    const QString path = dir.filePath("auto.xlsx");
    xlsx::Application excel;
    ASSERT_EQ(excel.Workbooks.Count(), 0);
    excel.Workbooks.Add(xlsx::xlWBATWorksheet);
    ASSERT_EQ(excel.Workbooks[1].WorkSheets.Count(), 1);
    xlsx::Worksheet& sheet = excel.Workbooks[1].WorkSheets[1];
    EXPECT_EQ(sheet.Name, QStringLiteral("Plan1"));

    EXPECT_DOUBLE_EQ(sheet.Cells(1, 2).ColumnWidth(), xlsx::kDefaultColumnWidth);
    sheet.Cells(7, 2).setColumnWidth(15); // any cell of the column
    EXPECT_DOUBLE_EQ(sheet.Cells(1, 2).ColumnWidth(), 15);

    // Written out of row order, as the export writes a header beside the first row.
    sheet.Cells(2, 1) = QStringLiteral("x");
    sheet.Cells(1, 1) = QStringLiteral("NOME");
    sheet.Cells(2, 2) = 2.5;
    // An int and a double keep separate types through the file: 3 comes back as int, 2.5 as float.
    sheet.Cells(2, 3) = 3;
    sheet.Cells(2, 4) = xlsx::DateTime{45366};
    sheet.Cells(2, 1) = QStringLiteral("y"); // replaced
    EXPECT_EQ(std::get<QString>(sheet.Cells(2, 1).Value()), QStringLiteral("y"));

    excel.Workbooks[1].SaveAs(path);
    // Quit() empties the collection, so the checks below work from the saved file.
    excel.Quit();
    EXPECT_EQ(excel.Workbooks.Count(), 0);

    const ReadSheet s = readWorkbook(path).sheets.value(0);
    EXPECT_EQ(s.name, QStringLiteral("Plan1"));
    EXPECT_EQ(s.cell(1, 1)->value, QVariant(QStringLiteral("NOME")));
    EXPECT_EQ(s.cell(2, 1)->value, QVariant(QStringLiteral("y")));
    EXPECT_EQ(s.cell(2, 2)->type, QStringLiteral("float"));
    EXPECT_EQ(s.cell(2, 3)->type, QStringLiteral("int"));
    EXPECT_EQ(s.cell(2, 4)->type, QStringLiteral("date"));
    // The file holds about 0.71 more than the width that was set, 15 becoming 15.71; column 1 was
    // given no width and has no entry.
    EXPECT_NEAR(s.widths.value(2), 15.71, 0.01);
    EXPECT_FALSE(s.widths.contains(1));
}

TEST(Automation, IndexesAndTemplatesOutsideTheModelAreRefused) {
    xlsx::Application excel;
    EXPECT_THROW(excel.Workbooks[1], std::out_of_range);
    EXPECT_THROW(excel.Workbooks.Add(1), std::invalid_argument);
    excel.Workbooks.Add(xlsx::xlWBATWorksheet);
    EXPECT_THROW(excel.Workbooks[1].WorkSheets[2], std::out_of_range);
    EXPECT_THROW(excel.Workbooks[1].WorkSheets[1].Cells(0, 1), std::out_of_range);
}

} // namespace
