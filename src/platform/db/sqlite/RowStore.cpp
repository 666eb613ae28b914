// Cells are stored as a tag byte followed by 8 bytes for numbers, or by a
// 4-byte length and the bytes for text and blobs.
#include "sqlite/RowStore.h"

#include "sqlite/DateTime.h"

#include <algorithm>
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
    unsigned char* p = reserve(need);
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

unsigned char* RowStore::reserve(std::size_t bytes) {
    // Blocks double from 4 KiB to 1 MiB: a one-row lookup stays small, a
    // long result allocates rarely. A row never spans two blocks.
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < bytes) {
        const std::size_t next =
            blocks_.empty() ? 4096 : std::min<std::size_t>(blocks_.back().capacity * 2, 1 << 20);
        Block b;
        b.capacity = std::max(next, bytes);
        b.data = std::make_unique_for_overwrite<unsigned char[]>(b.capacity);
        blocks_.push_back(std::move(b));
    }
    Block& b = blocks_.back();
    starts_.push_back(std::uint64_t(blocks_.size() - 1) << 32 | std::uint64_t(b.used));
    unsigned char* p = b.data.get() + b.used;
    b.used += bytes;
    return p;
}

Value RowStore::cell(int row, int column, FieldType type) const {
    const std::uint64_t start = starts_[std::size_t(row - base_)];
    const unsigned char* p = blocks_[std::size_t(start >> 32)].data.get() + (start & 0xffffffffu);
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

void RowStore::keepLast() {
    if (starts_.size() <= 1) return;
    // the last row is the last thing appended: the tail of the last block
    const std::uint64_t start = starts_.back();
    const std::size_t from = std::size_t(start >> 32);
    const std::size_t offset = std::size_t(start & 0xffffffffu);
    const std::size_t size = blocks_[from].used - offset;
    std::size_t source = from;
    if (blocks_[0].capacity < size) {
        std::swap(blocks_[0], blocks_[from]);
        source = 0;
    }
    std::memmove(blocks_[0].data.get(), blocks_[source].data.get() + offset, size);
    blocks_[0].used = size;
    blocks_.resize(1);
    base_ += int(starts_.size()) - 1;
    starts_.assign(1, 0);
}

void RowStore::clear() {
    std::vector<Block>().swap(blocks_);
    std::vector<std::uint64_t>().swap(starts_);
    base_ = 0;
}

} // namespace db::sqlite
