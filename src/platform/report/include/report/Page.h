// A laid-out page: drawing operations in millimetres from the paper's top
// left corner, handed to a device (viewer, printer, PDF file).
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

class QFont;

namespace report {

struct Font {
    QString family = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;

    bool operator==(const Font&) const = default;
    // The font at its point size.
    QFont toQFont() const;
};

struct DrawOp {
    enum class Kind { Text, Line, Rect, Image };
    Kind kind = Kind::Text;
    // Text: the line's box (left of the text, its top and height; width is the
    // text's width); Line: from topLeft to bottomRight; Rect and Image: the box.
    QRectF rect;
    double baseline = 0; // Text: from rect.top()
    // Text: the box that cuts it, in the same coordinates; null when it shows whole.
    QRectF clip;
    QString text;
    int font = 0;      // index into Page::fonts
    QColor color;      // text, line and border colour
    QColor fill;       // Rect: invalid for none
    double weight = 0; // points: line and border width; 0 for no border
    QImage image;
};

// A group header as the outline lists it.
struct OutlineEntry {
    int level = 0; // 0 = outermost group
    QString text;
    double top = 0; // mm on the page
};

struct Page {
    int number = 0; // 1-based
    QSizeF size;    // mm
    std::vector<Font> fonts;
    std::vector<DrawOp> ops;
    std::vector<OutlineEntry> outline;

    int fontIndex(const Font& font); // adds it when new
    // The texts of the page in drawing order (for tests and the outline).
    QStringList texts() const;
};

} // namespace report
