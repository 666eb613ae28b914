// Starting a spreadsheet program on a file, detached from this process.
#include "xlsx/OpenSpreadsheet.h"

#include <QProcess>
#include <QStandardPaths>

namespace xlsx {

QStringList spreadsheetPrograms() {
    return {QStringLiteral("libreoffice"), QStringLiteral("soffice"), QStringLiteral("xdg-open")};
}

QString openInSpreadsheet(const QString& file) {
    for (const QString& program : spreadsheetPrograms()) {
        const QString found = QStandardPaths::findExecutable(program);
        if (found.isEmpty()) continue;
        if (QProcess::startDetached(found, {file})) return program;
    }
    return {};
}

} // namespace xlsx
