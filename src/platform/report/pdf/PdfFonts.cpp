// Faces are keyed by what they are (family, style, weight), so report fonts
// that differ only in size, colour or underline share one embedded font.
#include "PdfFonts.h"

#include "../FontFaces.h"
#include "PdfFile.h"
#include "TrueTypeSubset.h"

#include <QTextLayout>

#include <cmath>
#include <stdexcept>

namespace report::pdf {

namespace {

// Also the pixel size of the raw fonts, so the advances and metrics Qt returns are already in
// glyph space units.
constexpr double kEm = 1000; // PDF glyph space units per em

QString faceKey(const QRawFont& raw) {
    return QStringLiteral("%1|%2|%3|%4")
        .arg(raw.familyName(), raw.styleName())
        .arg(raw.weight())
        .arg(raw.style());
}

bool hasOutlines(const QRawFont& raw) {
    // Faces that keep their outlines in another format, such as CFF, lack these tables and are not
    // embedded.
    return !raw.fontTable("glyf").isEmpty() && !raw.fontTable("loca").isEmpty();
}

// Font tables are big-endian. Reading past the end gives 0, so a missing or short table yields
// zeros.
qint16 s16(const QByteArray& b, qsizetype at) {
    return at + 2 <= b.size() ? qint16((uchar(b[at]) << 8) | uchar(b[at + 1])) : 0;
}

// The face's PostScript-like name: letters, digits and hyphens only.
std::string psName(const QRawFont& raw) {
    std::string name;
    // Spaces and accented letters are dropped: "Courier New" with style "Bold" becomes
    // CourierNew-Bold.
    for (const QChar c : raw.familyName() + QLatin1Char('-') + raw.styleName())
        if (c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('-'))) name += char(c.unicode());
    return name;
}

// Six capitals naming the subset, as PDF asks of embedded subsets.
std::string subsetTag(int index) {
    // The face index in base 26, filled from the right after a fixed Z: 0 gives ZAAAAA, 1 gives
    // ZAAAAB and 27 gives ZAAABB.
    std::string tag = "ZAAAAA";
    for (int i = 5; i > 0 && index > 0; --i, index /= 26)
        tag[size_t(i)] = char('A' + index % 26);
    return tag;
}

} // namespace

PdfFonts::PdfFonts(PdfFile& file)
    : file_(file) {}

PdfFonts::~PdfFonts() = default;

int PdfFonts::faceOf(const Font& font) {
    // Looks up the request first, which avoids building a raw font. addFace() then looks up the
    // face Qt chose, so two requested families that resolve to the same face share one index.
    for (const auto& [f, index] : byFont_)
        if (f.family == font.family && f.bold == font.bold && f.italic == font.italic) return index;
    QRawFont raw = rawFont(font, kEm);
    const int index = addFace(raw, font);
    byFont_.emplace_back(font, index);
    return index;
}

// The index returned is permanent: it names the font in the page streams and in the resources.
int PdfFonts::addFace(const QRawFont& raw, const Font& font) {
    const QString key = faceKey(raw);
    if (auto it = byName_.find(key); it != byName_.end()) return *it;
    auto face = std::make_unique<Face>();
    face->raw = raw;
    // A fallback face arrives at the size of the layout that found it; its metrics must be in
    // thousandths of an em like the others.
    face->raw.setPixelSize(kEm);
    face->font = font;
    const QByteArray maxp = raw.fontTable("maxp");
    // The glyph count is unsigned: without the cast, a face with 40000 glyphs would give a
    // negative number.
    const int glyphs = maxp.size() >= 6 ? quint16(s16(maxp, 4)) : 0;
    // A negative width means the glyph has not been used; writeFont() picks the subset by it.
    face->widths.assign(size_t(glyphs), -1.0f);
    face->unicode.assign(size_t(glyphs), 0);
    // Object 0 marks a face that can't be embedded. It stays in the list so that indexes hold and
    // it is not examined as new again. A reserved number must be written later, or
    // PdfFile::finish() throws.
    face->object = hasOutlines(raw) && glyphs > 0 ? file_.reserve() : 0;
    faces_.push_back(std::move(face));
    byName_.insert(key, int(faces_.size() - 1));
    return int(faces_.size() - 1);
}

// Marks the glyph as used and returns its advance. The first letter to use a glyph is the one kept
// for copying and searching; later letters sharing it don't replace it.
float PdfFonts::use(Face& face, quint16 glyph, char32_t letter) {
    if (glyph >= face.widths.size()) return 0;
    float& width = face.widths[glyph];
    if (width < 0) {
        width = float(face.raw.advancesForGlyphIndexes({glyph}, QRawFont::UseDesignMetrics).value(0).x());
        if (glyph != 0) face.unicode[glyph] = letter;
    }
    return width;
}

