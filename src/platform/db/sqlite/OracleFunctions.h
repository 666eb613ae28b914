// The SQL functions that translated statements call (NVL, DECODE, the Oracle
// forms of ||, SUBSTR, TRUNC, TO_CHAR..., and host routine calls), registered
// on each SQLite connection of a session.
#pragma once

#include "db/Value.h"

#include <QString>
#include <vector>

struct sqlite3;

namespace db::sqlite {

// What the functions need from the session they run in.
class FunctionHost {
public:
    virtual ~FunctionHost() = default;
    virtual double now() const = 0;      // SYSDATE
    virtual QString user() const = 0;    // USER
    // Calls a host routine by full name; throws DatabaseError to fail the
    // statement with the routine's message.
    virtual Value callRoutine(const QString& fullName, const std::vector<Value>& args) = 0;
};

void registerOracleFunctions(sqlite3* connection, FunctionHost& host);

} // namespace db::sqlite
