// SQLite failures turned into the Oracle errors the system expects: the one
// place that knows SQLite's result codes.
#pragma once

#include "db/DatabaseError.h"

struct sqlite3;

namespace db::sqlite {

// The error for a failed call on connection with extended result code rc.
// message stands in for the connection's own message when given.
DatabaseError errorFrom(sqlite3* connection, int rc, const QString& message = {});

} // namespace db::sqlite
