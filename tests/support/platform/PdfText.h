// Reads a PDF back with poppler's pdftotext/pdfinfo/pdffonts: words with
// their boxes in points, the text laid out as on the page, page count and
// size, the fonts. Each throws std::runtime_error when its tool fails or is
// missing.
#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

// A PDF tool's output (poppler's, qpdf), and what it said on standard error.
struct PdfToolRun {
    QString out, err;
};
PdfToolRun runPdfTool(const QString& program, const QStringList& args);

struct PdfWord {
    int page; // 0-based
    double xMin, yMin, xMax, yMax;
    QString text;
};

QVector<PdfWord> pdfWords(const QString& path);
// The words in reading order: page, then top to bottom (within a point),
// then left to right.
QVector<PdfWord> pdfWordsInReadingOrder(const QString& path);
QString pdfLayoutText(const QString& path);
QString pdfFonts(const QString& path); // pdffonts' table
int pdfPageCount(const QString& path);
QSizeF pdfPageSize(const QString& path, int page = 1); // 1-based, points
// The first word with this text, or nullptr.
const PdfWord* findWord(const QVector<PdfWord>& words, const QString& text);

// ZANTO_KEEP_PDF=<folder> keeps a copy of the PDF there as name, for a look
// at the page.
void keepPdfForALook(const QString& path, const QString& name);
