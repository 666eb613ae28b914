// The rows a cursor has fetched so far, packed into blocks so a long result
// costs a few bytes per cell, no allocation per row, and is never copied as
// it grows.
#pragma once

#include "db/Value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace db::sqlite {

class RowStore {
public:
    void append(sqlite3_stmt* stmt, int columns);             // the statement's current row
    Value cell(int row, int column, FieldType type) const;    // row >= base()
    int count() const { return base_ + int(starts_.size()); } // rows fetched, discarded ones included
    int base() const { return base_; }                        // the first row still held
    // Discards every row but the last, keeping one block: a cursor read
    // forward only holds one row however long the result.
    void keepLast();
    void clear();

private:
    unsigned char* reserve(std::size_t bytes); // room for one row
    struct Block {
        std::unique_ptr<unsigned char[]> data;
        std::size_t used = 0;
        std::size_t capacity = 0;
    };
    std::vector<Block> blocks_;
    std::vector<std::uint64_t> starts_; // block index << 32 | offset in the block
    std::vector<int> types_;            // of the row being appended
    int base_ = 0;
};

} // namespace db::sqlite
