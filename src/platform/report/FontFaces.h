// Fonts as raw glyph tables: text is measured and drawn from the font's cmap
// and design advances, without shaping, so a line measures the same in the
// layout and on every device, and long reports draw fast. Faces are kept for
// the life of the application.
#pragma once

#include "report/Page.h"

#include <QRawFont>
#include <QVector>

namespace report {

// The face of a font at a pixel size (pixels per em).
const QRawFont& rawFont(const Font& font, double pixelSize);

// Glyphs of the text and each glyph's advance in pixels at the face's size;
// false when the face lacks a glyph (the text is then drawn with fallback fonts).
bool glyphsOf(const QRawFont& face, const QString& text, QVector<quint32>& glyphs,
              QVector<QPointF>& advances);

} // namespace report
