// A company logo for the demo: a small Windows bitmap (24-bit BMP), as the
// host keeps logos in ZANTO_FIS.EMPRESA.LOGOTIPO.
#pragma once

#include <QByteArray>

namespace hostdb::demo {

// A white field with a coloured emblem and a stripe of the same colour,
// sized like the report's logo box (about 2.6:1).
QByteArray makeLogoBitmap(int width, int height, unsigned char red, unsigned char green, unsigned char blue);

} // namespace hostdb::demo
