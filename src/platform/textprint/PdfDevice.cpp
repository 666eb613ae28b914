// The PDF device: one PDF page per stored page, at the form's size.
#include "textprint/PageRenderer.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>

namespace textprint {

namespace {
constexpr int kResolution = 1200;

QPageSize formPageSize(const Document& doc, int indice) {
    return QPageSize(pageSizePoints(doc, indice), QPageSize::Point, QString(), QPageSize::ExactMatch);
}
} // namespace

void writePdf(const Document& doc, const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(kResolution);
    writer.setCreator(QStringLiteral("ZANTO"));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(formPageSize(doc, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o PDF \"%1\".").arg(path).toStdString());
    const double scale = kResolution / 72.0;
    // an empty report is still one blank page, as on paper
    const int pages = std::max<int>(1, doc.paginas.size());
    for (int i = 0; i < pages; ++i) {
        if (i > 0) {
            writer.setPageSize(formPageSize(doc, i));
            writer.newPage();
        }
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, doc, i);
        painter.restore();
    }
    if (!painter.end())
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o PDF \"%1\".").arg(path).toStdString());
}

} // namespace textprint
