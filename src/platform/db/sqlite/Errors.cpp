// Maps SQLite's result codes onto Oracle's codes and texts. Messages raised
// by functions, host routines and triggers already carry "ORA-nnnnn:" and
// pass unchanged.
#include "sqlite/Errors.h"

#include "sqlite/Constraints.h"

#include "oracle/StoredNames.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace db::sqlite {

namespace {

// Expects prefix to occur in text; whatever stands before it is dropped along with it.
QString after(const QString& text, QLatin1String prefix) {
    return text.mid(text.indexOf(prefix) + prefix.size()).trimmed();
}

// Quotes each part of a dotted name separately, so T.C becomes two quoted names joined by a point,
// each first passed through oracleName.
QString quotedPath(const QString& dotted) {
    QStringList parts = dotted.split(QLatin1Char('.'));
    for (QString& p : parts)
        p = QLatin1Char('"') + QString::fromStdString(oracle::oracleName(p.toStdString())) + QLatin1Char('"');
    return parts.join(QLatin1Char('.'));
}

// SQLite has no codes of its own for a missing object or a syntax error:
// those are told apart by their message.
DatabaseError plainError(const QString& text) {
    // Works on the wording of SQLite's messages, so these literals must match the text of the
    // linked library. A message that matches none of them ends as ORA-00600 with its text kept as
    // the argument.
    if (text.contains(QLatin1String("no such table:")) || text.startsWith(QLatin1String("unknown database")))
        return DatabaseError(942, QStringLiteral("table or view does not exist"));
    if (text.contains(QLatin1String("no such column:")))
        return DatabaseError(904, QStringLiteral("%1: invalid identifier")
                                      .arg(quotedPath(after(text, QLatin1String("no such column:")))));
    if (text.contains(QLatin1String("no such function:")))
        return DatabaseError(904, QStringLiteral("%1: invalid identifier")
                                      .arg(quotedPath(after(text, QLatin1String("no such function:")))));
    if (text.contains(QLatin1String("already exists")))
        return DatabaseError(955, QStringLiteral("name is already used by an existing object"));
    // SQLite's parser keeps a short stack (about a hundred entries): the
    // statement is too deep for it, however short. The depths are what it
    // takes of the Oracle forms once translated.
    if (text.contains(QLatin1String("parser stack overflow")) ||
        text.startsWith(QLatin1String("Expression tree is too large")))
        return DatabaseError(3001,
                             QStringLiteral("unimplemented feature: statement nested too deeply for the "
                                            "embedded engine (about 14 nested subqueries in FROM, 8 in "
                                            "expressions or 30 nested function calls)"));
    // The message is kept in the error, as it is what names the token SQLite stopped at.
    if (text.contains(QLatin1String("syntax error")) || text.contains(QLatin1String("incomplete input")))
        return DatabaseError(900, QStringLiteral("invalid SQL statement (%1)").arg(text));
    return DatabaseError(600, QStringLiteral("internal error code, arguments: [%1]").arg(text));
}

} // namespace

// Chooses the text first, then goes from the most specific source to the least: an ORA code inside
// the text, the extended result code, the primary code. Without a connection and a message, the
// text is SQLite's generic one for rc.
DatabaseError errorFrom(sqlite3* connection, int rc, const QString& message) {
    const QString text = !message.isEmpty() ? message
                         : connection       ? QString::fromUtf8(sqlite3_errmsg(connection))
                                            : QString::fromUtf8(sqlite3_errstr(rc));
    // Raised by our functions, host routines and triggers: already Oracle's.
    static const QRegularExpression oracle(QStringLiteral("^ORA-(\\d{5}): "));
    // Must come before the result codes are looked at: a function that fails through
    // sqlite3_result_error arrives as a plain SQLITE_ERROR, and its own code would be lost.
    // "ORA-02289: ..." gives code 2289, with the whole text kept.
    const QRegularExpressionMatch m = oracle.match(text);
    if (m.hasMatch()) return DatabaseError(m.captured(1).toInt(), text);

    // These labels are extended codes, so rc must be extended too. SQLITE_CONSTRAINT_UNIQUE is
    // 2067; a bare SQLITE_CONSTRAINT, 19, passes this switch and gets the general constraint error
    // below.
    switch (rc) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE: {
        // SQLite's message lists the columns and not the constraint, so the name has to be looked
        // up. An empty answer gives the same code without a name.
        const QString name = uniqueConstraintName(connection, text);
        if (!name.isEmpty())
            return DatabaseError(1, QStringLiteral("unique constraint (%1) violated").arg(name));
        return DatabaseError(1, QStringLiteral("unique constraint violated"));
    }
    case SQLITE_CONSTRAINT_NOTNULL:
        return DatabaseError(1400,
                             QStringLiteral("cannot insert NULL into (%1)")
                                 .arg(quotedPath(after(text, QLatin1String("NOT NULL constraint failed:")))));
    case SQLITE_CONSTRAINT_CHECK:
        // What follows the prefix is the constraint's name, or the text of its expression when it
        // was declared without one.
        return DatabaseError(2290, QStringLiteral("check constraint (%1) violated")
                                       .arg(after(text, QLatin1String("CHECK constraint failed:"))));
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return DatabaseError(2291, QStringLiteral("integrity constraint violated - parent key not found"));
    default:
        break;
    }

    // The low byte is the primary code, which gathers the extended variants not handled above:
    // SQLITE_BUSY_SNAPSHOT, 517, becomes 5, SQLITE_BUSY.
    switch (rc & 0xff) {
    case SQLITE_ERROR:
        // SQLITE_ERROR covers missing objects and bad syntax alike, so the text has to tell them
        // apart.
        return plainError(text);
    case SQLITE_MISMATCH:
        return DatabaseError(932, QStringLiteral("inconsistent datatypes (%1)").arg(text));
    case SQLITE_BUSY:
    // A lock held by another connection and one held within the same connection or shared cache
    // both end as ORA-00054.
    case SQLITE_LOCKED:
        return DatabaseError(
            54, QStringLiteral("resource busy and acquire with NOWAIT specified or timeout expired (%1)")
                    .arg(text));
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
    // Takes the constraint kinds without a case of their own above, such as a duplicate rowid.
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

} // namespace db::sqlite
