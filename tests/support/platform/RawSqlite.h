// Statements run straight on a session's SQLite connection, below the Oracle
// front end: bulk rows for a test's setup, and reads that must not go through
// the code under test. Each throws std::runtime_error with SQLite's message.
#pragma once

#include "db/Session.h"
#include "sqlite/Connection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

namespace detail {
inline sqlite3_stmt* prepareRaw(db::Session& s, const QString& sql) {
    sqlite3* db = db::sqlite::connectionOf(s);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in: " + sql.toStdString());
    }
    return st;
}
} // namespace detail

inline void execRaw(db::Session& s, const QString& sql) {
    sqlite3* db = db::sqlite::connectionOf(s);
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in: " + sql.toStdString());
}

// Each row as its columns' texts joined by '|' ("<null>" for NULL).
inline std::vector<QString> rawRows(db::Session& s, const QString& sql) {
    sqlite3_stmt* st = detail::prepareRaw(s, sql);
    std::vector<QString> out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList cols;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            cols << (t ? QString::fromUtf8(t) : QStringLiteral("<null>"));
        }
        out.push_back(cols.join(QLatin1Char('|')));
    }
    sqlite3_finalize(st);
    return out;
}

// The first column of the first row as a whole number; -1 when there is no row.
inline std::int64_t rawNumber(db::Session& s, const QString& sql) {
    const std::vector<QString> r = rawRows(s, sql);
    return r.empty() ? -1 : r.front().toLongLong();
}

// The first column of the first row as bytes; empty when there is no row.
inline QByteArray rawBlob(db::Session& s, const QString& sql) {
    sqlite3_stmt* st = detail::prepareRaw(s, sql);
    QByteArray bytes;
    if (sqlite3_step(st) == SQLITE_ROW)
        bytes = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
    sqlite3_finalize(st);
    return bytes;
}

} // namespace testsupport
