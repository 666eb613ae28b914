// The stream sets colour, line width and font only when they change; text is
// placed glyph run by glyph run at the layout's baseline.
#include "PageContent.h"

#include "PdfFile.h"
#include "PdfFonts.h"
#include "PdfImages.h"

#include <algorithm>

namespace report::pdf {

namespace {
constexpr double kPointsPerMm = 72.0 / 25.4;
// the thinnest line the painter draws: one dot at 1200 dpi
constexpr double kThinnest = 72.0 / 1200;
// positions to a hundredth of a point (3.5 micrometres)
constexpr int kPlaces = 2;

// Scales channels from 0..255 to PDF's 0..1, so 128 is written as 0.502. No space follows the last
// number: the caller adds it with the operator, rg for fills or RG for strokes.
void appendColour(std::string& out, QRgb c) {
    appendNumber(out, qRed(c) / 255.0);
    out += ' ';
    appendNumber(out, qGreen(c) / 255.0);
    out += ' ';
    appendNumber(out, qBlue(c) / 255.0);
}
} // namespace

// Only references are kept, so both collections must outlive this object.
PageContent::PageContent(PdfFonts& fonts, PdfImages& images)
    : fonts_(fonts)
    , images_(images) {}

PageContent::~PageContent() = default;

double PageContent::x(double mm) const {
    return mm * kPointsPerMm;
}

// PDF's y axis grows upwards, so the distance from the top is taken from the page height. On a
// page 841.89 points tall, 10 mm from the top is 813.54. Valid only once draw() has set height_.
double PageContent::y(double mm) const {
    return height_ - mm * kPointsPerMm;
}

void PageContent::point(double xMm, double yMm) {
    appendNumber(out_, x(xMm), kPlaces);
    out_ += ' ';
    appendNumber(out_, y(yMm), kPlaces);
    out_ += ' ';
}

// Text objects can't nest, so callers name the state they need and the operator is written only on
// a change.
void PageContent::textObject(bool open) {
    if (open == inText_) return;
    inText_ = open;
    out_ += open ? "BT\n" : "ET\n";
}

// Returns a reference to out_, which the next call overwrites: the stream must be used before
// another page is drawn.
const std::string& PageContent::draw(const Page& page, double heightPt) {
    out_.clear();
    height_ = heightPt;
    // PDF's initial state: black, 1 point lines, butt caps, mitred joins
    fill_ = stroke_ = qRgb(0, 0, 0);
    // Each stream starts from PDF's initial state, so what the previous page set must be
    // forgotten. Face -1 matches no run, which forces a Tf before the first text.
    width_ = 1;
    font_ = -1;
    inText_ = false;
    faces_.clear();
    // Parallel to page.fonts, so op.font indexes both.
    for (const Font& f : page.fonts)
        faces_.push_back(fonts_.faceOf(f));
    for (const DrawOp& op : page.ops) {
        // Paths and pictures are not allowed between BT and ET; successive texts leave the object
        // open.
        if (op.kind != DrawOp::Kind::Text) textObject(false);
        switch (op.kind) {
        case DrawOp::Kind::Text:
            text(op, page.fonts[size_t(op.font)], faces_[size_t(op.font)]);
            break;
        case DrawOp::Kind::Line:
            line(op);
            break;
        case DrawOp::Kind::Rect:
            rect(op);
            break;
        case DrawOp::Kind::Image:
            image(op);
            break;
        }
    }
    textObject(false);
    return out_;
}

void PageContent::fillColour(const QColor& colour) {
    // Alpha is masked off: colours that differ only in it count as equal.
    const QRgb c = colour.rgb() & RGB_MASK;
    if (c == fill_) return;
    fill_ = c;
    appendColour(out_, c);
    out_ += " rg\n";
}

void PageContent::strokeColour(const QColor& colour) {
    const QRgb c = colour.rgb() & RGB_MASK;
    if (c == stroke_) return;
    stroke_ = c;
    appendColour(out_, c);
    out_ += " RG\n";
}

void PageContent::lineWidth(double points) {
    if (points == width_) return;
    width_ = points;
    appendNumber(out_, points);
    out_ += " w\n";
}

void PageContent::text(const DrawOp& op, const Font& font, int face) {
    if (op.text.isEmpty()) return;
    if (!op.clip.isNull()) {
        // a text cut at its box: inside a saved state, whose end also undoes
        // the colour and font set inside it
        textObject(false);
        // Q takes the reader back to the state at q, so the members must go back with it.
        // Otherwise the next text could skip a Tf or colour the stream no longer has in effect.
        const QRgb fill = fill_, stroke = stroke_;
        const double width = width_, size = size_;
        const int fontBefore = font_;
        out_ += "q ";
        appendNumber(out_, x(op.clip.left()), kPlaces);
        out_ += ' ';
        appendNumber(out_, y(op.clip.bottom()), kPlaces);
        out_ += ' ';
        appendNumber(out_, op.clip.width() * kPointsPerMm, kPlaces);
        out_ += ' ';
        appendNumber(out_, op.clip.height() * kPointsPerMm, kPlaces);
        out_ += " re W n\n";
        // The copy without a clip takes the plain path below, so the recursion is one level deep.
        DrawOp whole = op;
        whole.clip = QRectF();
        text(whole, font, face);
        // Closes the text object the inner call may have left open; Q must not come between BT and
        // ET.
        textObject(false);
        out_ += "Q\n";
        fill_ = fill;
        stroke_ = stroke;
        width_ = width;
        size_ = size;
        font_ = fontBefore;
        return;
    }
    // runs_ is reused from text to text and may be longer than this result: only the first `runs`
    // entries belong to it.
    const size_t runs = fonts_.glyphRuns(face, op.text, runs_);
    // text and its consecutive neighbours share one text object
    textObject(true);
    fillColour(op.color);
    const double baseline = y(op.rect.top() + op.baseline);
    for (size_t i = 0; i < runs; ++i) {
        const GlyphRun& run = runs_[i];
        // The font outlives ET, so it is written again only when the face or the size changes,
        // even across text objects.
        if (run.face != font_ || font.size != size_) {
            font_ = run.face;
            size_ = font.size;
            PdfFonts::appendName(out_, run.face);
            out_ += ' ';
            appendNumber(out_, font.size);
            out_ += " Tf\n";
        }
        // Tm sets an absolute position, so no run depends on the advance of the one before. run.x
        // is in thousandths of an em: 1500 at 12 points moves the run 18 points to the right.
        out_ += "1 0 0 1 ";
        appendNumber(out_, x(op.rect.left()) + run.x * font.size / 1000, kPlaces);
        out_ += ' ';
        appendNumber(out_, baseline, kPlaces);
        out_ += " Tm ";
        appendGlyphs(out_, run.glyphs);
        out_ += " Tj\n";
    }
    if (font.underline) {
        // a path: not inside a text object
        textObject(false);
        // Taken from the text's own face even when some runs use another, so the underline is one
        // straight stroke.
        const double below = fonts_.underlinePosition(face) * font.size / 1000;
        strokeColour(op.color);
        lineWidth(std::max(kThinnest, fonts_.underlineThickness(face) * font.size / 1000));
        appendNumber(out_, x(op.rect.left()), kPlaces);
        out_ += ' ';
        appendNumber(out_, baseline - below, kPlaces);
        out_ += " m ";
        appendNumber(out_, x(op.rect.right()), kPlaces);
        out_ += ' ';
        appendNumber(out_, baseline - below, kPlaces);
        out_ += " l S\n";
    }
}

void PageContent::line(const DrawOp& op) {
    strokeColour(op.color);
    // A weight of 0 still draws a line, at the thinnest width; in rect() it means no border.
    lineWidth(std::max(kThinnest, op.weight));
    point(op.rect.left(), op.rect.top());
    out_ += "m ";
    point(op.rect.right(), op.rect.bottom());
    out_ += "l S\n";
}

void PageContent::rect(const DrawOp& op) {
    const double left = x(op.rect.left()), bottom = y(op.rect.bottom());
    const double w = op.rect.width() * kPointsPerMm, h = op.rect.height() * kPointsPerMm;
    auto box = [this](double l, double b, double bw, double bh) {
        appendNumber(out_, l, kPlaces);
        out_ += ' ';
        appendNumber(out_, b, kPlaces);
        out_ += ' ';
        appendNumber(out_, bw, kPlaces);
        out_ += ' ';
        appendNumber(out_, bh, kPlaces);
        out_ += " re ";
    };
    // The fill comes first so that the border lies over it.
    if (op.fill.isValid() && op.fill.alpha() > 0) {
        fillColour(op.fill);
        box(left, bottom, w, h);
        out_ += "f\n";
    }
    if (op.weight > 0) {
        // the border inside the box, as on the other devices
        const double pen = std::max(kThinnest, op.weight);
        strokeColour(op.color);
        lineWidth(pen);
        // PDF centres a stroke on its path, so the path moves in by half the pen. A 100 by 50 box
        // with a 2 point pen gets a 98 by 48 path, and the ink ends at the box's edges.
        box(left + pen / 2, bottom + pen / 2, w - pen, h - pen);
        out_ += "S\n";
    }
}

void PageContent::image(const DrawOp& op) {
    if (op.image.isNull()) return;
    const int index = images_.imageOf(op.image);
    out_ += "q ";
    // PDF draws a picture in a unit square: the matrix stretches it to the box and moves its
    // origin to the box's bottom left. The surrounding q and Q keep the matrix from later drawing.
    appendNumber(out_, op.rect.width() * kPointsPerMm);
    out_ += " 0 0 ";
    appendNumber(out_, op.rect.height() * kPointsPerMm);
    out_ += ' ';
    appendNumber(out_, x(op.rect.left()));
    out_ += ' ';
    appendNumber(out_, y(op.rect.bottom()));
    out_ += " cm ";
    PdfImages::appendName(out_, index);
    out_ += " Do Q\n";
}

} // namespace report::pdf
