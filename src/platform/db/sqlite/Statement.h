// A prepared SQLite statement owned for its lifetime, with the conversions
// between SQLite cells and Values.
#pragma once

#include "db/Value.h"

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace db::sqlite {

class Statement {
public:
    Statement(sqlite3* connection, const std::string& sql); // throws DatabaseError
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    sqlite3_stmt* release(); // the caller finalizes
    bool step();             // true on a row, false when done; throws DatabaseError
    void runToEnd();

private:
    sqlite3* connection_;
    sqlite3_stmt* stmt_ = nullptr;
};

void bindValue(sqlite3_stmt* stmt, int index, const Value& v);
bool stepStatement(sqlite3_stmt* stmt); // as Statement::step
Value columnValue(sqlite3_stmt* stmt, int column);

} // namespace db::sqlite
