// Buffered writes: the device sees large blocks, offsets count every byte.
#include "PdfFile.h"

#include "text/SafeTarget.h"

#include <QString>

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace report::pdf {

namespace {
// A threshold, not a limit: the buffer grows past it by the write that reaches it.
constexpr size_t kFlushAt = 256 * 1024;
constexpr char kHex[] = "0123456789ABCDEF";
} // namespace

void appendNumber(std::string& out, double value, int decimals) {
    static constexpr double kScale[] = {1, 10, 100, 1000};
    // The scale table ends at three decimals.
    decimals = std::clamp(decimals, 0, 3);
    const double rounded = std::round(value * kScale[decimals]) / kScale[decimals];
    // Also catches small negatives: -0.0004 rounds to minus zero, which equals 0 and is written
    // without a sign.
    if (rounded == 0) {
        out += '0';
        return;
    }
    char buf[32];
    // Fixed notation, because PDF numbers have no exponent form.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, decimals);
    if (ec != std::errc()) throw std::runtime_error("number out of range in the PDF");
    // Only digits after the point may go: 12.50 becomes 12.5 and 3.00 becomes 3, while 100 written
    // with no decimals must keep its zeros.
    if (decimals > 0) {
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.') --end;
    }
    out.append(buf, end);
}

void appendInt(std::string& out, long long value) {
    // Room for any 64-bit value with its sign, so the conversion can't run out of space.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, end);
}

void appendRef(std::string& out, int object) {
    appendInt(out, object);
    out += " 0 R";
}

void appendGlyphs(std::string& out, const std::vector<quint16>& glyphs) {
    // room for every byte escaped, cut to what was written
    const size_t start = out.size();
    out.resize(start + 2 + glyphs.size() * 4);
    char* p = out.data() + start;
    *p++ = '(';
    // High byte first, each byte escaped by itself: glyph 0x0128 gives the byte 01 and then an
    // escaped parenthesis.
    for (const quint16 glyph : glyphs)
        for (const char byte : {char(glyph >> 8), char(glyph & 0xFF)}) {
            if (byte == '(' || byte == ')' || byte == '\\') {
                *p++ = '\\';
                *p++ = byte;
            } else if (byte == '\r') { // a bare CR would be read as a line end
                *p++ = '\\';
                *p++ = 'r';
            } else {
                *p++ = byte;
            }
        }
    *p++ = ')';
    out.resize(size_t(p - out.data()));
}

void appendHex4(std::string& out, unsigned value) {
    const char digits[4] = {kHex[(value >> 12) & 15], kHex[(value >> 8) & 15], kHex[(value >> 4) & 15],
                            kHex[value & 15]};
    out.append(digits, 4);
}

void appendTextString(std::string& out, const QString& text) {
    out += "<FEFF";
    for (const QChar c : text)
        appendHex4(out, c.unicode());
    out += '>';
}

// compressBound gives the largest possible result; compress2 then replaces size with the real
// length, to which the string is cut.
std::string deflate(std::string_view data, int level) {
    uLongf size = compressBound(uLong(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  uLong(data.size()), level) != Z_OK)
        throw std::runtime_error("zlib could not compress a PDF stream");
    out.resize(size);
    return out;
}

PdfFile::PdfFile(text::SafeTarget& file)
    : file_(file) {
    buffer_.reserve(kFlushAt + 64 * 1024);
    // binary bytes in the comment tell transfer programs the file is binary
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

int PdfFile::reserve() {
    // Numbers start at 1, the index plus one, since entry 0 of the cross-reference table is the
    // head of the free list.
    offsets_.push_back(-1);
    return int(offsets_.size());
}

void PdfFile::beginObject(int object) {
    // The offset counts bytes already flushed and bytes still waiting: 262144 flushed and 100
    // buffered give 262244. It must be taken before the object's first byte is added.
    offsets_[size_t(object - 1)] = flushed_ + qint64(buffer_.size());
    appendInt(buffer_, object);
    buffer_ += " 0 obj\n";
}

void PdfFile::endObject() {
    write("\nendobj\n");
}

void PdfFile::write(std::string_view bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= kFlushAt) flush();
}

void PdfFile::writeStream(int object, std::string_view entries, std::string_view data, int level) {
    // Compressed first because /Length stands ahead of the data. The line end before endstream is
    // not part of that length.
    const std::string packed = deflate(data, level);
    beginObject(object);
    buffer_ += "<<";
    buffer_ += entries;
    buffer_ += " /Filter /FlateDecode /Length ";
    appendInt(buffer_, qint64(packed.size()));
    buffer_ += " >>\nstream\n";
    write(packed);
    write("\nendstream");
    endObject();
}

void PdfFile::finish(int catalog, int info) {
    // Where the table will begin, so it is taken before the table enters the buffer. All objects
    // must be written by now.
    const qint64 xref = flushed_ + qint64(buffer_.size());
    std::string table = "xref\n0 ";
    appendInt(table, qint64(offsets_.size()) + 1);
    table += "\n0000000000 65535 f \n";
    for (const qint64 offset : offsets_) {
        if (offset < 0) throw std::logic_error("a reserved PDF object was never written");
        std::string digits;
        appendInt(digits, offset);
        // Readers find an entry by multiplying, so each takes exactly 20 bytes, with the offset
        // padded to ten digits: 15 becomes 0000000015.
        table.append(10 - std::min<size_t>(10, digits.size()), '0');
        table += digits;
        table += " 00000 n \n";
    }
    table += "trailer\n<< /Size ";
    appendInt(table, qint64(offsets_.size()) + 1);
    table += " /Root ";
    appendRef(table, catalog);
    table += " /Info ";
    appendRef(table, info);
    table += " >>\nstartxref\n";
    appendInt(table, xref);
    table += "\n%%EOF\n";
    write(table);
    flush();
}

void PdfFile::flush() {
    if (buffer_.empty()) return;
    file_.write(QByteArrayView(buffer_.data(), qsizetype(buffer_.size())));
    // Bytes move from the buffer's count to flushed_, so their sum, the position in the file,
    // stays the same.
    flushed_ += qint64(buffer_.size());
    buffer_.clear();
}

} // namespace report::pdf
