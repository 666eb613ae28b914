// The PDF device: one PDF page per stored page, at the form's size. QPdfWriter
// tells nothing of a failed write, so it writes into memory (the pages are
// there already); the bytes then go through text::SafeTarget, which checks
// every write, so a failed one (a full disk) leaves an existing file as it was.
#include "textprint/PageRenderer.h"

#include "text/SafeTarget.h"

#include <QBuffer>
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

std::runtime_error failure(const QString& path, const QString& why = {}) {
    QString text = QStringLiteral("Não foi possível gravar o PDF \"%1\".").arg(path);
    if (!why.isEmpty()) text += QLatin1Char(' ') + why;
    return std::runtime_error(text.toStdString());
}
} // namespace

void writePdf(const Document& doc, const QString& path) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(kResolution);
        writer.setCreator(QStringLiteral("ZANTO"));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageSize(formPageSize(doc, 0));
        QPainter painter;
        if (!painter.begin(&writer)) throw failure(path);
        const double scale = kResolution / 72.0;
        // an empty report is still one blank page, as on paper
        const int pages = std::max<int>(1, doc.paginas.size());
        for (int i = 0; i < pages; ++i) {
            if (i > 0) {
                writer.setPageSize(formPageSize(doc, i));
                if (!writer.newPage()) throw failure(path);
            }
            painter.save();
            painter.scale(scale, scale);
            paintPage(painter, doc, i);
            painter.restore();
        }
        if (!painter.end()) throw failure(path);
    }
    try {
        text::SafeTarget file(path);
        file.write(pdf.data());
        file.commit();
    } catch (const text::TargetError& e) {
        throw failure(path, e.cause());
    }
}

} // namespace textprint
