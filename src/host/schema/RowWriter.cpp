/*
 * Prepares one INSERT in the constructor and runs it again for every row, turning SQLite failures
 * into errors with Oracle numbers. Both insert overloads pass a pointer and a count to
 * bindAndStep, which resets the statement, binds each value by its type and steps once. The
 * constructor opens a transaction if none is active, and nothing here commits it. The session must
 * outlive the writer, which keeps a reference to it and a statement on its connection.
 */
#include "hostdb/RowWriter.h"

#include "db/DatabaseError.h"
#include "db/Session.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace hostdb {

namespace {

// Reads the connection's latest error, so it must be called before any other SQLite call on that
// connection replaces it.
db::DatabaseError insertError(sqlite3* connection, const QString& table) {
    const QString text = QString::fromUtf8(sqlite3_errmsg(connection));
    // The checks of the database layer speak Oracle already.
    static const QRegularExpression oracle(QStringLiteral("^ORA-(\\d{5}): "));
    // A text starting with "ORA-01400: " gives code 1400 and is passed on whole.
    if (const QRegularExpressionMatch m = oracle.match(text); m.hasMatch())
        return db::DatabaseError(m.captured(1).toInt(), text);
    // The extended code is needed here, since the primary code is the same SQLITE_CONSTRAINT for
    // all these violations.
    switch (sqlite3_extended_errcode(connection)) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        return db::DatabaseError(1, QStringLiteral("unique constraint violated (%1: %2)").arg(table, text));
    case SQLITE_CONSTRAINT_NOTNULL:
        return db::DatabaseError(1400, QStringLiteral("cannot insert NULL into (%1: %2)").arg(table, text));
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return db::DatabaseError(
            2291, QStringLiteral("integrity constraint violated - parent key not found (%1)").arg(table));
    default:
        return db::DatabaseError(600,
                                 QStringLiteral("internal error code, arguments: [%1: %2]").arg(table, text));
    }
}

} // namespace

RowWriter::RowWriter(db::Session& session, const QString& table, const QStringList& columns)
    : session_(session)
    , table_(table)
    , columnCount_(int(columns.size())) {
    sqlite3* connection = session.connection();
    // The rows join the session's transaction; the caller commits.
    if (sqlite3_get_autocommit(connection)) sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr);
    QStringList marks;
    // SQLite parameters count from 1: columns A and B give "INSERT INTO T (A,B) VALUES (?1,?2)".
    for (int i = 1; i <= columnCount_; ++i)
        marks << QStringLiteral("?%1").arg(i);
    const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                               .toUtf8();
    // The destructor does not run when a constructor throws, but nothing leaks, as SQLite sets the
    // statement to null when preparing fails.
    if (sqlite3_prepare_v2(connection, sql.constData(), int(sql.size()), &statement_, nullptr) != SQLITE_OK)
        throw insertError(connection, table_);
}

RowWriter::~RowWriter() {
    sqlite3_finalize(statement_);
}

void RowWriter::insert(std::initializer_list<db::Value> values) {
    bindAndStep(values.begin(), values.size());
}

void RowWriter::insert(const std::vector<db::Value>& values) {
    bindAndStep(values.data(), values.size());
}

void RowWriter::bindAndStep(const db::Value* values, std::size_t count) {
    // Checked before binding, because the loop reads columnCount_ values and a shorter list would
    // be read past its end.
    if (int(count) != columnCount_)
        throw db::DatabaseError(913, QStringLiteral("too many or too few values for %1").arg(table_));
    // SQLite refuses to bind to a statement that has been stepped and not reset. The reset keeps
    // the old bindings, so the loop binds every column, nulls included.
    sqlite3_reset(statement_);
    for (int i = 0; i < columnCount_; ++i) {
        const db::Value& v = values[i];
        const int index = i + 1;
        switch (v.type()) {
        case db::FieldType::Integer:
            sqlite3_bind_int64(statement_, index, v.asInteger());
            break;
        case db::FieldType::Float:
        case db::FieldType::DateTime:
            sqlite3_bind_double(statement_, index, v.asFloat());
            break;
        case db::FieldType::Text: {
            const QByteArray utf8 = v.asString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is destroyed before the
            // step runs.
            sqlite3_bind_text(statement_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        case db::FieldType::Blob: {
            const QByteArray bytes = v.asBlob();
            sqlite3_bind_blob(statement_, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            sqlite3_bind_null(statement_, index);
            break;
        }
    }
    if (sqlite3_step(statement_) != SQLITE_DONE) {
        // The error is captured before the reset, which then leaves the statement ready for
        // another row.
        const db::DatabaseError error = insertError(session_.connection(), table_);
        sqlite3_reset(statement_);
        throw error;
    }
    ++rows_;
}

} // namespace hostdb
