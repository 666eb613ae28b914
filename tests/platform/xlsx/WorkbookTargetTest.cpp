// A workbook written through a temporary file: the workbook it replaces
// survives every failure byte for byte.
#include "text/SafeTarget.h"

#include "Files.h"
#include "xlsx/Automation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList folder(const QString& path) {
    return QDir(path).entryList(QDir::Files | QDir::Hidden);
}

xlsx::Application bigWorkbook(int rows) {
    xlsx::Application excel;
    xlsx::Worksheet& sheet = excel.Workbooks.Add(xlsx::xlWBATWorksheet).WorkSheets[1];
    for (int r = 1; r <= rows; ++r)
        sheet.Cells(r, 1) =
            QStringLiteral("linha %1 com algum texto que não se repete %2").arg(r).arg(r * 7919);
    return excel;
}

TEST(WorkbookTarget, AFailingWriteLeavesTheExistingWorkbookByteIdentical) {
    QTemporaryDir dir;
    const QString target = dir.filePath("r.xlsx");
    bigWorkbook(10).Workbooks[1].SaveAs(target);
    const QByteArray before = fileContents(target);
    ASSERT_FALSE(before.isEmpty());

    // Files may not grow beyond 16 KB while this workbook is written.
    xlsx::Application excel = bigWorkbook(20000);
    bool failed = false;
    {
        FileSizeLimit limit(16 * 1024);
        ASSERT_TRUE(limit.applied());
        try {
            excel.Workbooks[1].SaveAs(target);
        } catch (const std::exception&) {
            failed = true;
        }
    }

    EXPECT_TRUE(failed);
    EXPECT_EQ(fileContents(target), before);
    EXPECT_EQ(folder(dir.path()), QStringList{"r.xlsx"});
}

// A target nobody can write, root included: its folder is a file. The save
// fails with the target's error and the file in the way is left as it was.
TEST(WorkbookTarget, ATargetThatCannotBeWrittenFailsAndTouchesNothing) {
    QTemporaryDir dir;
    const QString inTheWay = dir.filePath("r.xlsx");
    bigWorkbook(10).Workbooks[1].SaveAs(inTheWay);
    const QByteArray before = fileContents(inTheWay);
    EXPECT_THROW(bigWorkbook(20).Workbooks[1].SaveAs(inTheWay + QStringLiteral("/r.xlsx")),
                 text::TargetError);
    EXPECT_EQ(fileContents(inTheWay), before);
    EXPECT_EQ(folder(dir.path()), QStringList{"r.xlsx"});
}

} // namespace
