// The printer device: the chosen page range of the report, each page at true
// size from the sheet's corner.
#include "report/Devices.h"

#include "report/Layout.h"
#include "report/Report.h"
#include "ui/Dialogs.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <stdexcept>

namespace report {

// Lays the report out forwards and paints the pages of the chosen range one after another through
// a single QPainter. printWithDialog obtains the printer, either the system default or the one
// accepted in the dialog, and hands it to printReport, which sets document name, paper and
// orientation before the painter begins. Failures leave as std::runtime_error, while a cancelled
// dialog only returns false.
void printReport(Report& report, QPrinter& printer) {
    const QSizeF paper = report.paper.size();
    printer.setDocName(report.documentName);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(
        QPageSize(report.paper.portraitSize, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
        paper.width() > paper.height() ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    // Page numbers count from 1 and both ends are included; an end of 0 or less leaves the range
    // open.
    int from = 1, to = INT_MAX;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage();
        to = printer.toPage() > 0 ? printer.toPage() : INT_MAX;
    }
    Layout layout(report, Layout::Mode::Forward);
    QPainter painter;
    bool begun = false;
    const double pixelsPerMm = printer.resolution() / 25.4;
    for (int i = 0; i < to; ++i) {
        const std::shared_ptr<const Page> page = layout.page(i);
        if (!page) break;
        // Pages before the range are still laid out, then dropped: for 3 to 4, i = 0 and 1 are
        // skipped, 2 and 3 painted.
        if (i + 1 < from) continue;
        if (!begun) {
            // Begun only at the first page in range, which takes the sheet begin() supplies;
            // newPage() is for the later ones.
            if (!painter.begin(&printer))
                throw std::runtime_error("Não foi possível iniciar a impressão na impressora escolhida.");
            begun = true;
        } else if (!printer.newPage()) {
            throw std::runtime_error("A impressora recusou uma nova página.");
        }
        paintPage(painter, *page, pixelsPerMm);
    }
    if (!begun) throw std::runtime_error("Nenhuma página do relatório está no intervalo escolhido.");
    painter.end();
}

bool printWithDialog(Report& report, QWidget* parent, bool showDialog) {
    if (!showDialog) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            throw std::runtime_error("Nenhuma impressora disponível: o relatório não foi impresso.");
        QPrinter printer(info, QPrinter::HighResolution);
        printReport(report, printer);
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setFromTo(0, 0);
    if (!ui::execPrintDialog(printer, parent)) return false;
    printReport(report, printer);
    return true;
}

} // namespace report
