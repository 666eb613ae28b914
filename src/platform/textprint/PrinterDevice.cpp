// The printer device: each stored page on a sheet of the chosen printer, at
// true size, reduced to fit when the form is larger than the printable area.
#include "textprint/PageRenderer.h"

#include <QPainter>
#include <QPrinter>

#include <stdexcept>

namespace textprint {

void printDocument(const Document& doc, QPrinter& printer) {
    const Geometry& g = doc.geometria;
    printer.setPageOrientation(g.orientacao == TipoOrientacao::poLandscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
    if (g.copias > 1 && printer.copyCount() == 1) printer.setCopyCount(g.copias);
    printer.setDocName(QStringLiteral("Relatório"));
    // the form is laid out from the sheet's corner, not from the printable area
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Não foi possível iniciar a impressão na impressora escolhida.");
    const QRectF area = printer.pageLayout().fullRect(QPageLayout::Point);
    const double toDevice = printer.resolution() / 72.0;
    const int pages = std::max<int>(1, doc.paginas.size());
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !printer.newPage()) throw std::runtime_error("A impressora recusou uma nova página.");
        const QSizeF size = pageSizePoints(doc, i);
        double fit = 1.0;
        if (g.reduzParaCaber && (size.width() > area.width() || size.height() > area.height()))
            fit = std::min(area.width() / size.width(), area.height() / size.height());
        painter.save();
        painter.scale(toDevice * fit, toDevice * fit);
        paintPage(painter, doc, i);
        painter.restore();
    }
    painter.end();
}

} // namespace textprint
