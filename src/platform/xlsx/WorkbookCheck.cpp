// Reading an .xlsx container back: central directory, members, XML endings.
#include "xlsx/WorkbookCheck.h"

#include "xlsx/WorkbookWriter.h"

#include <QFile>

#include <cstring>
#include <zlib.h>

namespace xlsx {

namespace {

[[noreturn]] void damaged(const QString& path, const QString& what) {
    throw Error(
        QStringLiteral("A planilha \"%1\" foi gravada incompleta (%2)").arg(path, what).toStdString());
}

// Assembled byte by byte, so neither the host's byte order nor an odd address matters. The caller
// has checked that four bytes can be read at p.
quint32 le32(const uchar* p) {
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
quint16 le16(const uchar* p) {
    return quint16(p[0] | p[1] << 8);
}

// One central directory entry. checkMember holds the data against these values, not against their
// copies in the local header.
struct Member {
    QString name;
    quint16 method;
    quint32 crc, compressed, size, offset;
};

// The root element's name from the start of an XML part.
QByteArray rootName(const QByteArray& head) {
    qsizetype i = 0;
    while ((i = head.indexOf('<', i)) >= 0) {
        // Passes over the declaration and comments: of <?xml version="1.0"?><a b="1"> the result
        // is "a".
        if (i + 1 < head.size() && head[i + 1] != '?' && head[i + 1] != '!') {
            qsizetype end = i + 1;
            // strchr also matches the terminating zero, so a zero byte ends the name too.
            while (end < head.size() && !std::strchr(" \t\r\n/>", head[end]))
                ++end;
            return head.mid(i + 1, end - i - 1);
        }
        ++i;
    }
    return {};
}

// An ending in "/>" counts only if the head has at most two "<", the declaration's and the root's
// own. With more, it could be a child that closes itself while the root's closing tag is cut off.
bool endsWithRoot(const QByteArray& head, QByteArray tail) {
    const QByteArray root = rootName(head);
    if (root.isEmpty()) return false;
    tail = tail.trimmed();
    return tail.endsWith("</" + root + ">") || (tail.endsWith("/>") && head.count('<') <= 2);
}

void checkMember(const QString& path, const uchar* data, qint64 fileSize, const Member& m) {
    if (qint64(m.offset) + 30 > fileSize || le32(data + m.offset) != 0x04034b50) damaged(path, m.name);
    // The local header has 30 fixed bytes, then a name and an extra field whose lengths stand at
    // 26 and 28. At offset 0 with a name of 11 bytes and no extra field, the data starts at 41.
    // The sums are 64-bit, so large 32-bit values cannot wrap past the bounds checks.
    const qint64 start = qint64(m.offset) + 30 + le16(data + m.offset + 26) + le16(data + m.offset + 28);
    if (start + qint64(m.compressed) > fileSize) damaged(path, m.name);

    // Only the first and last 512 bytes of a part are kept for the check of its root element; size
    // and checksum are run up block by block, so a large part is never held whole.
    QByteArray head, tail;
    uLong crc = crc32(0, nullptr, 0);
    qint64 total = 0;
    auto take = [&](const uchar* out, qint64 n) {
        crc = crc32(crc, out, uInt(n));
        total += n;
        if (head.size() < 512)
            head.append(reinterpret_cast<const char*>(out), std::min<qint64>(n, 512 - head.size()));
        tail.append(reinterpret_cast<const char*>(out), n);
        if (tail.size() > 512) tail.remove(0, tail.size() - 512);
    };
    if (m.method == 0) {
        take(data + start, m.compressed);
    } else if (m.method == 8) {
        z_stream z{};
        // Negative window bits select raw deflate data, which is how zip stores it, without zlib's
        // own header and trailer.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) damaged(path, m.name);
        z.next_in = const_cast<uchar*>(data + start);
        z.avail_in = m.compressed;
        uchar out[65536];
        int rc = Z_OK;
        while (rc == Z_OK) {
            z.next_out = out;
            z.avail_out = sizeof out;
            rc = inflate(&z, Z_NO_FLUSH);
            take(out, qint64(sizeof out - z.avail_out));
            if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
        }
        // Released before any throw below, since damaged() does not return.
        inflateEnd(&z);
        if (rc != Z_STREAM_END) damaged(path, m.name);
    } else {
        damaged(path, m.name);
    }
    if (total != qint64(m.size) || crc != m.crc) damaged(path, m.name);
    if ((m.name.endsWith(QLatin1String(".xml")) || m.name.endsWith(QLatin1String(".rels"))) &&
        !endsWithRoot(head, tail))
        damaged(path, m.name);
}

} // namespace

void checkWorkbook(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) damaged(path, file.errorString());
    const qint64 size = file.size();
    const uchar* data = size > 0 ? file.map(0, size) : nullptr;
    // The end record alone takes 22 bytes. An empty file is not mapped and ends here too.
    if (!data || size < 22) damaged(path, QStringLiteral("vazia"));

    // The end-of-directory record, behind an optional comment.
    qint64 eocd = -1;
    // Searched from the end, because the record is last but for a comment of at most 65535 bytes,
    // the limit of its 16-bit length.
    for (qint64 p = size - 22; p >= std::max<qint64>(0, size - 22 - 65535); --p)
        if (le32(data + p) == 0x06054b50) {
            eocd = p;
            break;
        }
    if (eocd < 0) damaged(path, QStringLiteral("sem diretório"));
    const quint16 count = le16(data + eocd + 10);
    qint64 p = le32(data + eocd + 16);
    if (count == 0) damaged(path, QStringLiteral("sem partes"));
    for (quint16 i = 0; i < count; ++i) {
        // The 46 fixed bytes must be inside the file before the fields below are read; the name is
        // checked separately once its length is known.
        if (p + 46 > size || le32(data + p) != 0x02014b50) damaged(path, QStringLiteral("diretório"));
        Member m;
        m.method = le16(data + p + 10);
        m.crc = le32(data + p + 16);
        m.compressed = le32(data + p + 20);
        m.size = le32(data + p + 24);
        const quint16 nameLength = le16(data + p + 28);
        m.offset = le32(data + p + 42);
        if (p + 46 + nameLength > size) damaged(path, QStringLiteral("diretório"));
        m.name = QString::fromUtf8(reinterpret_cast<const char*>(data + p + 46), nameLength);
        checkMember(path, data, size, m);
        // Name, extra field and comment follow the fixed part, so an entry with a name of 19 bytes
        // and neither of the others is 65 bytes long.
        p += 46 + nameLength + le16(data + p + 30) + le16(data + p + 32);
    }
}

} // namespace xlsx
