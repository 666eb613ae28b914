// The pictures of a PDF: each distinct picture written once, as soon as it
// first appears, and drawn on every page from that one object (a logo in the
// page header costs its bytes once).
#pragma once

#include <QHash>
#include <QImage>

#include <string>
#include <vector>

namespace report::pdf {

class PdfFile;

class PdfImages {
public:
    explicit PdfImages(PdfFile& file);

    // The index of the picture's object (written when new).
    int imageOf(const QImage& image);
    static void appendName(std::string& out, int image); // "/I2"
    // Entries of the resources' XObject dictionary.
    void appendResources(std::string& out) const;

private:
    int write(const QImage& image);

    PdfFile& file_;
    std::vector<int> objects_;
    QHash<qint64, int> byCacheKey_;    // the same QImage drawn again
    QHash<QByteArray, int> byContent_; // a copy with the same pixels
};

} // namespace report::pdf
