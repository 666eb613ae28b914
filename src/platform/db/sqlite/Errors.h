// SQLite failures turned into the Oracle errors the system expects.
#pragma once

#include "db/DatabaseError.h"

struct sqlite3;

namespace db::sqlite {

// The error for a failed call on connection with result code rc.
DatabaseError errorFrom(sqlite3* connection, int rc);
// The error for an SQLite message text (rc is the primary result code).
DatabaseError errorFromText(const QString& text, int rc);

} // namespace db::sqlite
