// Many rows into one table, fast: one prepared INSERT rebound for every row,
// without the Oracle front end (no translation per row). For loads such as
// the demo generator's. Values are stored as the layer stores them (dates as
// day counts, empty text as null); the table's constraints apply. The rows
// join the session's transaction, beginning it when none is open, and the
// caller commits.
#pragma once

#include "db/Value.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <vector>

namespace db {

class Session;

class BulkWriter {
public:
    // table as SCHEMA.TABLE; columns in the order insert() receives values.
    BulkWriter(Session& session, const QString& table, const QStringList& columns); // throws DatabaseError
    ~BulkWriter();
    BulkWriter(const BulkWriter&) = delete;
    BulkWriter& operator=(const BulkWriter&) = delete;

    void insert(std::initializer_list<Value> values);
    void insert(const std::vector<Value>& values);
    int rows() const { return rows_; }

private:
    void insert(const Value* values, std::size_t count);
    struct Statement;
    Session& session_;
    QString table_;
    int columnCount_ = 0;
    std::unique_ptr<Statement> statement_;
    int rows_ = 0;
};

} // namespace db
