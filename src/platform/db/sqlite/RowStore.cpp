// Cells are stored as a tag byte followed by 8 bytes for numbers, or by a
// 4-byte length and the bytes for text and blobs.
#include "sqlite/RowStore.h"

#include "sqlite/DateTime.h"

#include <cstring>
#include <sqlite3.h>

namespace db::sqlite {

namespace {
enum Tag : unsigned char { Null, Int, Real, Text, Blob };

template <typename T> void put(std::vector<unsigned char>& data, const T& v)
{
    const std::size_t at = data.size();
    data.resize(at + sizeof(T));
    std::memcpy(data.data() + at, &v, sizeof(T));
}

template <typename T> T get(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}
} // namespace

void RowStore::append(sqlite3_stmt* stmt, int columns)
{
    starts_.push_back(data_.size());
    for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER:
            data_.push_back(Int);
            put<std::int64_t>(data_, sqlite3_column_int64(stmt, c));
            break;
        case SQLITE_FLOAT:
            data_.push_back(Real);
            put<double>(data_, sqlite3_column_double(stmt, c));
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const bool text = sqlite3_column_type(stmt, c) == SQLITE_TEXT;
            const void* p = text ? static_cast<const void*>(sqlite3_column_text(stmt, c)) : sqlite3_column_blob(stmt, c);
            const auto n = std::uint32_t(sqlite3_column_bytes(stmt, c));
            data_.push_back(text ? Text : Blob);
            put<std::uint32_t>(data_, n);
            const std::size_t at = data_.size();
            data_.resize(at + n);
            if (n)
                std::memcpy(data_.data() + at, p, n);
            break;
        }
        default:
            data_.push_back(Null);
            break;
        }
    }
}

Value RowStore::cell(int row, int column, FieldType type) const
{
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
        if (type == FieldType::DateTime)
            return Value::dateTime(double(v));
        if (type == FieldType::Float)
            return Value::fromDouble(double(v));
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
            if (auto days = parseDateTime(s))
                return Value::dateTime(*days);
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

void RowStore::clear()
{
    std::vector<unsigned char>().swap(data_);
    std::vector<std::size_t>().swap(starts_);
}

} // namespace db::sqlite
