// Server failures turned into the Oracle errors the system expects: the one
// place that knows PostgreSQL's SQLSTATE codes.
#pragma once

#include "db/DatabaseError.h"

struct pg_conn;
struct pg_result;

namespace db::postgres {

// The error a failed result carries (its SQLSTATE, message and the names of
// the constraint, table and column it reports).
DatabaseError errorFrom(const pg_result* result);

// A connection that failed without a result: lost, or never made.
DatabaseError connectionLost(pg_conn* conn);

} // namespace db::postgres
