// Draws a stored page with QPainter, for the PDF, printer and preview devices.
#pragma once

#include "textprint/TextPrinter.h"

class QPainter;

namespace textprint {

// Draws page `indice` with its top left corner at the painter's origin, one
// painter unit being one point (1/72 inch): column c at (c-1)/pitch inches,
// line l at (l-1)/lpp inches, each character advancing at its style's pitch.
void paintPage(QPainter& painter, const Document& doc, int indice);

// Page size in points.
QSizeF pageSizePoints(const Document& doc, int indice);

} // namespace textprint
