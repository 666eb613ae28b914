// The PDF device: pages laid out in order and written one by one, so a long
// report never sits in memory; fonts and the resources go last, once every
// glyph is known. The file goes through text::SafeTarget: written beside the
// target, every write checked, renamed over it only when complete.
#include "report/Devices.h"

#include "pdf/PageContent.h"
#include "pdf/PdfFile.h"
#include "pdf/PdfFonts.h"
#include "pdf/PdfImages.h"
#include "report/Layout.h"
#include "report/Report.h"
#include "text/SafeTarget.h"

#include <QDateTime>

#include <zlib.h>

#include <cmath>
#include <stdexcept>

namespace report {

namespace {

std::runtime_error failure(const QString& path, const QString& why = {}) {
    QString text = QStringLiteral("Não foi possível gravar o PDF \"%1\".").arg(path);
    if (!why.isEmpty()) text += QLatin1Char(' ') + why;
    return std::runtime_error(text.toStdString());
}

// The page in whole points, as printers and viewers name paper sizes.
QSizeF points(const QSizeF& mm) {
    return QSizeF(std::round(mm.width() * 72 / 25.4), std::round(mm.height() * 72 / 25.4));
}

void writeObject(pdf::PdfFile& file, int object, const std::string& body) {
    file.beginObject(object);
    file.write(body);
    file.endObject();
}

std::string pageObject(int parent, int resources, int contents, const QSizeF& size) {
    std::string s = "<< /Type /Page /Parent ";
    pdf::appendRef(s, parent);
    s += " /MediaBox [0 0 ";
    pdf::appendNumber(s, size.width());
    s += ' ';
    pdf::appendNumber(s, size.height());
    s += "] /Resources ";
    pdf::appendRef(s, resources);
    s += " /Contents ";
    pdf::appendRef(s, contents);
    s += " >>";
    return s;
}

std::string infoObject(const Report& report) {
    std::string s = "<< /Creator ";
    pdf::appendTextString(s, QStringLiteral("ZANTO"));
    s += " /Producer ";
    pdf::appendTextString(s, QStringLiteral("ZANTO"));
    s += " /Title ";
    pdf::appendTextString(s, report.documentName);
    s += " /CreationDate (D:";
    s += QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString();
    s += "Z) >>";
    return s;
}

void writeDocument(Report& report, text::SafeTarget& file) {
    Layout layout(report, Layout::Mode::Forward);
    pdf::PdfFile out(file);
    const int catalog = out.reserve(), pages = out.reserve(), resources = out.reserve(), info = out.reserve();
    pdf::PdfFonts fonts(out);
    pdf::PdfImages images(out);
    pdf::PageContent content(fonts, images);
    std::vector<int> kids;
    auto writePage = [&](const Page& page) {
        const QSizeF size = points(page.size);
        const int contents = out.reserve(), object = out.reserve();
        out.writeStream(contents, {}, content.draw(page, size.height()), Z_BEST_SPEED);
        writeObject(out, object, pageObject(pages, resources, contents, size));
        kids.push_back(object);
    };
    for (int i = 0; auto page = layout.page(i); ++i)
        writePage(*page);
    if (kids.empty()) { // a document has at least one page
        Page blank;
        blank.size = report.paper.size();
        writePage(blank);
    }
    fonts.writeFonts();

    std::string s = "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font <<";
    fonts.appendResources(s);
    s += " >> /XObject <<";
    images.appendResources(s);
    s += " >> >>";
    writeObject(out, resources, s);
    s = "<< /Type /Pages /Count ";
    pdf::appendInt(s, qint64(kids.size()));
    s += " /Kids [";
    for (const int kid : kids) {
        pdf::appendRef(s, kid);
        s += ' ';
    }
    s += "] >>";
    writeObject(out, pages, s);
    s = "<< /Type /Catalog /Pages ";
    pdf::appendRef(s, pages);
    s += " >>";
    writeObject(out, catalog, s);
    writeObject(out, info, infoObject(report));
    out.finish(catalog, info);
}

} // namespace

void writePdf(Report& report, const QString& path) {
    try {
        text::SafeTarget file(path);
        writeDocument(report, file);
        file.commit();
    } catch (const text::TargetError& e) {
        throw failure(path, e.cause());
    }
}

} // namespace report
