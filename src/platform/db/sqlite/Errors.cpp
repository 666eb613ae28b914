// Maps SQLite's messages onto Oracle's codes and texts. Messages raised by
// functions and host routines already carry "ORA-nnnnn:" and pass unchanged.
#include "sqlite/Errors.h"

#include "sqlite/Constraints.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace db::sqlite {

namespace {

QString after(const QString& text, QLatin1String prefix) {
    return text.mid(text.indexOf(prefix) + prefix.size()).trimmed();
}

QString quotedPath(const QString& dotted) {
    QStringList parts = dotted.split(QLatin1Char('.'));
    for (QString& p : parts)
        p = QLatin1Char('"') + p.toUpper() + QLatin1Char('"');
    return parts.join(QLatin1Char('.'));
}

} // namespace

DatabaseError errorFromText(const QString& text, int rc) {
    static const QRegularExpression oracle(QStringLiteral("^ORA-(\\d{5}): "));
    const QRegularExpressionMatch m = oracle.match(text);
    if (m.hasMatch()) return DatabaseError(m.captured(1).toInt(), text);

    if (text.contains(QLatin1String("no such table:")))
        return DatabaseError(942, QStringLiteral("table or view does not exist"));
    if (text.contains(QLatin1String("no such column:")))
        return DatabaseError(904, QStringLiteral("%1: invalid identifier")
                                      .arg(quotedPath(after(text, QLatin1String("no such column:")))));
    if (text.contains(QLatin1String("no such function:")))
        return DatabaseError(904, QStringLiteral("%1: invalid identifier")
                                      .arg(quotedPath(after(text, QLatin1String("no such function:")))));
    if (text.contains(QLatin1String("UNIQUE constraint failed")) ||
        text.contains(QLatin1String("PRIMARY KEY must be unique")))
        return DatabaseError(1, QStringLiteral("unique constraint violated"));
    if (text.contains(QLatin1String("NOT NULL constraint failed")))
        return DatabaseError(1400,
                             QStringLiteral("cannot insert NULL into (%1)")
                                 .arg(quotedPath(after(text, QLatin1String("NOT NULL constraint failed:")))));
    if (text.contains(QLatin1String("CHECK constraint failed")))
        return DatabaseError(2290, QStringLiteral("check constraint (%1) violated")
                                       .arg(after(text, QLatin1String("CHECK constraint failed:"))));
    if (text.contains(QLatin1String("FOREIGN KEY constraint failed")))
        return DatabaseError(2291, QStringLiteral("integrity constraint violated - parent key not found"));
    if (text.contains(QLatin1String("already exists")))
        return DatabaseError(955, QStringLiteral("name is already used by an existing object"));
    if (text.contains(QLatin1String("syntax error")) || text.contains(QLatin1String("incomplete input")))
        return DatabaseError(900, QStringLiteral("invalid SQL statement (%1)").arg(text));
    if (text.contains(QLatin1String("datatype mismatch")))
        return DatabaseError(932, QStringLiteral("inconsistent datatypes (%1)").arg(text));

    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseError(54, QStringLiteral("resource busy (%1)").arg(text));
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return DatabaseError(1031, QStringLiteral("insufficient privileges (%1)").arg(text));
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_IOERR:
    case SQLITE_FULL:
        return DatabaseError(1115, QStringLiteral("IO error reading or writing the database (%1)").arg(text));
    case SQLITE_TOOBIG:
        return DatabaseError(1489, QStringLiteral("result is too long (%1)").arg(text));
    case SQLITE_CONSTRAINT:
        return DatabaseError(1, QStringLiteral("constraint violated (%1)").arg(text));
    case SQLITE_ABORT: // a cursor whose transaction was rolled back under it
        return DatabaseError(1002, QStringLiteral("fetch out of sequence (%1)").arg(text));
    case SQLITE_INTERRUPT:
        return DatabaseError(1013, QStringLiteral("user requested cancel of current operation"));
    case SQLITE_NOMEM:
        return DatabaseError(4030, QStringLiteral("out of process memory (%1)").arg(text));
    case SQLITE_RANGE:
        return DatabaseError(1006, QStringLiteral("bind variable does not exist (%1)").arg(text));
    default:
        return DatabaseError(600, QStringLiteral("internal error code, arguments: [%1]").arg(text));
    }
}

DatabaseError errorFrom(sqlite3* connection, int rc) {
    const char* msg = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(rc);
    const QString text = QString::fromUtf8(msg);
    if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE) {
        const QString name = uniqueConstraintName(connection, text);
        if (!name.isEmpty())
            return DatabaseError(1, QStringLiteral("unique constraint (%1) violated").arg(name));
    }
    return errorFromText(text, rc);
}

} // namespace db::sqlite
