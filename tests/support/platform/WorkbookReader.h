// Reads a workbook back with openpyxl, an independent reader, for the tests.
#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

struct ReadCell {
    QString type;   // "text", "int", "float", "date", "bool"
    QVariant value; // a date as ISO text
    QString format;
};

struct ReadSheet {
    QString name;
    QMap<int, double> widths;             // custom widths, by column from 1
    QMap<int, QMap<int, ReadCell>> cells; // by row, then column, from 1
    const ReadCell* cell(int row, int column) const;
    int rowCount() const { return cells.isEmpty() ? 0 : cells.lastKey(); }
};

struct ReadWorkbook {
    QVector<ReadSheet> sheets;
};

// Throws std::runtime_error when the file cannot be read as a workbook.
ReadWorkbook readWorkbook(const QString& path);
