// The printer and PDF devices, and drawing a page with QPainter (the viewer
// draws with it too). Positions are exact in millimetres on every device.
#pragma once

#include "report/Page.h"

class QPainter;
class QPrinter;
class QWidget;

namespace report {

class Report;

// Draws a page with its top left corner at the painter's origin, at
// pixelsPerMm device pixels per millimetre.
void paintPage(QPainter& painter, const Page& page, double pixelsPerMm);

// Writes the whole report to a PDF file page by page (text selectable,
// fonts embedded). The file is written beside the target and put in its
// place only when complete, so a failure leaves an existing file untouched.
// Throws std::runtime_error on failure.
void writePdf(Report& report, const QString& path);

// Prints the report on a printer that is already set up (page range, copies,
// print to file). Throws std::runtime_error on failure.
void printReport(Report& report, QPrinter& printer);

// Asks for a printer with the print dialog (page ranges, print to file) and
// prints; false when cancelled. Without the dialog: the default printer.
bool printWithDialog(Report& report, QWidget* parent = nullptr, bool showDialog = true);

} // namespace report
