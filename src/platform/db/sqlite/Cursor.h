// The statement a query reads through: prepared and stepped to its first row
// on open, then stepped on as the query fetches, each row copied into the
// query's row store. Finalized as soon as the result ends, which frees its
// read lock.
#pragma once

#include "db/Value.h"
#include "oracle/Translator.h"
#include "sqlite/RowStore.h"
#include "sqlite/SessionImpl.h"

#include <QString>

struct sqlite3_stmt;

namespace db::sqlite {

// Hidden, as everything a query calls per row.
class [[gnu::visibility("hidden")]] Cursor {
public:
    Cursor() = default;
    ~Cursor() {
        close();
    }
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Runs the steps before the last statement of t, then prepares and steps
    // the last one. Returns whether there is a first row.
    bool open(detail::SessionAccess::Impl & session, const oracle::Translation& t, const ParamSource& params);
    void close();
    bool active() const {
        return stmt_ != nullptr;
    } // rows may remain

    int columns() const {
        return columns_;
    }
    QString columnName(int column) const;
    // The field type of a column: what its declaration says, else what the
    // first row holds (hasRow), guided by the kind the translation found.
    FieldType fieldType(int column, oracle::ColumnKind kind, bool hasRow) const;

    // Copies the current row into rows.
    void appendRow(RowStore & rows) const;
    // Steps to the next row and copies it; false (and closed) at the end.
    bool fetch(RowStore & rows);

private:
    sqlite3_stmt* stmt_ = nullptr;
    int columns_ = 0;
};

} // namespace db::sqlite
