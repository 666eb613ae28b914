// Prepared statements and cell conversions.
#include "sqlite/Statement.h"

#include "sqlite/Errors.h"

#include <sqlite3.h>

namespace db::sqlite {

Statement::Statement(sqlite3* connection, const std::string& sql)
    : connection_(connection) {
    // Only the first statement in sql is compiled. Text holding nothing but comments also succeeds
    // and leaves stmt_ null, which stepStatement allows for.
    const int rc = sqlite3_prepare_v2(connection, sql.c_str(), int(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        // The destructor does not run when a constructor throws, so the cleanup has to happen
        // here; finalizing null is a no-op.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw errorFrom(connection, rc);
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

// Leaves stmt_ null, so the destructor then frees nothing and a later step() returns false.
sqlite3_stmt* Statement::release() {
    sqlite3_stmt* s = stmt_;
    stmt_ = nullptr;
    return s;
}

bool Statement::step() {
    return stepStatement(stmt_);
}

void Statement::runToEnd() {
    while (step()) {
    }
}

bool stepStatement(sqlite3_stmt* stmt) {
    if (!stmt) return false; // an empty statement (only comments) yields nothing
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The connection comes from the handle itself, so this also works on a released statement.
    throw errorFrom(sqlite3_db_handle(stmt), rc);
}

// SQLite counts parameters from 1 here, but columns in columnValue from 0.
void bindValue(sqlite3_stmt* stmt, int index, const Value& v) {
    int rc = SQLITE_OK;
    switch (v.type()) {
    case FieldType::Unknown:
        rc = sqlite3_bind_null(stmt, index);
        break;
    case FieldType::Integer:
        rc = sqlite3_bind_int64(stmt, index, v.asInteger());
        break;
    case FieldType::Float:
    // A date is bound as its plain number; columnValue sees no date type in the cell.
    case FieldType::DateTime:
        rc = sqlite3_bind_double(stmt, index, v.asFloat());
        break;
    case FieldType::Text: {
        const QByteArray utf8 = v.asString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, since utf8 is gone when this block
        // ends.
        rc = sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    case FieldType::Blob: {
        const QByteArray bytes = v.asBlob();
        rc = sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK) throw errorFrom(sqlite3_db_handle(stmt), rc);
}

Value columnValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return Value::integer(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return Value::fromDouble(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
        // The text pointer is fetched before the length: this call may convert the cell to UTF-8,
        // which changes its byte count.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return Value::text(QString::fromUtf8(p, sqlite3_column_bytes(stmt, column)));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        return Value::blob(QByteArray(p, sqlite3_column_bytes(stmt, column)));
    }
    default:
        return Value();
    }
}

} // namespace db::sqlite
