// Bulk inserts: a prepared INSERT on the session's connection, reset and
// rebound for every row.
#include "db/BulkWriter.h"

#include "db/DatabaseError.h"
#include "postgres/Server.h"
#include "sqlite/SessionImpl.h"
#include "sqlite/Statement.h"

#include <sqlite3.h>

namespace db {

// An INSERT prepared on SQLite; on the server, the COPY the rows go through.
struct BulkWriter::Statement {
    Statement(sqlite3* connection, const std::string& sql)
        : prepared(std::make_unique<sqlite::Statement>(connection, sql)) {}
    explicit Statement(std::string copy)
        : copySql(std::move(copy)) {}
    std::unique_ptr<sqlite::Statement> prepared;
    std::string copySql;
};

BulkWriter::BulkWriter(Session& session, const QString& table, const QStringList& columns)
    : session_(session)
    , table_(table)
    , columnCount_(int(columns.size())) {
    detail::SessionAccess::Impl& s = detail::SessionAccess::impl(session_);
    if (s.server) {
        QStringList quoted;
        for (const QString& c : columns)
            quoted << QLatin1Char('"') + c.trimmed().toUpper() + QLatin1Char('"');
        QStringList parts = table.split(QLatin1Char('.'));
        for (QString& p : parts)
            p = QLatin1Char('"') + p.trimmed().toUpper() + QLatin1Char('"');
        statement_ =
            std::make_unique<Statement>(QStringLiteral("COPY %1 (%2) FROM STDIN")
                                            .arg(parts.join(QLatin1Char('.')), quoted.join(QLatin1Char(',')))
                                            .toStdString());
        return;
    }
    QStringList marks;
    for (int i = 1; i <= columnCount_; ++i)
        marks << QStringLiteral("?%1").arg(i);
    const std::string sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                                .toStdString();
    statement_ = std::make_unique<Statement>(s.db, sql);
}

BulkWriter::~BulkWriter() {
    // The server learns of a failed row only when the COPY ends; a failure
    // then is reported by the session's next statement or commit.
    if (statement_ && !statement_->prepared) {
        detail::SessionAccess::Impl& s = detail::SessionAccess::impl(session_);
        if (s.server) s.server->endCopy(this);
    }
}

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
    if (s.server) {
        s.server->copyRow(this, statement_->copySql, postgres::Server::copyLine(values, count));
        ++rows_;
        return;
    }
    // Rows join the session's transaction, as any write does.
    s.beginWrite();
    sqlite3_stmt* stmt = statement_->prepared->get();
    sqlite3_reset(stmt);
    for (int i = 0; i < columnCount_; ++i)
        sqlite::bindValue(stmt, i + 1, values[i]);
    try {
        statement_->prepared->runToEnd();
    } catch (...) {
        sqlite3_reset(stmt);
        throw;
    }
    ++rows_;
}

} // namespace db
