// Pictures as RGB samples deflated, with the alpha channel as a soft mask
// when the picture has one.
#include "PdfImages.h"

#include "PdfFile.h"

#include <QCryptographicHash>

namespace report::pdf {

namespace {

// Turns QImages into image XObjects and hands out small indexes for them. imageOf() looks a
// picture up by its cache key, then by a hash of its pixels, and calls write() when both miss. The
// index that write() returns is a position in objects_, and appendName() and appendResources()
// both number from it, so page content and resource dictionary agree on a name.
QByteArray contentKey(const QImage& image) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const int size[3] = {image.width(), image.height(), int(image.format())};
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(size), sizeof size));
    // Counts pixel bytes without the padding of a scan line: 5 pixels at 24 bits give 15 bytes of
    // a 16-byte line, so stray padding can't make equal pictures differ.
    const qsizetype row = qsizetype(image.width()) * image.depth() / 8;
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)), row));
    return hash.result();
}

std::string entries(const QImage& image, const char* colourSpace) {
    std::string s = " /Type /XObject /Subtype /Image /Width ";
    appendInt(s, image.width());
    s += " /Height ";
    appendInt(s, image.height());
    s += " /ColorSpace ";
    s += colourSpace;
    s += " /BitsPerComponent 8";
    return s;
}

} // namespace

PdfImages::PdfImages(PdfFile& file)
    : file_(file) {}

int PdfImages::imageOf(const QImage& image) {
    if (auto it = byCacheKey_.constFind(image.cacheKey()); it != byCacheKey_.constEnd()) return *it;
    const QByteArray key = contentKey(image);
    auto it = byContent_.constFind(key);
    const int index = it != byContent_.constEnd() ? *it : write(image);
    byContent_.insert(key, index);
    // Remembered after a content match too, so the next draw of this copy skips the hashing.
    byCacheKey_.insert(image.cacheKey(), index);
    return index;
}

int PdfImages::write(const QImage& image) {
    const bool alpha = image.hasAlphaChannel();
    // This format is not premultiplied and has its bytes in R, G, B, A order on any machine, which
    // the copying of 3 bytes and then p[3] relies on.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    std::string rgb, mask;
    rgb.reserve(size_t(rgba.width()) * size_t(rgba.height()) * 3);
    if (alpha) mask.reserve(size_t(rgba.width()) * size_t(rgba.height()));
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* p = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x, p += 4) {
            rgb.append(reinterpret_cast<const char*>(p), 3);
            if (alpha) mask += char(p[3]);
        }
    }
    const int object = file_.reserve();
    std::string dict = entries(rgba, "/DeviceRGB");
    if (alpha) {
        const int soft = file_.reserve();
        // The mask is a complete object of its own, written before the picture's stream is begun.
        file_.writeStream(soft, entries(rgba, "/DeviceGray"), mask, 6);
        dict += " /SMask ";
        appendRef(dict, soft);
    }
    file_.writeStream(object, dict, rgb, 6);
    objects_.push_back(object);
    return int(objects_.size() - 1);
}

void PdfImages::appendName(std::string& out, int image) {
    out += "/I";
    appendInt(out, image);
}

void PdfImages::appendResources(std::string& out) const {
    for (size_t i = 0; i < objects_.size(); ++i) {
        out += ' ';
        appendName(out, int(i));
        out += ' ';
        appendRef(out, objects_[i]);
    }
}

} // namespace report::pdf
