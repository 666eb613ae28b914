// Bulk inserts: a prepared INSERT on the session's connection, reset and
// rebound for every row.
#include "db/BulkWriter.h"

#include "db/DatabaseError.h"
#include "sqlite/SessionImpl.h"
#include "sqlite/Statement.h"

#include <sqlite3.h>

namespace db {

struct BulkWriter::Statement {
    Statement(sqlite3* connection, const std::string& sql)
        : prepared(connection, sql) {}
    sqlite::Statement prepared;
};

BulkWriter::BulkWriter(Session& session, const QString& table, const QStringList& columns)
    : session_(session)
    , table_(table)
    , columnCount_(int(columns.size())) {
    detail::SessionAccess::Impl& s = detail::SessionAccess::impl(session_);
    QStringList marks;
    for (int i = 1; i <= columnCount_; ++i)
        marks << QStringLiteral("?%1").arg(i);
    const std::string sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                                .toStdString();
    statement_ = std::make_unique<Statement>(s.db, sql);
}

BulkWriter::~BulkWriter() = default;

void BulkWriter::insert(std::initializer_list<Value> values) {
    insert(values.begin(), values.size());
}

void BulkWriter::insert(const std::vector<Value>& values) {
    insert(values.data(), values.size());
}

void BulkWriter::insert(const Value* values, std::size_t count) {
    if (int(count) != columnCount_)
        throw DatabaseError(913, QStringLiteral("too many or too few values for %1").arg(table_));
    detail::SessionAccess::Impl& s = detail::SessionAccess::impl(session_);
    // Rows join the session's transaction, as any write does.
    s.beginWrite();
    sqlite3_stmt* stmt = statement_->prepared.get();
    sqlite3_reset(stmt);
    for (int i = 0; i < columnCount_; ++i)
        sqlite::bindValue(stmt, i + 1, values[i]);
    try {
        statement_->prepared.runToEnd();
    } catch (...) {
        sqlite3_reset(stmt);
        throw;
    }
    ++rows_;
}

} // namespace db
