// Cursors over translated queries.
#include "sqlite/Cursor.h"

#include "sqlite/Statement.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace db::sqlite {

namespace {

// Uses the declared type alone, and an absent declaration is read as an empty one. A NUMBER counts
// as whole only when its scale is missing or zero: NUMBER(5) and NUMBER(5,0) give Integer, while
// NUMBER(10,2) and a bare NUMBER give Float.
FieldType typeOfDeclared(const char* decl) {
    const QByteArray t = QByteArray(decl ? decl : "").toUpper();
    switch (kindOfDeclaredType(decl)) {
    case oracle::ColumnKind::Date:
        return FieldType::DateTime;
    case oracle::ColumnKind::Text:
        return FieldType::Text;
    case oracle::ColumnKind::Blob:
        return FieldType::Blob;
    case oracle::ColumnKind::Number: {
        if (t.contains("INT")) return FieldType::Integer;
        // NUMBER(p) and NUMBER(p,0) hold whole numbers.
        static const QRegularExpression whole(QStringLiteral("^NUMBER\\s*\\(\\s*\\d+\\s*(,\\s*0\\s*)?\\)$"));
        return whole.match(QString::fromLatin1(t.trimmed())).hasMatch() ? FieldType::Integer
                                                                        : FieldType::Float;
    }
    default:
        return FieldType::Unknown;
    }
}

// A number found in a column that the translation knows as text is still reported as Text. A NULL
// says nothing about the type, so the kind decides there, with Text as the fallback.
FieldType typeOfValue(int sqliteType, oracle::ColumnKind kind) {
    switch (sqliteType) {
    case SQLITE_INTEGER:
        return kind == oracle::ColumnKind::Text ? FieldType::Text : FieldType::Integer;
    case SQLITE_FLOAT:
        return kind == oracle::ColumnKind::Text ? FieldType::Text : FieldType::Float;
    case SQLITE_BLOB:
        return FieldType::Blob;
    case SQLITE_TEXT:
        return FieldType::Text;
    default:
        switch (kind) {
        case oracle::ColumnKind::Number:
            return FieldType::Float;
        case oracle::ColumnKind::Blob:
            return FieldType::Blob;
        default:
            return FieldType::Text;
        }
    }
}

} // namespace

// Needs at least one statement in t, since back() has no meaning on an empty list.
bool Cursor::open(detail::SessionAccess::Impl& session, const oracle::Translation& t,
                  const ParamSource& params) {
    close();
    session.lockForUpdate(t);
    // Steps before the last one prepare what the cursor reads.
    for (size_t i = 0; i + 1 < t.statements.size(); ++i) {
        Statement st(session.db, t.statements[i]);
        detail::SessionAccess::Impl::bindParameters(st.get(), t, params);
        st.runToEnd();
    }
    Statement st(session.db, t.statements.back());
    detail::SessionAccess::Impl::bindParameters(st.get(), t, params);
    const bool hasRow = st.step();
    // The cursor takes the statement over after the first step, so an exception before this line
    // leaves it closed. With no row the statement still stays open, because columnName and
    // fieldType read from it.
    stmt_ = st.release();
    columns_ = stmt_ ? sqlite3_column_count(stmt_) : 0;
    return hasRow;
}

void Cursor::close() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
}

QString Cursor::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

// The translation's Date kind wins over the declaration. A declared date counts only while the
// kind is Unknown; with another kind, such as Number, the value or the kind decides instead.
FieldType Cursor::fieldType(int column, oracle::ColumnKind kind, bool hasRow) const {
    const FieldType declared = typeOfDeclared(sqlite3_column_decltype(stmt_, column));
    if (kind == oracle::ColumnKind::Date ||
        (kind == oracle::ColumnKind::Unknown && declared == FieldType::DateTime))
        return FieldType::DateTime;
    if (declared != FieldType::Unknown && declared != FieldType::DateTime) return declared;
    return typeOfValue(hasRow ? sqlite3_column_type(stmt_, column) : SQLITE_NULL, kind);
}

void Cursor::appendRow(RowStore& rows) const {
    rows.append(stmt_, columns_);
}

// Steps before it copies, so the row that open stopped on must be taken with appendRow first, or
// it is skipped.
bool Cursor::fetch(RowStore& rows) {
    if (!stmt_) return false;
    if (stepStatement(stmt_)) {
        rows.append(stmt_, columns_);
        return true;
    }
    close();
    return false;
}

} // namespace db::sqlite
