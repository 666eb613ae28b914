// How each kind of component prints: its drawing operations relative to its
// own top left corner and the height it takes.
#include "report/Components.h"

#include "PrintContext.h"
#include "TextMetrics.h"
#include "text/DateTime.h"
#include "text/FormatFloat.h"

namespace report {

namespace {

// Turns each kind of component into drawing operations in millimetres and reports the height it
// took. Each print sets the height before it appends an operation, so an empty text or a null
// picture still takes its designed height. Labels, data texts and system variables go through
// printLine; the two memo kinds go through printLines, the one path that can return more than the
// designed height. Values, fonts, page number and run time come from the PrintContext, so text can
// print only while a page is being laid out.
constexpr double kMmPerPoint = 25.4 / 72.0;

// Builds one text operation. The baseline is a distance from the top of the rect, which the
// painter adds when it draws, and the font becomes an index into the current page's font list. The
// clip keeps its default.
DrawOp textOp(PrintContext& ctx, const Font& font, const QString& text, double x, double y, double w) {
    DrawOp op;
    op.kind = DrawOp::Kind::Text;
    op.rect = QRectF(x, y, w, ctx.metrics().lineSpacing(font));
    op.baseline = ctx.metrics().ascent(font);
    op.text = text;
    op.font = ctx.font(font);
    op.color = font.color;
    return op;
}

// The result is negative when the text is wider than the box, so right-aligned text keeps its
// right edge and grows to the left: a 50 mm text in a 30 mm box starts at -20.
double alignedX(Alignment alignment, double boxWidth, double textWidth) {
    switch (alignment) {
    case Alignment::Right:
        return boxWidth - textWidth;
    case Alignment::Center:
        return (boxWidth - textWidth) / 2;
    default:
        return 0;
    }
}

// How far a text may pass its box and still print whole: a printed form
// shows it, and it saves the last letter of a column that just fits.
constexpr double kOverflowShownWhole = 0.25; // mm

// One line of text in the box, unless the box follows the text. A text wider
// than the box starts at its left edge and is cut there graphically, as a
// form shows it: the letter across the edge prints in part, none after it.
void printLine(PrintContext& ctx, const Component& c, const Font& font, Alignment alignment, bool autoSize,
               const QString& text, Component::Printed& out) {
    out.height = c.height;
    if (text.isEmpty()) return;
    TextMetrics& m = ctx.metrics();
    QString shown = text;
    double w = m.width(font, shown);
    // In a 20 mm box a text of 20.2 mm prints whole, while one of 20.3 mm is cut.
    const bool cut = !autoSize && w > c.width + kOverflowShownWhole;
    if (cut) {
        shown = m.fit(font, shown, c.width);
        // One character more than fits is kept, so that the clip edge runs through it.
        if (shown.size() < text.size()) shown = text.left(shown.size() + 1);
        w = m.width(font, shown);
        // The shortened text is still wider than the box, so right or centre alignment would move
        // its start out past the left edge.
        alignment = Alignment::Left;
    }
    DrawOp op = textOp(ctx, font, shown, alignedX(alignment, c.width, w), 0, w);
    // cut at the sides only; the line keeps its height
    if (cut) op.clip = QRectF(0, -op.rect.height(), c.width, c.height + 2 * op.rect.height());
    out.ops.push_back(std::move(op));
}

// Prints the wrapped lines downwards until the next one would pass maxHeight. With a spacing of 4
// and a maxHeight of 10, lines go at 0 and 4, and the third, ending at 12, is left out.
void printLines(PrintContext& ctx, const Component& c, const Font& font, Alignment alignment,
                const QString& text, double maxHeight, Component::Printed& out) {
    TextMetrics& m = ctx.metrics();
    const QStringList lines = m.wrap(font, text, c.width);
    const double spacing = m.lineSpacing(font);
    double y = 0;
    for (const QString& line : lines) {
        if (y + spacing > maxHeight + 1e-6) break;
        // An empty line draws nothing but still moves y down, so blank lines keep their space.
        if (!line.isEmpty()) {
            const double w = m.width(font, line);
            out.ops.push_back(textOp(ctx, font, line, alignedX(alignment, c.width, w), y, w));
        }
        y += spacing;
    }
    // The height never falls below the designed one; a short text leaves the rest of the box
    // empty.
    out.height = std::max(c.height, std::min(y, maxHeight));
}

} // namespace

Component::Component(QString name)
    : name(std::move(name)) {}

Component::~Component() = default;

void Component::setBounds(double leftMm, double topMm, double widthMm, double heightMm) {
    left = leftMm;
    top = topMm;
    width = widthMm;
    height = heightMm;
}

void Label::print(PrintContext& ctx, double, Printed& out) const {
    printLine(ctx, *this, font, alignment, autoSize, caption, out);
}

// The display format applies to numbers and date-times only; other types print as the value's own
// string.
QString DBText::format(const db::Value& value) const {
    switch (value.type()) {
    case db::FieldType::Integer:
    case db::FieldType::Float:
        if (!displayFormat.isEmpty()) return text::formatFloat(displayFormat, value.asFloat());
        return value.asString();
    case db::FieldType::DateTime: {
        const double days = value.asDateTime();
        if (!displayFormat.isEmpty()) return text::formatDateTime(displayFormat, days);
        // Without a format, a value with no time part prints as a date alone: 45000.0 gives only
        // the date, 45000.5 the date and the time.
        return days == std::floor(days) ? text::dateToStr(days) : text::dateTimeToStr(days);
    }
    default:
        return value.asString();
    }
}

void DBText::print(PrintContext& ctx, double, Printed& out) const {
    printLine(ctx, *this, font, alignment, autoSize, format(ctx.value(dataField)), out);
}

void Memo::print(PrintContext& ctx, double maxHeight, Printed& out) const {
    printLines(ctx, *this, font, alignment, lines.join(QLatin1Char('\n')), maxHeight, out);
}

void DBMemo::print(PrintContext& ctx, double maxHeight, Printed& out) const {
    printLines(ctx, *this, font, alignment, ctx.value(dataField).asString(), maxHeight, out);
}

void Line::print(PrintContext&, double, Printed& out) const {
    out.height = height;
    // The weight is in points. Half of it moves the line inwards so the whole stroke stays in the
    // bounds: 1 pt is 0.353 mm, so a bottom line in a 5 mm box lies at 4.824. The rect holds the
    // two end points, not an area.
    const double half = weight * kMmPerPoint / 2;
    DrawOp op;
    op.kind = DrawOp::Kind::Line;
    op.color = color;
    op.weight = weight;
    switch (position) {
    case Position::Top:
        op.rect = QRectF(QPointF(0, half), QPointF(width, half));
        break;
    case Position::Bottom:
        op.rect = QRectF(QPointF(0, height - half), QPointF(width, height - half));
        break;
    case Position::Left:
        op.rect = QRectF(QPointF(half, 0), QPointF(half, height));
        break;
    case Position::Right:
        op.rect = QRectF(QPointF(width - half, 0), QPointF(width - half, height));
        break;
    }
    out.ops.push_back(op);
}

void Image::print(PrintContext&, double, Printed& out) const {
    out.height = height;
    if (picture.isNull()) return;
    DrawOp op;
    op.kind = DrawOp::Kind::Image;
    if (stretch && !maintainAspectRatio) {
        op.rect = QRectF(0, 0, width, height);
        op.image = picture;
    } else if (stretch) {
        // The smaller ratio keeps the whole picture in the box: 400 x 200 pixels in 50 x 50 mm
        // gives 0.125, so 50 x 25 mm.
        const double scale = std::min(width / picture.width(), height / picture.height());
        const QSizeF size(picture.width() * scale, picture.height() * scale);
        const QPointF at =
            center ? QPointF((width - size.width()) / 2, (height - size.height()) / 2) : QPointF();
        op.rect = QRectF(at, size);
        op.image = picture;
    } else {
        // its own size, from its resolution (96 dpi when it has none)
        const double dpmX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : 96 / 0.0254;
        const double dpmY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() : 96 / 0.0254;
        QSizeF size(picture.width() * 1000 / dpmX, picture.height() * 1000 / dpmY);
        // For a picture larger than the box the centred offset is negative, which leaves its
        // middle part visible.
        QPointF at = center ? QPointF((width - size.width()) / 2, (height - size.height()) / 2) : QPointF();
        const QRectF box(0, 0, width, height);
        const QRectF shown = QRectF(at, size).intersected(box);
        if (shown.isEmpty()) return;
        // The visible part is turned back into pixels. At 96 dpi, a 100 mm picture centred in a 40
        // mm box starts at -30 mm, so the copy begins at pixel 113 and is 151 wide.
        const QRect source(qRound((shown.left() - at.x()) * dpmX / 1000),
                           qRound((shown.top() - at.y()) * dpmY / 1000), qRound(shown.width() * dpmX / 1000),
                           qRound(shown.height() * dpmY / 1000));
        op.rect = shown;
        op.image = picture.copy(source);
    }
    out.ops.push_back(op);
}

void Shape::print(PrintContext&, double, Printed& out) const {
    out.height = height;
    DrawOp op;
    op.kind = DrawOp::Kind::Rect;
    op.rect = QRectF(0, 0, width, height);
    op.fill = brushColor;
    op.color = penColor;
    // Weight 0 tells the painter to draw no outline.
    op.weight = border ? penWidth : 0;
    out.ops.push_back(op);
}

void SystemVariable::print(PrintContext& ctx, double, Printed& out) const {
    QString text;
    switch (kind) {
    case Kind::PageNumber:
        text = QString::number(ctx.pageNumber());
        break;
    case Kind::PageText:
        text = QStringLiteral("Página %1").arg(ctx.pageNumber());
        break;
    case Kind::PrintDate:
        text = text::dateToStr(ctx.runDateTime());
        break;
    case Kind::PrintDateTime:
        text = text::dateTimeToStr(ctx.runDateTime());
        break;
    }
    // The text is never auto-sized, so one too long for the box is cut.
    printLine(ctx, *this, font, alignment, false, text, out);
}

} // namespace report
