// Text measured as the PDF device draws it (1200 dots per inch), in
// millimetres, so the layout places text the same for every device.
#pragma once

#include "report/Page.h"

#include <QFontMetricsF>
#include <QImage>
#include <QStringList>

#include <vector>

namespace report {

class TextMetrics {
public:
    static constexpr int kDpi = 1200;

    TextMetrics();

    double ascent(const Font& font);
    double lineSpacing(const Font& font);
    double width(const Font& font, const QString& text);
    // The longest start of text that fits the width.
    QString fit(const Font& font, const QString& text, double widthMm);
    // Text broken into lines no wider than the width: at line breaks, then
    // between words, and inside a word longer than a line.
    QStringList wrap(const Font& font, const QString& text, double widthMm);

private:
    const QFontMetricsF& metrics(const Font& font);
    QImage device_;
    std::vector<std::pair<Font, QFontMetricsF>> cache_;
};

} // namespace report
