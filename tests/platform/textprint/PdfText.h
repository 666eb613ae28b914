// Reads a PDF back with poppler's pdftotext/pdfinfo: words with their boxes
// in points, page count and page size.
#pragma once

#include <QSizeF>
#include <QString>
#include <QVector>

struct PdfWord {
    int page; // 0-based
    double xMin, yMin, xMax, yMax;
    QString text;
};

QVector<PdfWord> pdfWords(const QString& path);
QString pdfLayoutText(const QString& path);
int pdfPageCount(const QString& path);
QSizeF pdfPageSize(const QString& path, int page = 1); // 1-based, points
// The first word with this text, or nullptr.
const PdfWord* findWord(const QVector<PdfWord>& words, const QString& text);
