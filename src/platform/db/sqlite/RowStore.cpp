// Cells are stored as a tag byte followed by 8 bytes for numbers, or by a
// 4-byte length and the bytes for text and blobs.
#include "sqlite/RowStore.h"

#include "sqlite/DateTime.h"

#include <cstring>
#include <sqlite3.h>

namespace db::sqlite {

namespace {
enum Tag : unsigned char { Null, Int, Real, Text, Blob };

template <typename T> T get(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}
} // namespace

void RowStore::append(sqlite3_stmt* stmt, int columns) {
    // Sizes first, so the row grows the buffer once.
    types_.resize(std::size_t(columns));
    std::size_t need = 0;
    for (int c = 0; c < columns; ++c) {
        const int type = sqlite3_column_type(stmt, c);
        types_[std::size_t(c)] = type;
        need += 1;
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            need += 8;
        else if (type == SQLITE_TEXT || type == SQLITE_BLOB)
            need += sizeof(std::uint32_t) + std::size_t(type == SQLITE_TEXT ? (sqlite3_column_text(stmt, c),
                                                                               sqlite3_column_bytes(stmt, c))
                                                                            : sqlite3_column_bytes(stmt, c));
    }
    const std::size_t start = data_.size();
    starts_.push_back(start);
    data_.resize(start + need);
    unsigned char* p = data_.data() + start;
    for (int c = 0; c < columns; ++c) {
        switch (types_[std::size_t(c)]) {
        case SQLITE_INTEGER: {
            *p++ = Int;
            const std::int64_t v = sqlite3_column_int64(stmt, c);
            std::memcpy(p, &v, 8);
            p += 8;
            break;
        }
        case SQLITE_FLOAT: {
            *p++ = Real;
            const double v = sqlite3_column_double(stmt, c);
            std::memcpy(p, &v, 8);
            p += 8;
            break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const bool text = types_[std::size_t(c)] == SQLITE_TEXT;
            const void* src =
                text ? static_cast<const void*>(sqlite3_column_text(stmt, c)) : sqlite3_column_blob(stmt, c);
            const auto n = std::uint32_t(sqlite3_column_bytes(stmt, c));
            *p++ = text ? Text : Blob;
            std::memcpy(p, &n, sizeof n);
            p += sizeof n;
            if (n) std::memcpy(p, src, n);
            p += n;
            break;
        }
        default:
            *p++ = Null;
            break;
        }
    }
}

Value RowStore::cell(int row, int column, FieldType type) const {
    const unsigned char* p = data_.data() + starts_[std::size_t(row)];
    for (int c = 0; c < column; ++c) {
        const unsigned char tag = *p++;
        if (tag == Int || tag == Real)
            p += 8;
        else if (tag == Text || tag == Blob)
            p += sizeof(std::uint32_t) + get<std::uint32_t>(p);
    }
    switch (*p++) {
    case Int: {
        const auto v = get<std::int64_t>(p);
        if (type == FieldType::DateTime) return Value::dateTime(double(v));
        if (type == FieldType::Float) return Value::fromDouble(double(v));
        return Value::integer(v);
    }
    case Real: {
        const auto v = get<double>(p);
        return type == FieldType::DateTime ? Value::dateTime(v) : Value::fromDouble(v);
    }
    case Text: {
        const auto n = get<std::uint32_t>(p);
        const QString s = QString::fromUtf8(reinterpret_cast<const char*>(p + 4), qsizetype(n));
        if (type == FieldType::DateTime) {
            if (auto days = parseDateTime(s)) return Value::dateTime(*days);
        }
        return Value::text(s);
    }
    case Blob: {
        const auto n = get<std::uint32_t>(p);
        return Value::blob(QByteArray(reinterpret_cast<const char*>(p + 4), qsizetype(n)));
    }
    default:
        return Value();
    }
}

void RowStore::clear() {
    std::vector<unsigned char>().swap(data_);
    std::vector<std::size_t>().swap(starts_);
}

} // namespace db::sqlite
