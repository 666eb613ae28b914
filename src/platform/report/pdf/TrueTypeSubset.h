// The font program embedded in the PDF, built from a face's TrueType tables:
// glyph ids stay as they are (the page content names glyphs by id), the
// outlines of glyphs the document does not use are left empty.
#pragma once

#include <QByteArray>

#include <vector>

class QRawFont;

namespace report::pdf {

// Empty when the face has no TrueType outlines (glyf and loca tables).
QByteArray trueTypeSubset(const QRawFont& face, const std::vector<bool>& used);

} // namespace report::pdf
