// A laid-out page as a PDF content stream: millimetres from the top left
// become points from the bottom left; text, lines, boxes and pictures are
// drawn as the painter draws them on the other devices.
#pragma once

#include "report/Page.h"

#include <string>
#include <vector>

namespace report::pdf {

class PdfFonts;
class PdfImages;
struct GlyphRun;

class PageContent {
public:
    PageContent(PdfFonts& fonts, PdfImages& images);
    ~PageContent();

    // The page's drawing on a page heightPt points tall.
    const std::string& draw(const Page& page, double heightPt);

private:
    void text(const DrawOp& op, const Font& font, int face);
    void line(const DrawOp& op);
    void rect(const DrawOp& op);
    void image(const DrawOp& op);
    void textObject(bool open); // BT or ET when it changes
    void fillColour(const QColor& colour);
    void strokeColour(const QColor& colour);
    void lineWidth(double points);
    void point(double xMm, double yMm); // "x y " in points
    double x(double mm) const;
    double y(double mm) const;

    PdfFonts& fonts_;
    PdfImages& images_;
    std::string out_;
    double height_ = 0;
    std::vector<int> faces_; // by page font
    std::vector<GlyphRun> runs_;
    // the graphics state the stream has set so far
    QRgb fill_ = 0, stroke_ = 0;
    double width_ = 1;
    int font_ = -1;
    double size_ = 0;
    bool inText_ = false;
};

} // namespace report::pdf