PdfFonts::Mapped PdfFonts::map(int face, char32_t letter) {
    Face& f = *faces_[size_t(face)];
    // Letters below 256 are cached in an array, the rest in a hash. The references into the face
    // survive resolve() adding others, since faces_ holds pointers.
    Mapped* slot = letter < 256 ? &f.latin[letter] : nullptr;
    if (slot && slot->face >= 0) return *slot;
    if (!slot) {
        if (auto it = f.others.constFind(letter); it != f.others.constEnd()) return *it;
    }
    Mapped m = resolve(face, letter);
    // The glyph may belong to a fallback face, so it is marked there, while the answer is cached
    // in the face that was asked.
    m.width = use(*faces_[size_t(m.face)], m.glyph, letter);
    if (slot)
        *slot = m;
    else
        f.others.insert(letter, m);
    return m;
}

PdfFonts::Mapped PdfFonts::resolve(int face, char32_t letter) {
    Face& f = *faces_[size_t(face)];
    const QString text = QString::fromUcs4(&letter, 1);
    const bool space = text.size() == 1 && text.at(0).isSpace();
    if (f.object) {
        const quint32 glyph = f.raw.glyphIndexesForString(text).value(0);
        // Glyph 0 means the face lacks the letter. It is accepted only for white space, which then
        // stays in this face instead of starting a fallback search.
        if ((glyph != 0 || space) && glyph < f.widths.size()) return {face, quint16(glyph)};
    }
    // the face Qt falls back to for this letter
    QTextLayout layout(text, f.font.toQFont());
    // Glyph runs exist only after a line has been laid out. Each run carries the raw font Qt chose
    // for it, which is how the fallback face is found.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const quint32 glyph = run.glyphIndexes().value(0);
        if (glyph == 0) continue;
        const int other = addFace(run.rawFont(), f.font);
        // A face without an object can't be embedded, so its glyphs are passed over.
        if (faces_[size_t(other)]->object && glyph < faces_[size_t(other)]->widths.size())
            return {other, quint16(glyph)};
    }
    // A letter no usable face has is drawn as a question mark. The test ends the recursion: when
    // the question mark itself can't be found, the error below is thrown.
    if (letter != U'?') {
        const Mapped question = map(face, U'?');
        if (question.face >= 0) return question;
    }
    // only faces with TrueType outlines are embedded
    throw std::runtime_error(
        QStringLiteral("A fonte \"%1\" não pode ser incluída no PDF.").arg(f.font.family).toStdString());
}

// Splits the text where the face changes and returns how many entries of runs are filled. Entries
// are reused to save allocations, so those past the count hold older text. With two letters 500
// wide followed by one from a fallback face, the second run starts at x 1000.
size_t PdfFonts::glyphRuns(int face, const QString& text, std::vector<GlyphRun>& runs) {
    size_t count = 0;
    GlyphRun* run = nullptr;
    double pen = 0;
    const Face& primary = *faces_[size_t(face)];
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t letter = text.at(i).unicode();
        // A surrogate pair is one letter; the extra step keeps its second half from being mapped
        // by itself.
        if (QChar::isHighSurrogate(letter) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            letter = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        // Reads the cache directly for the common letters, whose glyph is already marked as used;
        // map() does the marking for new ones.
        const Mapped m =
            letter < 256 && primary.latin[letter].face >= 0 ? primary.latin[letter] : map(face, letter);
        if (!run || run->face != m.face) {
            if (runs.size() == count) runs.emplace_back();
            run = &runs[count++];
            run->face = m.face;
            run->x = pen;
            run->glyphs.clear();
        }
        run->glyphs.push_back(m.glyph);
        pen += m.width;
    }
    return count;
}

double PdfFonts::underlinePosition(int face) const {
    // In thousandths of an em, because the raw font is held at kEm; the caller scales it by the
    // font size.
    return faces_[size_t(face)]->raw.underlinePosition();
}

double PdfFonts::underlineThickness(int face) const {
    return faces_[size_t(face)]->raw.lineThickness();
}

void PdfFonts::appendName(std::string& out, int face) {
    out += "/F";
    appendInt(out, face);
}

// Lists the faces known at the moment of the call: one added by later text would be missing from
// the dictionary.
void PdfFonts::appendResources(std::string& out) const {
    for (size_t i = 0; i < faces_.size(); ++i) {
        if (!faces_[i]->object) continue;
        out += ' ';
        appendName(out, int(i));
        out += ' ';
        appendRef(out, faces_[i]->object);
    }
}

