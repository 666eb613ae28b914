// The fonts of a PDF: text turned into glyph ids of faces that are embedded
// (TrueType, Identity-H, widths and a ToUnicode map for the glyphs used).
// Glyphs and advances come from the same raw font tables the layout measured
// with, so text lands where the layout placed it. Letters a face lacks come
// from the fallback face Qt resolves for them; '?' when no face has them.
#pragma once

#include "report/Page.h"

#include <QHash>
#include <QRawFont>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace report::pdf {

class PdfFile;

// Glyphs of one face, starting x thousandths of the font size after the
// text's start.
struct GlyphRun {
    int face = 0;
    double x = 0;
    std::vector<quint16> glyphs;
};

class PdfFonts {
public:
    explicit PdfFonts(PdfFile& file);
    ~PdfFonts();

    // The face that draws the font (added when new).
    int faceOf(const Font& font);
    // The text as runs of glyphs, in the first runs of the vector (their
    // number returned; the vector only grows, so its buffers are reused).
    // The glyphs are kept for the embedded fonts.
    size_t glyphRuns(int face, const QString& text, std::vector<GlyphRun>& runs);
    // Underline position below the baseline and its thickness, in
    // thousandths of the font size.
    double underlinePosition(int face) const;
    double underlineThickness(int face) const;

    static void appendName(std::string& out, int face); // "/F3"
    // Entries of the resources' font dictionary.
    void appendResources(std::string& out) const;
    // The fonts' objects, once every page is written.
    void writeFonts();

private:
    struct Mapped {
        int face = -1; // -1: not looked up yet
        quint16 glyph = 0;
        float width = 0; // thousandths of an em
    };
    struct Face {
        QRawFont raw; // at 1000 pixels per em: advances are PDF glyph widths
        Font font;    // how it was asked for (for fallback lookups)
        int object = 0;
        std::vector<float> widths;       // by glyph id; negative: not used
        std::vector<char32_t> unicode;   // by glyph id; 0: none
        std::array<Mapped, 256> latin{}; // Latin-1 letters
        QHash<char32_t, Mapped> others;
    };
    int addFace(const QRawFont& raw, const Font& font);
    Mapped map(int face, char32_t letter);
    Mapped resolve(int face, char32_t letter);
    float use(Face& face, quint16 glyph, char32_t letter);
    void writeFont(Face& face, int index);

    PdfFile& file_;
    std::vector<std::unique_ptr<Face>> faces_;
    QHash<QString, int> byName_;
    std::vector<std::pair<Font, int>> byFont_;
};

} // namespace report::pdf
