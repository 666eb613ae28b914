// Greedy word wrap on font metrics taken at the PDF device's resolution.
#include "TextMetrics.h"

namespace report {

namespace {
constexpr double kMmPerDot = 25.4 / TextMetrics::kDpi;
}

TextMetrics::TextMetrics()
    : device_(1, 1, QImage::Format_RGB32) {
    const int dotsPerMeter = qRound(kDpi / 0.0254);
    device_.setDotsPerMeterX(dotsPerMeter);
    device_.setDotsPerMeterY(dotsPerMeter);
}

const QFontMetricsF& TextMetrics::metrics(const Font& font) {
    for (const auto& [f, m] : cache_)
        if (f.family == font.family && f.size == font.size && f.bold == font.bold && f.italic == font.italic)
            return m;
    cache_.emplace_back(font, QFontMetricsF(font.toQFont(), &device_));
    return cache_.back().second;
}

double TextMetrics::ascent(const Font& font) {
    return metrics(font).ascent() * kMmPerDot;
}

double TextMetrics::lineSpacing(const Font& font) {
    return metrics(font).lineSpacing() * kMmPerDot;
}

double TextMetrics::width(const Font& font, const QString& text) {
    return metrics(font).horizontalAdvance(text) * kMmPerDot;
}

QString TextMetrics::fit(const Font& font, const QString& text, double widthMm) {
    if (width(font, text) <= widthMm) return text;
    // binary search on the length: widths grow with it
    qsizetype lo = 0, hi = text.size();
    while (lo < hi) {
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
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normalized.split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        QString line;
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
