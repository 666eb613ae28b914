// The PDF device: pages laid out in order and written one by one, so a long
// report never sits in memory. The file goes through QSaveFile: written
// beside the target, renamed over it only when complete.
#include "report/Devices.h"

#include "report/Layout.h"
#include "report/Report.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <stdexcept>

namespace report {

namespace {
constexpr int kResolution = 1200;

QPageSize pageSize(const Page& page) {
    return QPageSize(page.size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

std::runtime_error failure(const QString& path, const QString& why = {}) {
    QString text = QStringLiteral("Não foi possível gravar o PDF \"%1\".").arg(path);
    if (!why.isEmpty()) text += QLatin1Char(' ') + why;
    return std::runtime_error(text.toStdString());
}
} // namespace

void writePdf(Report& report, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw failure(path, file.errorString());
    Layout layout(report, Layout::Mode::Forward);
    std::shared_ptr<const Page> page = layout.page(0);
    {
        QPdfWriter writer(&file);
        writer.setResolution(kResolution);
        writer.setCreator(QStringLiteral("ZANTO"));
        writer.setTitle(report.documentName);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        if (page) writer.setPageSize(pageSize(*page));
        QPainter painter;
        if (!painter.begin(&writer)) throw failure(path);
        const double pixelsPerMm = kResolution / 25.4;
        for (int i = 0; page; page = layout.page(++i)) {
            if (i > 0) {
                writer.setPageSize(pageSize(*page));
                if (!writer.newPage()) throw failure(path);
            }
            paintPage(painter, *page, pixelsPerMm);
        }
        if (!painter.end()) throw failure(path);
    }
    if (!file.commit()) throw failure(path, file.errorString());
}

} // namespace report
