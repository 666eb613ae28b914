// The rows a cursor has fetched so far, packed into one growing buffer so a
// long result costs a few bytes per cell and no allocation per row.
#pragma once

#include "db/Value.h"

#include <cstddef>
#include <vector>

struct sqlite3_stmt;

namespace db::sqlite {

class RowStore {
public:
    void append(sqlite3_stmt* stmt, int columns); // the statement's current row
    Value cell(int row, int column, FieldType type) const;
    int count() const { return int(starts_.size()); }
    void clear();

private:
    std::vector<unsigned char> data_;
    std::vector<std::size_t> starts_;
    std::vector<int> types_; // of the row being appended
};

} // namespace db::sqlite
