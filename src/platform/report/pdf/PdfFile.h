// The PDF file's structure: numbered objects written as they come, their
// offsets kept for the cross-reference table written at the end. Objects may
// be reserved first and written later (the page tree, fonts, resources).
#pragma once

#include <QtGlobal>

#include <string>
#include <string_view>
#include <vector>

namespace text {
class SafeTarget;
}

namespace report::pdf {

// A number with at most three (or the given) decimals and no trailing zeros,
// as PDF reads it.
void appendNumber(std::string& out, double value, int decimals = 3);
void appendInt(std::string& out, long long value);
// "n 0 R"
void appendRef(std::string& out, int object);
// A string of two-byte glyph ids, as a literal string (half the bytes of hex).
void appendGlyphs(std::string& out, const std::vector<quint16>& glyphs);
// Four hex digits: a glyph id or a UTF-16 code unit.
void appendHex4(std::string& out, unsigned value);
// A text string in UTF-16BE with its byte order mark, as a hex string.
void appendTextString(std::string& out, const QString& text);

// zlib's deflate of the bytes at the level (1 fastest .. 9 smallest).
std::string deflate(std::string_view data, int level);

class PdfFile {
public:
    // Writes into the target's temporary file; a failed write throws
    // text::TargetError.
    explicit PdfFile(text::SafeTarget& file);

    int reserve(); // a new object number, written later
    void beginObject(int object);
    void endObject();
    void write(std::string_view bytes);
    // A whole object: the dictionary's entries, then the data deflated.
    void writeStream(int object, std::string_view entries, std::string_view data, int level);
    // The cross-reference table and the trailer.
    void finish(int catalog, int info);

private:
    void flush();

    text::SafeTarget& file_;
    std::string buffer_;
    qint64 flushed_ = 0;
    std::vector<qint64> offsets_; // by object number - 1; -1 until written
};

} // namespace report::pdf
