// Greedy word wrap on font metrics taken at the PDF device's resolution.
#include "TextMetrics.h"

#include "FontFaces.h"

#include <QFontMetricsF>

namespace report {

namespace {
// Measures and breaks text in millimetres at one fixed resolution, whatever device the page goes
// to. Each distinct font gets a cached Face with its line metrics and a table of advances for
// characters below 256, filled as they are met. width() sums that table or hands the whole text to
// slowWidth(); fit() and wrap() rest on width().
constexpr double kMmPerDot = 25.4 / TextMetrics::kDpi;
}

TextMetrics::TextMetrics()
    : device_(1, 1, QImage::Format_RGB32) {
    // 1200 / 0.0254 is 47244.09, set as 47244 dots per metre.
    const int dotsPerMeter = qRound(kDpi / 0.0254);
    device_.setDotsPerMeterX(dotsPerMeter);
    device_.setDotsPerMeterY(dotsPerMeter);
}

// Faces are held by pointer, so a returned reference survives the growth of faces_. The raw font
// is sized in dots: 10 pt becomes 10 * 1200 / 72 = 166.7.
TextMetrics::Face& TextMetrics::face(const Font& font) {
    for (const auto& f : faces_)
        if (f->font.family == font.family && f->font.size == font.size && f->font.bold == font.bold &&
            f->font.italic == font.italic)
            return *f;
    auto f = std::make_unique<Face>();
    f->font = font;
    f->raw = rawFont(font, font.size * kDpi / 72.0);
    f->ascent = f->raw.ascent() * kMmPerDot;
    f->lineSpacing = (f->raw.ascent() + f->raw.descent() + f->raw.leading()) * kMmPerDot;
    f->latin.fill(-1);
    faces_.push_back(std::move(f));
    return *faces_.back();
}

double TextMetrics::ascent(const Font& font) {
    return face(font).ascent;
}

double TextMetrics::lineSpacing(const Font& font) {
    return face(font).lineSpacing;
}

double TextMetrics::slowWidth(Face& f, const QString& text) {
    QVector<quint32> glyphs;
    QVector<QPointF> advances;
    if (glyphsOf(f.raw, text, glyphs, advances)) {
        double w = 0;
        for (const QPointF& a : advances)
            w += a.x();
        return w * kMmPerDot;
    }
    // letters the face lacks come from fallback fonts when drawn
    return QFontMetricsF(f.font.toQFont(), &device_).horizontalAdvance(text) * kMmPerDot;
}

double TextMetrics::width(const Font& font, const QString& text) {
    Face& f = face(font);
    double w = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 256) return slowWidth(f, text);
        if (f.latin[u] < 0) {
            const double a = slowWidth(f, QString(c));
            // Glyph 0 means the face lacks the character. The whole text is then measured the slow
            // way and the entry stays negative, so the next call tests it again.
            if (u != ' ' && f.raw.glyphIndexesForString(QString(c)).value(0) == 0) return slowWidth(f, text);
            f.latin[u] = a;
        }
        w += f.latin[u];
    }
    return w;
}

QString TextMetrics::fit(const Font& font, const QString& text, double widthMm) {
    if (width(font, text) <= widthMm) return text;
    // binary search on the length: widths grow with it
    qsizetype lo = 0, hi = text.size();
    while (lo < hi) {
        // Rounded up so that lo = mid always advances: with lo 2 and hi 3, rounding down would
        // give 2 again and never end.
        const qsizetype mid = (lo + hi + 1) / 2;
        if (width(font, text.left(mid)) <= widthMm)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(lo);
}

QStringList TextMetrics::wrap(const Font& font, const QString& text, double widthMm) {
    QStringList out;
    // The pair goes first, or "\r\n" would count as two line breaks.
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normalized.split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        QString line;
        // Runs of spaces shrink to one and leading spaces vanish; a paragraph without words still
        // yields an empty line.
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) {
            out << QString();
            continue;
        }
        for (QString word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (width(font, candidate) <= widthMm) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty()) out << line;
            line.clear();
            // a word wider than the line is cut where it must be
            while (width(font, word) > widthMm) {
                QString head = fit(font, word, widthMm);
                // At least one character is taken even if it is too wide, otherwise the word would
                // never get shorter and the loop would not end.
                if (head.isEmpty()) head = word.left(1);
                out << head;
                word = word.mid(head.size());
            }
            line = word;
        }
        if (!line.isEmpty()) out << line;
    }
    return out;
}

} // namespace report
