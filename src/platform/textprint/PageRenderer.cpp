// Page drawing: a monospace font sized to the line height and stretched to
// each cell's pitch, so every character stands where the pre-printed form
// expects it.
#include "textprint/PageRenderer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>

namespace textprint {

namespace {

QString familyOf(const QString& fonte) {
    // design-time names of the original component
    if (fonte.compare(QLatin1String("sCourierNew"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Courier New");
    if (fonte.compare(QLatin1String("sLucidaConsole"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Lucida Console");
    return fonte;
}

// Glyph height as a share of the line: leaves the small gap a dot-matrix line has.
constexpr double kFontShareOfLine = 0.8;

struct StyleFont {
    QFont font;
    double advance; // of one character, in points, unstretched
    double ascent;
    double descent;
};

StyleFont fontFor(const Document& doc, int estilo, QPaintDevice* device) {
    QFont font(familyOf(doc.geometria.fonte));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setKerning(false);
    const double lineHeight = 72.0 / std::max(1, doc.geometria.lpp);
    // point sizes are turned into device pixels at the device's resolution;
    // the painter already maps points to pixels, so undo that here
    const double dpi = device ? device->logicalDpiY() : 72.0;
    font.setPointSizeF(lineHeight * kFontShareOfLine * 72.0 / dpi);
    font.setBold(estilo & Negrito);
    font.setItalic(estilo & Italico);
    font.setUnderline(estilo & Sublinhado);
    const QFontMetricsF metrics(font, device);
    const QString sample(100, QLatin1Char('0'));
    return {font, metrics.horizontalAdvance(sample) / 100.0, metrics.ascent(), metrics.descent()};
}

} // namespace

QSizeF pageSizePoints(const Document& doc, int indice) {
    return doc.tamanhoPolegadas(indice) * 72.0;
}

void paintPage(QPainter& painter, const Document& doc, int indice) {
    if (indice < 0 || indice >= doc.paginas.size()) return;
    const double columnWidth = 72.0 / charsPerInch(doc.geometria.pitch);
    const double lineHeight = 72.0 / std::max(1, doc.geometria.lpp);
    QHash<int, StyleFont> fonts;
    for (const Cell& cell : doc.paginas[indice].celulas) {
        if (cell.linha < 1 || cell.coluna < 1) continue;
        const QString texto = doc.textoImpresso(cell);
        if (texto.trimmed().isEmpty() && !(cell.estilo & Sublinhado)) continue;
        const int fontKey = cell.estilo & (Negrito | Italico | Sublinhado);
        auto it = fonts.find(fontKey);
        if (it == fonts.end()) it = fonts.insert(fontKey, fontFor(doc, fontKey, painter.device()));
        const StyleFont& sf = *it;
        const double advance = 72.0 / charsPerInch(cell.estilo, doc.geometria.pitch);
        const double x = (cell.coluna - 1) * columnWidth;
        const double top = (cell.linha - 1) * lineHeight;
        const double baseline = top + (lineHeight - sf.ascent - sf.descent) / 2 + sf.ascent;
        painter.save();
        painter.setFont(sf.font);
        painter.setPen(cell.cor.isValid() ? cell.cor : doc.geometria.corLetra);
        painter.translate(x, baseline);
        painter.scale(advance / sf.advance, 1.0);
        painter.drawText(QPointF(0, 0), texto);
        painter.restore();
    }
}

} // namespace textprint
