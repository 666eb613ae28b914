// The face cache lives in an object owned by the application, so no face
// outlives the font database.
#include "FontFaces.h"

#include <QCoreApplication>
#include <QHash>

namespace report {

namespace {

// Supplies raw font faces and turns text into glyph indexes and advances. The cache is a child of
// the application object and clears its static pointer when destroyed.
class FaceCache : public QObject {
public:
    using QObject::QObject;
    QHash<QString, QRawFont> faces;
};

FaceCache* cache() {
    static FaceCache* instance = nullptr;
    if (!instance) {
        instance = new FaceCache(QCoreApplication::instance());
        QObject::connect(instance, &QObject::destroyed, [] { instance = nullptr; });
    }
    return instance;
}

} // namespace

// Underline is left out of the key because it does not change the glyphs. Copy the face before
// asking for another, since an insertion can move the entries of the hash.
const QRawFont& rawFont(const Font& font, double pixelSize) {
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(font.family)
                            .arg(font.size)
                            .arg(int(font.bold))
                            .arg(int(font.italic))
                            .arg(pixelSize);
    auto& faces = cache()->faces;
    auto it = faces.find(key);
    if (it == faces.end()) {
        QRawFont face = QRawFont::fromFont(font.toQFont());
        face.setPixelSize(pixelSize);
        it = faces.insert(key, face);
    }
    return *it;
}

bool glyphsOf(const QRawFont& face, const QString& text, QVector<quint32>& glyphs,
              QVector<QPointF>& advances) {
    glyphs = face.glyphIndexesForString(text);
    // Glyph 0 means the face lacks the character; white space is let through because it shows
    // nothing. On false, advances is left as it was.
    for (qsizetype i = 0; i < glyphs.size(); ++i)
        if (glyphs[i] == 0 && !text.at(i).isSpace()) return false;
    advances = face.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    return true;
}

} // namespace report
