// What the statement translators share: values stored into columns with
// Oracle's conversions, and the checks of an INSERT's column list.
#pragma once

#include "Emitter.h"

namespace db::oracle::detail {

// ORA-00932 for a date into a NUMBER column or a number into a DATE column.
void checkStorable(ColumnKind column, ColumnKind value);

// A value as its column stores it (CHAR padding, text to numbers or dates,
// numbers and dates to text).
std::string converted(Emitter& em, const Out& v, bool bind, ColumnKind target, const Source& table,
                      const std::string& column);
std::string stored(Emitter& em, const Expr& e, const Scope& scope, std::optional<ColumnKind> target,
                   const Source& table, const std::string& column);

// The columns an INSERT fills (st.columns, or all of the table's), each one
// the table has (ORA-00904), named once (ORA-00957).
std::vector<std::string> insertColumns(const Statement& st, const Source& target);
void checkValueCount(std::size_t values, std::size_t columns);

// MERGE INTO ... USING ... ON ... WHEN [NOT] MATCHED (Merge.cpp).
void merge(Emitter& em, const Statement& st, Translation& t);

// INSERT ALL and INSERT FIRST (InsertAll.cpp).
void insertAll(Emitter& em, const Statement& st, Translation& t);

} // namespace db::oracle::detail
