// Opening a saved workbook in the desktop's spreadsheet program.
#pragma once

#include <QString>
#include <QStringList>

namespace xlsx {

// The programs tried in order: LibreOffice, then its soffice launcher, then
// the desktop's default opener.
QStringList spreadsheetPrograms();

// Starts the first program that can be started, detached, with the file.
// Returns the program started, or an empty text when none could be.
QString openInSpreadsheet(const QString& file);

} // namespace xlsx
