/*
 * Builds a 24-bit BMP in memory, first the 54 header bytes field by field through putLe, then the
 * pixel rows with their padding. The header states the total and image sizes, so both are worked
 * out before the first byte is written and must match what the pixel loops append.
 */
#include "DemoLogo.h"

namespace hostdb::demo {

namespace {

void putLe(QByteArray& out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

} // namespace

QByteArray makeLogoBitmap(int width, int height, unsigned char red, unsigned char green, unsigned char blue) {
    // BMP rows end on a 4-byte boundary: a width of 5 gives 15 colour bytes, rounded up to 16, so
    // one pad byte follows.
    const int rowBytes = (width * 3 + 3) & ~3;
    const quint32 imageSize = quint32(rowBytes * height);
    QByteArray bmp;
    bmp.reserve(int(54 + imageSize));
    bmp.append("BM");
    putLe(bmp, 54 + imageSize, 4);
    putLe(bmp, 0, 4);
    putLe(bmp, 54, 4);
    putLe(bmp, 40, 4); // BITMAPINFOHEADER
    putLe(bmp, quint32(width), 4);
    putLe(bmp, quint32(height), 4);
    putLe(bmp, 1, 2);
    putLe(bmp, 24, 2);
    putLe(bmp, 0, 4);
    putLe(bmp, imageSize, 4);
    putLe(bmp, 2835, 4); // 72 dpi
    putLe(bmp, 2835, 4);
    putLe(bmp, 0, 4);
    putLe(bmp, 0, 4);
    const int cx = height / 2;
    const int cy = height / 2;
    const int radius = height * 2 / 5;
    for (int y = 0; y < height; ++y) { // bottom-up rows
        for (int x = 0; x < width; ++x) {
            const int dx = x - cx;
            const int dy = y - cy;
            // With height 50 the radius is 20: solid from 10 to 20, diagonal bands inside.
            const bool emblem = dx * dx + dy * dy <= radius * radius &&
                                (dx * dx + dy * dy >= (radius / 2) * (radius / 2) || (x + y) % 6 < 3);
            const bool stripe = x > height && y > height / 3 && y < height / 3 + height / 8;
            if (emblem || stripe) {
                // BMP stores a pixel as blue, green, red.
                bmp.append(char(blue));
                bmp.append(char(green));
                bmp.append(char(red));
            } else {
                bmp.append(char(0xFF));
                bmp.append(char(0xFF));
                bmp.append(char(0xFF));
            }
        }
        for (int pad = width * 3; pad < rowBytes; ++pad)
            bmp.append('\0');
    }
    return bmp;
}

} // namespace hostdb::demo
