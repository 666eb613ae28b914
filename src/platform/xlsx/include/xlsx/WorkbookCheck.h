// A written workbook read back once before it may replace anything: every
// member of the zip container inflates to its recorded size and checksum, and
// every XML part ends with the closing tag of its root element. libxlsxwriter
// does not notice failed writes to its temporary files (a full disk, a file
// size limit) and would otherwise report a truncated workbook as written.
#pragma once

#include <QString>

namespace xlsx {

// Throws Error naming the first damaged part.
void checkWorkbook(const QString& path);

} // namespace xlsx
