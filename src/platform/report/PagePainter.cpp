// Drawing a laid-out page with QPainter. Fonts are sized for the device's
// resolution, so one painter unit is one device pixel and text lands where
// the layout measured it.
#include "report/Devices.h"

#include "FontFaces.h"

#include <QGlyphRun>

#include <QPaintDevice>
#include <QPainter>

namespace report {

namespace {
// Draws the operations of a laid-out page in their stored order, so later ones cover earlier ones,
// and scales millimetres to device pixels. Each page font is prepared twice, as a QFont and as a
// raw face, in lists that share the page's font indexes. Text is drawn as glyph runs from the raw
// face, or with the QFont when the face lacks a glyph.
constexpr double kMmPerPoint = 25.4 / 72.0;
}

// The painter's pen, brush and font are left changed; only the clip of a cut text is undone.
void paintPage(QPainter& painter, const Page& page, double pixelsPerMm) {
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    // a point size at this resolution that gives pixelsPerMm on the device
    const double fontScale = pixelsPerMm * 25.4 / dpi;
    std::vector<QFont> fonts;
    std::vector<QRawFont> faces;
    fonts.reserve(page.fonts.size());
    for (const Font& f : page.fonts) {
        QFont q = f.toQFont();
        q.setPointSizeF(f.size * fontScale);
        fonts.push_back(q);
        // The em size in pixels: 10 pt is 3.528 mm, so at 4 pixels per mm it is 14.1.
        faces.push_back(rawFont(f, f.size / 72.0 * 25.4 * pixelsPerMm));
    }
    QVector<quint32> glyphs;
    QVector<QPointF> advances;
    QVector<QPointF> positions;
    QGlyphRun run;
    auto px = [pixelsPerMm](const QPointF& p) { return p * pixelsPerMm; };
    for (const DrawOp& op : page.ops) {
        switch (op.kind) {
        case DrawOp::Kind::Text: {
            const bool cut = !op.clip.isNull();
            if (cut) {
                painter.save();
                painter.setClipRect(QRectF(px(op.clip.topLeft()), px(op.clip.bottomRight())),
                                    Qt::IntersectClip);
            }
            // Pairs the save above with a restore on both ways out of this case, including the
            // early break for fallback fonts.
            struct Restore {
                QPainter& painter;
                bool cut;
                ~Restore() {
                    if (cut) painter.restore();
                }
            } restore{painter, cut};
            painter.setPen(op.color);
            const QPointF at = px(QPointF(op.rect.left(), op.rect.top() + op.baseline));
            const QRawFont& face = faces[size_t(op.font)];
            if (!glyphsOf(face, op.text, glyphs, advances)) {
                painter.setFont(fonts[size_t(op.font)]);
                painter.drawText(at, op.text);
                break;
            }
            positions.resize(glyphs.size());
            QPointF pen(0, 0);
            // Each glyph starts where the advances before it end: advances 5, 6 and 4 give
            // positions 0, 5 and 11.
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                positions[i] = pen;
                pen += advances[i];
            }
            run.setRawFont(face);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            // The raw face knows nothing of underlining, so it is set on the run.
            run.setUnderline(page.fonts[size_t(op.font)].underline);
            painter.drawGlyphRun(at, run);
            break;
        }
        case DrawOp::Kind::Line: {
            // At least one pixel wide, so hairlines stay visible. The flat cap ends the stroke
            // exactly at the end points.
            QPen pen(op.color, std::max(1.0, op.weight * kMmPerPoint * pixelsPerMm));
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(px(op.rect.topLeft()), px(op.rect.bottomRight()));
            break;
        }
        case DrawOp::Kind::Rect: {
            const QRectF r(px(op.rect.topLeft()), px(op.rect.bottomRight()));
            if (op.fill.isValid()) painter.fillRect(r, op.fill);
            if (op.weight > 0) {
                const double w = std::max(1.0, op.weight * kMmPerPoint * pixelsPerMm);
                QPen pen(op.color, w);
                pen.setJoinStyle(Qt::MiterJoin);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                // Moved in by half the pen width, so the outline's outer edge meets the rect: a
                // 100 pixel box with a 2 pixel pen draws a 98 pixel rectangle starting at 1.
                painter.drawRect(r.adjusted(w / 2, w / 2, -w / 2, -w / 2));
            }
            break;
        }
        case DrawOp::Kind::Image:
            painter.drawImage(QRectF(px(op.rect.topLeft()), px(op.rect.bottomRight())), op.image);
            break;
        }
    }
}

} // namespace report
