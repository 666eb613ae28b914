// The SQLite connection under a session, for the layer's tests and
// benchmarks (through zanto_db_internal), which compare with or inspect the
// engine directly. Code above the layer has no way to it.
#pragma once

#include "sqlite/SessionImpl.h"

namespace db::sqlite {

inline sqlite3* connectionOf(Session& session) {
    return detail::SessionAccess::impl(session).db;
}

} // namespace db::sqlite
