// Bulk inserts for the demo generator: one prepared INSERT on the session's
// connection, rebound for every row. Used for the large tables, where
// translating each statement would dominate the generation time. Values are
// stored as the database layer stores them (dates as day counts, empty text
// as null).
#pragma once

#include "db/Value.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

struct sqlite3_stmt;

namespace db {
class Session;
}

namespace hostdb {

class RowWriter {
public:
    // table as SCHEMA.TABLE; columns in the order insert() receives values.
    RowWriter(db::Session& session, const QString& table, const QStringList& columns);
    ~RowWriter();
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    void insert(std::initializer_list<db::Value> values);
    void insert(const std::vector<db::Value>& values);
    int rows() const { return rows_; }

private:
    void bindAndStep(const db::Value* values, std::size_t count);
    db::Session& session_;
    QString table_;
    int columnCount_ = 0;
    sqlite3_stmt* statement_ = nullptr;
    int rows_ = 0;
};

} // namespace hostdb
