// An sfnt rebuilt from its tables: glyf holds the used glyphs and the parts
// their composites are made of, loca is rewritten in its long form, post
// loses its glyph names; the other tables the renderers need are copied.
#include "TrueTypeSubset.h"

#include <QRawFont>

#include <algorithm>
#include <array>

namespace report::pdf {

namespace {

// Builds a smaller TrueType font in which the glyph ids keep their meaning. trueTypeSubset() marks
// the used glyphs, lets addComponents() extend the marks through composites, then writes new glyf
// and loca tables and assembles them with the copied ones behind a fresh table directory. The
// helpers read and write big-endian numbers, and a read past the end gives 0. Checksums come last,
// because they cover the finished bytes.
quint16 u16(const QByteArray& b, qsizetype at) {
    if (at + 2 > b.size()) return 0;
    return quint16((uchar(b[at]) << 8) | uchar(b[at + 1]));
}

quint32 u32(const QByteArray& b, qsizetype at) {
    return (quint32(u16(b, at)) << 16) | u16(b, at + 2);
}

// Overwrites in place without growing the array, so both bytes must already exist.
void put16(QByteArray& b, qsizetype at, quint16 v) {
    b[at] = char(v >> 8);
    b[at + 1] = char(v);
}

void put32(QByteArray& b, qsizetype at, quint32 v) {
    put16(b, at, quint16(v >> 16));
    put16(b, at + 2, quint16(v));
}

void append32(QByteArray& b, quint32 v) {
    b.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// Sums big-endian 32-bit words, wrapping on overflow, with missing tail bytes taken as zero: 00 00
// 00 01 02 gives 1 + 0x02000000 = 0x02000001.
quint32 checksum(const QByteArray& b) {
    quint32 sum = 0;
    for (qsizetype i = 0; i < b.size(); i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < b.size() ? uchar(b[i + k]) : 0);
        sum += word;
    }
    return sum;
}

// Adds the glyphs a composite glyph is built from.
void addComponents(const QByteArray& glyph, std::vector<bool>& keep, std::vector<quint32>& pending) {
    // A negative contour count marks a composite; its component records start after the 10-byte
    // glyph header.
    if (glyph.size() < 10 || qint16(u16(glyph, 0)) >= 0) return;
    enum : quint16 { Words = 0x1, Scale = 0x8, More = 0x20, XYScale = 0x40, TwoByTwo = 0x80 };
    qsizetype at = 10;
    quint16 flags = 0;
    do {
        flags = u16(glyph, at);
        const quint16 component = u16(glyph, at + 2);
        // Marking before queueing means a component is queued once at most, so shared parts cost
        // nothing extra and glyphs that refer to each other cannot loop for ever.
        if (component < keep.size() && !keep[component]) {
            keep[component] = true;
            pending.push_back(component);
        }
        // Steps over flags and glyph id (4 bytes), the two arguments, then an optional transform.
        // With Words and XYScale set, a record takes 4 + 4 + 4 = 12 bytes.
        at += 4 + ((flags & Words) ? 4 : 2);
        if (flags & Scale)
            at += 2;
        else if (flags & XYScale)
            at += 4;
        else if (flags & TwoByTwo)
            at += 8;
    } while ((flags & More) && at < glyph.size());
}

} // namespace

QByteArray trueTypeSubset(const QRawFont& face, const std::vector<bool>& used) {
    QByteArray head = face.fontTable("head");
    const QByteArray loca = face.fontTable("loca");
    const QByteArray glyf = face.fontTable("glyf");
    const QByteArray maxp = face.fontTable("maxp");
    if (head.size() < 54 || loca.isEmpty() || glyf.isEmpty() || maxp.size() < 6) return {};
    const quint16 glyphs = u16(maxp, 4);
    const bool longLoca = u16(head, 50) != 0;
    // The short form of loca stores half the byte offset, so an entry of 100 means byte 200.
    auto offset = [&](quint32 g) -> quint32 { return longLoca ? u32(loca, g * 4) : u16(loca, g * 2) * 2u; };
    // One entry more than there are glyphs, since a glyph's end is the start of the next one.
    if (loca.size() < (glyphs + 1) * (longLoca ? 4 : 2)) return {};
    auto glyphData = [&](quint32 g) {
        const quint32 from = offset(g), to = offset(g + 1);
        // Equal offsets mean a glyph without an outline, such as a space; a range that leaves the
        // table is treated the same way.
        return to > from && to <= quint32(glyf.size()) ? glyf.mid(from, to - from) : QByteArray();
    };

    std::vector<bool> keep(glyphs, false);
    std::vector<quint32> pending;
    // Glyph 0 stays in even when unused, as it is the face's missing-glyph shape. The used vector
    // may be shorter than the face's glyph count.
    for (quint32 g = 0; g < glyphs; ++g)
        if (g == 0 || (g < used.size() && used[g])) {
            keep[g] = true;
            pending.push_back(g);
        }
    while (!pending.empty()) {
        const quint32 g = pending.back();
        pending.pop_back();
        addComponents(glyphData(g), keep, pending);
    }

    QByteArray newGlyf, newLoca;
    newLoca.reserve((glyphs + 1) * 4);
    for (quint32 g = 0; g < glyphs; ++g) {
        // Dropped glyphs get an entry too, equal to the next one. If glyph 0 takes 12 padded bytes
        // and glyph 1 is dropped, the offsets run 0, 12, 12, and the copied cmap and hmtx still
        // fit.
        append32(newLoca, quint32(newGlyf.size()));
        if (!keep[g]) continue;
        newGlyf += glyphData(g);
        while (newGlyf.size() % 4)
            newGlyf.append('\0');
    }
    append32(newLoca, quint32(newGlyf.size()));
    put16(head, 50, 1); // long loca
    put32(head, 8, 0);  // checkSumAdjustment, set below
    QByteArray post = face.fontTable("post").left(32);
    if (post.size() == 32) put32(post, 0, 0x00030000); // no glyph names

    // sorted by tag, as the table directory requires
    const std::array<std::pair<const char*, QByteArray>, 13> tables{{
        {"OS/2", face.fontTable("OS/2")},
        {"cmap", face.fontTable("cmap")},
        {"cvt ", face.fontTable("cvt ")},
        {"fpgm", face.fontTable("fpgm")},
        {"glyf", newGlyf},
        {"head", head},
        {"hhea", face.fontTable("hhea")},
        {"hmtx", face.fontTable("hmtx")},
        {"loca", newLoca},
        {"maxp", maxp},
        {"name", face.fontTable("name")},
        {"post", post},
        {"prep", face.fontTable("prep")},
    }};
    quint16 count = 0;
    for (const auto& t : tables)
        if (!t.second.isEmpty()) ++count;
    quint16 power = 1, log2 = 0;
    // Finds the largest power of two not above count, for the directory's search fields: 13 tables
    // give power 8, log2 3, searchRange 128 and rangeShift 208 - 128 = 80.
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    append32(out, 0x00010000);
    out.append(char(count >> 8)).append(char(count));
    const quint16 searchRange = quint16(power * 16);
    out.append(char(searchRange >> 8)).append(char(searchRange));
    out.append(char(log2 >> 8)).append(char(log2));
    const quint16 rangeShift = quint16(count * 16 - searchRange);
    out.append(char(rangeShift >> 8)).append(char(rangeShift));
    quint32 at = 12 + 16u * count;
    qsizetype headAt = -1;
    for (const auto& t : tables) {
        if (t.second.isEmpty()) continue;
        out.append(t.first, 4);
        append32(out, checksum(t.second));
        append32(out, at);
        append32(out, quint32(t.second.size()));
        // Must round just as the padding in the next loop does, and both loops must skip the same
        // tables, or the directory offsets miss their data.
        at += quint32((t.second.size() + 3) & ~3);
    }
    for (const auto& t : tables) {
        if (t.second.isEmpty()) continue;
        if (std::string_view(t.first) == "head") headAt = out.size();
        out += t.second;
        while (out.size() % 4)
            out.append('\0');
    }
    // The sum is taken over the whole font while the field in head is still zero, then the field
    // is filled so that the total comes to the fixed constant.
    put32(out, headAt + 8, 0xB1B0AFBA - checksum(out));
    return out;
}

} // namespace report::pdf
