// Text measured in millimetres from the fonts' design advances at the PDF
// device's resolution (1200 dots per inch), so the layout places text the same
// for every device.
#pragma once

#include "report/Page.h"

#include <QImage>
#include <QRawFont>
#include <QStringList>

#include <array>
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
    struct Face {
        Font font;
        QRawFont raw;
        double ascent = 0, lineSpacing = 0; // mm
        std::array<double, 256> latin{};    // advances in mm; negative: not known yet
    };
    Face& face(const Font& font);
    double slowWidth(Face& face, const QString& text);
    QImage device_; // for fonts the raw tables cannot draw
    std::vector<std::unique_ptr<Face>> faces_;
};

} // namespace report