// Must run after the last text is mapped, since subsets, widths and letters come from the glyphs
// used so far, and before PdfFile::finish(). A reserved face is written even when no glyph of it
// was used.
void PdfFonts::writeFonts() {
    for (size_t i = 0; i < faces_.size(); ++i)
        if (faces_[i]->object) writeFont(*faces_[i], int(i));
}

void PdfFonts::writeFont(Face& face, int index) {
    std::vector<bool> used(face.widths.size());
    for (size_t g = 0; g < used.size(); ++g)
        used[g] = face.widths[g] >= 0;
    const QByteArray program = trueTypeSubset(face.raw, used);
    const std::string name = subsetTag(index) + '+' + psName(face.raw);
    const int cidFont = file_.reserve(), descriptor = file_.reserve(), fontFile = file_.reserve(),
              toUnicode = file_.reserve();

    std::string s = "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H";
    s += " /DescendantFonts [";
    appendRef(s, cidFont);
    s += "] /ToUnicode ";
    appendRef(s, toUnicode);
    s += " >>";
    file_.beginObject(face.object);
    file_.write(s);
    file_.endObject();

    s = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ";
    appendRef(s, descriptor);
    // With Identity-H and this identity map, the two bytes in a page's string are the glyph's
    // index in the font program, so the subset has to keep the original glyph numbers.
    s += " /CIDToGIDMap /Identity /W [";
    for (size_t g = 0; g < used.size(); ++g) {
        if (!used[g]) continue;
        // Neighbouring glyphs share one bracket after the first one's number. Glyphs 3, 4 and 7
        // with widths 250, 333 and 500 give 3 [250 333] 7 [500].
        if (g == 0 || !used[g - 1]) {
            s += ' ';
            appendInt(s, qint64(g));
            s += " [";
        } else {
            s += ' ';
        }
        appendNumber(s, face.widths[g]);
        if (g + 1 == used.size() || !used[g + 1]) s += ']';
    }
    s += "] >>";
    file_.beginObject(cidFont);
    file_.write(s);
    file_.endObject();

    const QByteArray head = face.raw.fontTable("head");
    const QByteArray post = face.raw.fontTable("post");
    // From the font's design units to thousandths of an em; the lower bound avoids a division by
    // zero.
    const double scale = kEm / std::max(1.0, face.raw.unitsPerEm());
    s = "<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox [";
    // The four corners of the bounding box in the head table, two bytes each.
    for (int at = 36; at <= 42; at += 2) {
        appendNumber(s, std::round(s16(head, at) * scale));
        s += at < 42 ? " " : "]";
    }
    s += " /ItalicAngle ";
    // A 16.16 fixed-point number: the whole part is signed, the fraction is not. An angle of -12.5
    // is stored as -13 and 0x8000, which is -13 + 0.5.
    appendNumber(s, s16(post, 4) + (quint16(s16(post, 6)) / 65536.0));
    s += " /Ascent ";
    appendNumber(s, std::round(face.raw.ascent()));
    s += " /Descent ";
    // Qt gives the descent as a positive distance below the baseline; PDF expects it negative.
    appendNumber(s, -std::round(face.raw.descent()));
    s += " /CapHeight ";
    appendNumber(s, std::round(face.raw.capHeight()));
    s += " /StemV 80 /FontFile2 ";
    appendRef(s, fontFile);
    s += " >>";
    file_.beginObject(descriptor);
    file_.write(s);
    file_.endObject();

    // The font program's size before compression; writeStream() adds the compressed length.
    s = " /Length1 ";
    appendInt(s, program.size());
    file_.writeStream(fontFile, s, std::string_view(program.constData(), size_t(program.size())), 6);

    // glyph ids to the letters they were drawn for, so text can be copied and searched
    std::string map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<quint16> mapped;
    // Starts at 1 because glyph 0 stands for no letter.
    for (size_t g = 1; g < face.unicode.size(); ++g)
        if (face.unicode[g]) mapped.push_back(quint16(g));
    // 250 glyphs make blocks of 100, 100 and 50. Each block states its count first, so its end is
    // worked out before its entries.
    for (size_t from = 0; from < mapped.size(); from += 100) {
        const size_t to = std::min(mapped.size(), from + 100); // at most 100 entries a block
        appendInt(map, qint64(to - from));
        map += " beginbfchar\n";
        for (size_t i = from; i < to; ++i) {
            map += '<';
            appendHex4(map, mapped[i]);
            map += "> <";
            const char32_t letter = face.unicode[mapped[i]];
            // A letter above U+FFFF is written as its two surrogates: U+1F600 becomes D83DDE00.
            for (const QChar unit : QString::fromUcs4(&letter, 1))
                appendHex4(map, unit.unicode());
            map += ">\n";
        }
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    file_.writeStream(toUnicode, {}, map, 6);
}

} // namespace report::pdf
