// The rows a cursor has fetched so far, packed into blocks so a long result
// costs a few bytes per cell, no allocation per row, and is never copied as
// it grows.
#pragma once

#include "db/Value.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

struct sqlite3_stmt;
struct sqlite3_value;

namespace db::sqlite {

// Used only inside the layer: hidden, so the calls per row and per cell stay
// direct and can be inlined.
class [[gnu::visibility("hidden")]] RowStore {
public:
    void append(sqlite3_stmt * stmt, int columns); // the statement's current row
    // A row another engine read: a number, or the bytes of a text or blob.
    struct Cell {
        enum Kind : unsigned char { Null, Int, Real, Text, Blob } kind = Null;
        std::int64_t integer = 0;
        double real = 0;
        const char* bytes = nullptr;
        std::uint32_t size = 0;
    };
    void append(const Cell* cells, int columns);
    // row >= base(); numbers are read inline, as a scan reads every cell
    Value cell(int row, int column, FieldType type) const {
        const unsigned char* const start = starts_[std::size_t(row - base_)];
        const unsigned char* const p = start + cellSize * std::size_t(column);
        switch (*p) {
        case Int: {
            const auto v = get<std::int64_t>(p + 1);
            if (type == FieldType::DateTime) return Value::dateTime(double(v));
            if (type == FieldType::Float) return Value::fromDouble(double(v));
            return Value::integer(v);
        }
        case Real: {
            const auto v = get<double>(p + 1);
            return type == FieldType::DateTime ? Value::dateTime(v) : Value::fromDouble(v);
        }
        case Null:
            return Value();
        default:
            return bytesCell(start, p, type);
        }
    }
    // A cell holding a number or null read as Value would read it (null as
    // 0), without making the Value; false for texts and blobs.
    bool readNumber(int row, int column, double& v) const {
        const unsigned char* const p = at(row, column);
        switch (*p) {
        case Int:
            v = double(get<std::int64_t>(p + 1));
            return true;
        case Real:
            v = get<double>(p + 1);
            return true;
        case Null:
            v = 0;
            return true;
        default:
            return false;
        }
    }
    bool readInteger(int row, int column, FieldType type, std::int64_t& v) const {
        const unsigned char* const p = at(row, column);
        switch (*p) {
        case Int:
            v = get<std::int64_t>(p + 1);
            // a whole number in a float or date column goes through the float
            if (type == FieldType::Float || type == FieldType::DateTime) v = std::llround(double(v));
            return true;
        case Real:
            v = std::llround(get<double>(p + 1));
            return true;
        case Null:
            v = 0;
            return true;
        default:
            return false;
        }
    }
    int count() const {
        return base_ + int(starts_.size());
    } // rows fetched, discarded ones included
    int base() const {
        return base_;
    } // the first row still held
    // Discards every row but the last, keeping one block: a cursor read
    // forward only holds one row however long the result.
    void keepLast();
    void clear();

private:
    // A row is one fixed-size cell per column, then the bytes of its texts
    // and blobs, so any cell is found without walking the ones before it. A
    // cell is a tag byte and 8 bytes: the number, or the length and the
    // offset from the row's start of a text or blob.
    enum Tag : unsigned char { Null, Int, Real, Text, Blob };
    static constexpr std::size_t cellSize = 9;
    template <typename T> static T get(const unsigned char* p) {
        T v;
        std::memcpy(&v, p, sizeof(T));
        return v;
    }
    const unsigned char* at(int row, int column) const {
        return starts_[std::size_t(row - base_)] + cellSize * std::size_t(column);
    }
    static Value bytesCell(const unsigned char* start, const unsigned char* p, FieldType type);
    unsigned char* reserve(std::size_t bytes); // room for one row
    void dropBlocks(std::size_t from);         // blocks_[from..]
    struct Block {
        std::unique_ptr<unsigned char[]> data;
        std::size_t used = 0;
        std::size_t capacity = 0;
    };
    std::vector<Block> blocks_;
    std::vector<unsigned char*> starts_; // of each row held, inside its block
    struct Pending {
        sqlite3_value* value;
        int type;
    };
    std::vector<Pending> pending_; // the cells of the row being appended
    int base_ = 0;
};

} // namespace db::sqlite
