// SQLSTATE to ORA: one table, read top to bottom; the first row whose class
// or code matches gives the code and the text. Messages raised by server
// functions already carry "ORA-nnnnn:" and pass unchanged.
#include "postgres/Errors.h"

#include <QRegularExpression>
#include <libpq-fe.h>

namespace db::postgres {

namespace {

// Carries the parts of a failed result from errorFrom to the text functions of the table.
// errorFrom fills it once, lets a message that already has an Oracle code through, and otherwise
// takes the first row of mappings whose state begins the SQLSTATE. That row's function builds the
// text from whichever parts it needs. The strings are copies, so the finished error does not
// depend on the libpq result.
struct Fields {
    QString state, message, schema, table, column, constraint;
};

// libpq returns null for a part the server did not send; it becomes an empty string, which the
// path functions test for.
QString field(const pg_result* r, int code) {
    const char* v = PQresultErrorField(r, code);
    return v ? QString::fromUtf8(v) : QString();
}

// "SCHEMA"."TABLE"."COLUMN" as Oracle names a column in ORA-01400.
QString columnPath(const Fields& f) {
    QStringList parts;
    // Missing parts are left out along with their dot: hr, emp and name give "HR"."EMP"."NAME",
    // and without a schema "EMP"."NAME".
    for (const QString& p : {f.schema, f.table, f.column})
        if (!p.isEmpty()) parts << QLatin1Char('"') + p.toUpper() + QLatin1Char('"');
    return parts.join(QLatin1Char('.'));
}

// SCHEMA.NAME as Oracle names a constraint.
QString constraintPath(const Fields& f) {
    // Not quoted, unlike a column path: hr and emp_pk give HR.EMP_PK.
    const QString name = f.constraint.toUpper();
    return f.schema.isEmpty() ? name : f.schema.toUpper() + QLatin1Char('.') + name;
}

// The name a message quotes first (column "x" does not exist).
QString quotedInMessage(const QString& message) {
    // Takes the text between the first pair of double quotes: for column "salry" does not exist,
    // that is salry. A message with no quoted name comes back whole, so callers get some text to
    // show.
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    const QRegularExpressionMatch m = quoted.match(message);
    return m.hasMatch() ? m.captured(1) : message;
}

// Quotes the parts one by one, so e.salry becomes "E"."SALRY" and not one name with a dot inside.
QString identifierPath(const QString& dotted) {
    QStringList parts = dotted.split(QLatin1Char('.'));
    for (QString& p : parts)
        p = QLatin1Char('"') + p.toUpper() + QLatin1Char('"');
    return parts.join(QLatin1Char('.'));
}

// state is compared as a prefix of the SQLSTATE, so a shorter entry covers a whole group of codes.
// text is a plain function pointer, so the lambdas in the table cannot capture anything and have
// to work from Fields alone.
struct Mapping {
    const char* state; // five characters, or a class of two
    int code;
    QString (*text)(const Fields&);
};

// Order matters where one entry is the beginning of another: a specific code has to stand above
// its class, as 28P01 does above 28, or its row is never reached. 57P takes codes such as 57P01
// but not 57014, which has its own row. A new row for a code in class 08, 28 or 53 must go above
// the class row.
const Mapping mappings[] = {
    {"23505", 1,
     [](const Fields& f) {
         // A duplicate key on emp_pk in schema hr reads: unique constraint (HR.EMP_PK) violated,
         // with code 1. The ORA- prefix is not part of the text here.
         return QStringLiteral("unique constraint (%1) violated").arg(constraintPath(f));
     }},
    {"23502", 1400,
     [](const Fields& f) { return QStringLiteral("cannot insert NULL into (%1)").arg(columnPath(f)); }},
    {"23503", 2291,
     [](const Fields& f) {
         // the same code tells a missing parent from a row still referenced
         return f.message.contains(QLatin1String("still referenced"))
                    ? QStringLiteral("integrity constraint (%1) violated - child record found")
                          .arg(constraintPath(f))
                    : QStringLiteral("integrity constraint (%1) violated - parent key not found")
                          .arg(constraintPath(f));
     }},
    {"23514", 2290,
     [](const Fields& f) { return QStringLiteral("check constraint (%1) violated").arg(constraintPath(f)); }},
    {"55P03", 54,
     [](const Fields&) {
         // The server uses this one state both for NOWAIT and for a lock timeout, and the text
         // names both.
         return QStringLiteral("resource busy and acquire with NOWAIT specified or timeout expired");
     }},
    {"40P01", 60,
     [](const Fields&) { return QStringLiteral("deadlock detected while waiting for resource"); }},
    {"40001", 8177,
     [](const Fields&) { return QStringLiteral("can't serialize access for this transaction"); }},
    {"42P01", 942, [](const Fields&) { return QStringLiteral("table or view does not exist"); }},
    {"42703", 904,
     [](const Fields& f) {
         // The column name is taken from the message text: column "salry" does not exist becomes
         // "SALRY": invalid identifier.
         return QStringLiteral("%1: invalid identifier").arg(identifierPath(quotedInMessage(f.message)));
     }},
    {"42883", 904,
     [](const Fields& f) {
         QString name = quotedInMessage(f.message);
         name = name.left(name.indexOf(QLatin1Char('(')));
         return QStringLiteral("%1: invalid identifier").arg(identifierPath(name));
     }},
    {"42P07", 955,
     [](const Fields&) { return QStringLiteral("name is already used by an existing object"); }},
    {"42710", 955,
     [](const Fields&) { return QStringLiteral("name is already used by an existing object"); }},
    {"42701", 957, [](const Fields&) { return QStringLiteral("duplicate column name"); }},
    {"3F000", 1918,
     [](const Fields& f) {
         // A missing schema is reported as a missing user, since in Oracle a schema belongs to the
         // user of the same name: schema "hr" does not exist gives user 'HR' does not exist.
         return QStringLiteral("user '%1' does not exist").arg(quotedInMessage(f.message).toUpper());
     }},
    {"42501", 1031, [](const Fields&) { return QStringLiteral("insufficient privileges"); }},
    {"42601", 900,
     [](const Fields& f) { return QStringLiteral("invalid SQL statement (%1)").arg(f.message); }},
    {"22003", 1438,
     [](const Fields&) {
         return QStringLiteral("value larger than specified precision allowed for this column");
     }},
    {"22001", 12899, [](const Fields&) { return QStringLiteral("value too large for column"); }},
    {"22012", 1476, [](const Fields&) { return QStringLiteral("divisor is equal to zero"); }},
    {"22007", 1858,
     [](const Fields&) {
         return QStringLiteral("a non-numeric character was found where a numeric was expected");
     }},
    {"22008", 1847,
     [](const Fields&) { return QStringLiteral("day of month must be between 1 and last day of month"); }},
    {"22P02", 1722, [](const Fields&) { return QStringLiteral("invalid number"); }},
    {"21000", 1427,
     [](const Fields&) { return QStringLiteral("single-row subquery returns more than one row"); }},
    {"57014", 1013,
     [](const Fields&) { return QStringLiteral("user requested cancel of current operation"); }},
    {"34000", 1001, [](const Fields&) { return QStringLiteral("invalid cursor"); }},
    {"25P02", 1002, [](const Fields&) { return QStringLiteral("fetch out of sequence"); }},
    {"28P01", 1017, [](const Fields&) { return QStringLiteral("invalid username/password; logon denied"); }},
    {"28", 1017, [](const Fields&) { return QStringLiteral("invalid username/password; logon denied"); }},
    {"57P", 3113, [](const Fields&) { return QStringLiteral("end-of-file on communication channel"); }},
    {"08", 3113, [](const Fields&) { return QStringLiteral("end-of-file on communication channel"); }},
    {"53", 4030, [](const Fields& f) { return QStringLiteral("out of process memory (%1)").arg(f.message); }},
};

} // namespace

// Reads r without freeing it; the caller keeps ownership and must hold the result until this
// returns.
DatabaseError errorFrom(const pg_result* r) {
    Fields f;
    f.state = field(r, PG_DIAG_SQLSTATE);
    f.message = field(r, PG_DIAG_MESSAGE_PRIMARY);
    f.schema = field(r, PG_DIAG_SCHEMA_NAME);
    f.table = field(r, PG_DIAG_TABLE_NAME);
    f.column = field(r, PG_DIAG_COLUMN_NAME);
    f.constraint = field(r, PG_DIAG_CONSTRAINT_NAME);
    // Without a primary message the full error text stands in, trimmed because libpq ends it with
    // a line break.
    if (f.message.isEmpty()) f.message = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    // Raised by our own server functions: already Oracle's.
    static const QRegularExpression oracle(QStringLiteral("^ORA-(\\d{5}): "));
    // Tested before the table, because such a message also has an SQLSTATE and a row could match
    // it and replace the text. The code comes from the five digits: ORA-20001: gives 20001,
    // ORA-00942: gives 942. The prefix counts only at the very start of the message.
    if (const QRegularExpressionMatch m = oracle.match(f.message); m.hasMatch())
        return DatabaseError(m.captured(1).toInt(), f.message);
    for (const Mapping& m : mappings)
        if (f.state.startsWith(QLatin1String(m.state))) return DatabaseError(m.code, m.text(f));
    // A state without a row still gives an error, with the SQLSTATE and the server's message as
    // its two arguments, so the cause can be traced.
    return DatabaseError(
        600, QStringLiteral("internal error code, arguments: [%1], [%2]").arg(f.state, f.message));
}

DatabaseError connectionLost(pg_conn* conn) {
    (void)conn;
    // The same code and text as the 08 and 57P rows, so a caller sees one error whether the loss
    // shows in the connection's status or in a result's SQLSTATE.
    return DatabaseError(3113, QStringLiteral("end-of-file on communication channel"));
}

} // namespace db::postgres
