// Runs read_workbook.py with a Python that has openpyxl.
#include "WorkbookReader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

// Loads a spreadsheet by having a Python script print it as JSON, then rebuilds sheets, column
// widths and cells from that output. readWorkbook() first needs an interpreter able to import
// openpyxl, which python() finds by trial, and then runs the script on the file. Cells sit in
// nested maps by row and column, so gaps take no space, and looking one up here yields nullptr
// without inserting anything.
const ReadCell* ReadSheet::cell(int row, int column) const {
    const auto r = cells.find(row);
    if (r == cells.end()) return nullptr;
    const auto c = r->find(column);
    return c == r->end() ? nullptr : &*c;
}

namespace {

// An interpreter that does not exist never finishes, so it is rejected just like one whose import
// fails.
bool hasOpenpyxl(const QString& python) {
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The system Python carries the distribution's openpyxl; a python3 earlier on
// PATH may not.
QString python() {
    // Being static, the choice is made once per process; if the search throws, nothing is stored
    // and the next call searches again.
    static const QString chosen = [] {
        for (const QString& candidate : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")})
            if (hasOpenpyxl(candidate)) return candidate;
        throw std::runtime_error("no python3 with openpyxl (scripts/setup installs python3-openpyxl)");
    }();
    return chosen;
}

} // namespace

ReadWorkbook readWorkbook(const QString& path) {
    // openpyxl goes by the file name's extension.
    QTemporaryDir copyDir;
    QString readable = path;
    if (!path.endsWith(QLatin1String(".xlsx"))) {
        // The copy lives in copyDir, which is removed on return, so the directory must outlast the
        // script's run.
        readable = copyDir.filePath(QStringLiteral("copia.xlsx"));
        QFile::copy(path, readable);
    }
    QProcess p;
    p.start(python(), {QStringLiteral(ZANTO_READ_WORKBOOK_PY), readable});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(
            ("openpyxl could not read " + path + ": " + QString::fromUtf8(p.readAllStandardError()))
                .toStdString());
    const QJsonObject root = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    ReadWorkbook book;
    for (const QJsonValue& s : root.value("sheets").toArray()) {
        const QJsonObject so = s.toObject();
        ReadSheet sheet;
        sheet.name = so.value("name").toString();
        const QJsonObject widths = so.value("widths").toObject();
        // JSON object keys are strings, so a width under "3" is stored for column 3.
        for (auto it = widths.begin(); it != widths.end(); ++it)
            sheet.widths.insert(it.key().toInt(), it.value().toDouble());
        for (const QJsonValue& c : so.value("cells").toArray()) {
            const QJsonObject co = c.toObject();
            // Indexing creates the row's map on its first cell; a repeated row and column would
            // replace the earlier cell.
            sheet.cells[co.value("row").toInt()][co.value("col").toInt()] = ReadCell{
                co.value("type").toString(), co.value("value").toVariant(), co.value("format").toString()};
        }
        book.sheets.push_back(sheet);
    }
    return book;
}
