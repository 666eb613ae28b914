// libpq calls: connecting, commands, parameters, COPY.
#include "postgres/Connection.h"

#include "postgres/Errors.h"
#include "sqlite/DateTime.h"

#include <libpq-fe.h>

namespace db::postgres {

namespace {

// Type OIDs of the server's built-in types (pg_type.h).
constexpr unsigned byteaOid = 17;
// Params::add sends these numbers to the server as parameter types, so a wrong one would make it
// read the value as another type.
constexpr unsigned int8Oid = 20;
constexpr unsigned timestampOid = 1114;
constexpr unsigned numericOid = 1700;

// Both refusals in readUri come through here: they share the code and Oracle's fixed text, and
// differ only in the reason put in parentheses.
DatabaseError unresolved(const QString& why) {
    return DatabaseError(
        12154, QStringLiteral("TNS:could not resolve the connect identifier specified (%1)").arg(why));
}

// The options a URI names, checked before any connection is tried.
struct UriOptions {
    // Stays false when the user would come from a default or the environment, because readUri sees
    // only what the URI spells out.
    bool user = false;
};

// PQconninfoParse fills in only what the string states, with no defaults and no environment, so
// PGPASSWORD does not trip the password check below. Nothing is sent over the network. libpq's
// message is freed and a fixed reason thrown in its place.
UriOptions readUri(const QByteArray& uri) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(uri.constData(), &error);
    if (!options) {
        PQfreemem(error);
        throw unresolved(QStringLiteral("not a valid connection URI"));
    }
    UriOptions found;
    bool password = false;
    // The array ends at an entry whose keyword is null. Options the URI leaves out are listed too,
    // with a null value; an empty value counts as not given.
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val || !*o->val) continue;
        const QByteArray keyword(o->keyword);
        if (keyword == "password") password = true;
        if (keyword == "user") found.user = true;
    }
    // Released before the throw below can leave the function, which is why the findings are kept
    // in plain bools.
    PQconninfoFree(options);
    // A password written on a command line shows in process lists and logs.
    if (password)
        throw unresolved(QStringLiteral("the URI carries a password; put it in the password file "
                                        "(~/.pgpass) or the PGPASSWORD environment variable"));
    return found;
}

// Why a connection was refused, as one line; libpq's own text is several
// lines of detail meant for an administrator.
DatabaseError refused(pg_conn* conn, const QString& database) {
    // The message belongs to the connection, so this has to run before PQfinish. The tests look
    // for the server's English wording: role "scott" does not exist gives 1017, database "hr" does
    // not exist gives 12514, and a text that matches none of them falls through to 12541.
    const QString text = QString::fromUtf8(PQerrorMessage(conn));
    if (text.contains(QLatin1String("authentication failed")) ||
        (text.contains(QLatin1String("role \"")) && text.contains(QLatin1String("does not exist"))) ||
        text.contains(QLatin1String("no password supplied")) ||
        text.contains(QLatin1String("not permitted to log")))
        return DatabaseError(1017, QStringLiteral("invalid username/password; logon denied"));
    if (text.contains(QLatin1String("database \"")) && text.contains(QLatin1String("does not exist")))
        return DatabaseError(12514,
                             QStringLiteral("TNS:listener does not currently know of service requested "
                                            "in connect descriptor (database \"%1\" does not exist)")
                                 .arg(database));
    const QString host = QString::fromUtf8(PQhost(conn) ? PQhost(conn) : "");
    return DatabaseError(12541,
                         QStringLiteral("TNS:no listener (the database server at %1 cannot be reached)")
                             .arg(host.isEmpty() ? QStringLiteral("the default address") : host));
}

// Takes the place of libpq's default processor, which prints notices to stderr.
void ignoreNotice(void*, const char*) {}

} // namespace

// ---- Result ------------------------------------------------------------------

Result::~Result() {
    PQclear(r_);
}

// The old result is released before the new one is taken, and the source is left empty so that one
// owner alone calls PQclear. Without the self check, assigning an object to itself would free its
// own result.
Result& Result::operator=(Result&& o) noexcept {
    if (this != &o) {
        PQclear(r_);
        r_ = o.r_;
        o.r_ = nullptr;
    }
    return *this;
}

int Result::rows() const {
    return r_ ? PQntuples(r_) : 0;
}

int Result::columns() const {
    return r_ ? PQnfields(r_) : 0;
}

// PQcmdTuples returns text, and an empty string for commands that have no row count; that case and
// an empty Result both give 0.
int Result::changed() const {
    const char* n = r_ ? PQcmdTuples(r_) : "";
    return *n ? std::atoi(n) : 0;
}

// ---- Params --------------------------------------------------------------------

void Params::add(const Value& v) {
    // Either way out of this function adds one entry to each of the four parallel arrays, so an
    // index means the same parameter in all of them and count() can look at types_ alone. Type 0
    // leaves the server to infer the type; format 0 is text, 1 is binary.
    unsigned type = 0;
    int format = 0;
    std::string text;
    switch (v.type()) {
    case FieldType::Unknown:
        // A null pointer in the values is how libpq is told of NULL. Nothing goes into storage_,
        // so its indexes do not line up with those of the arrays.
        types_.push_back(0);
        values_.push_back(nullptr);
        lengths_.push_back(0);
        formats_.push_back(0);
        return;
    case FieldType::Integer:
        type = int8Oid;
        text = std::to_string(v.asInteger());
        break;
    case FieldType::Float:
        type = numericOid;
        text = sqlite::numberText(v.asFloat()).toStdString();
        break;
    case FieldType::DateTime:
        type = timestampOid;
        text = sqlite::isoText(v.asDateTime()).toStdString();
        break;
    case FieldType::Blob: {
        type = byteaOid;
        // Binary, so the bytes travel as they are, zero bytes included, and libpq needs the
        // length. For text parameters it ignores the length and reads to the terminating zero.
        format = 1;
        const QByteArray b = v.asBlob();
        text.assign(b.constData(), std::size_t(b.size()));
        break;
    }
    case FieldType::Text:
        text = v.asString().toStdString();
        break;
    }
    // values_ keeps a pointer into each string. Short strings may hold their characters inside the
    // object itself, so a plain vector of strings would move them as it grows and leave the
    // earlier pointers dangling.
    storage_.push_back(std::make_unique<std::string>(std::move(text)));
    types_.push_back(type);
    values_.push_back(storage_.back()->c_str());
    lengths_.push_back(int(storage_.back()->size()));
    formats_.push_back(format);
}

// ---- Connection ----------------------------------------------------------------

Connection::Connection(const QString& uri, const QString& user, const QString& database) {
    // The byte arrays are named variables because keys and values hold bare pointers into them
    // until PQconnectdbParams returns.
    const QByteArray uriBytes = uri.toUtf8();
    const UriOptions named = readUri(uriBytes);
    const QByteArray userBytes = user.toUtf8();
    const QByteArray databaseBytes = database.toUtf8();
    // The URI's own user wins over --user (expanded after it); a database
    // given here replaces the URI's (it comes after the expansion).
    std::vector<const char*> keys, values;
    if (!named.user && !user.isEmpty()) {
        keys.push_back("user");
        values.push_back(userBytes.constData());
    }
    keys.push_back("dbname");
    values.push_back(uriBytes.constData());
    if (!database.isEmpty()) {
        keys.push_back("dbname");
        values.push_back(databaseBytes.constData());
    }
    keys.push_back("fallback_application_name");
    values.push_back("zanto");
    keys.push_back("client_encoding");
    values.push_back("UTF8");
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The final 1 makes libpq expand the first dbname as a connection string; a second dbname is
    // taken as a plain name. A URI for hr with database "test" therefore connects to test.
    conn_ = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!conn_) throw DatabaseError(4030, QStringLiteral("out of process memory"));
    if (PQstatus(conn_) != CONNECTION_OK) {
        const QString name = QString::fromUtf8(PQdb(conn_) ? PQdb(conn_) : "");
        // libpq hands back an object even for a failed attempt, and a destructor does not run when
        // its constructor throws, so it is finished here, after the error has been built from it.
        const DatabaseError error = refused(conn_, name);
        PQfinish(conn_);
        conn_ = nullptr;
        throw error;
    }
    PQsetNoticeProcessor(conn_, ignoreNotice, nullptr);
    // Oracle's defaults for what the server would otherwise take from its
    // own configuration: dates and numbers as text in one form.
    exec("SET datestyle = 'ISO, YMD'; SET extra_float_digits = 3; SET TIME ZONE 'UTC'");
}

Connection::~Connection() {
    if (conn_) PQfinish(conn_);
}

bool Connection::broken() const {
    return PQstatus(conn_) != CONNECTION_OK;
}

// A failed transaction counts, since it still has to be rolled back, and so does a command in
// progress. A broken connection has an unknown status and gives false.
bool Connection::inTransaction() const {
    const PGTransactionStatusType s = PQtransactionStatus(conn_);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

QString Connection::role() const {
    return QString::fromUtf8(PQuser(conn_));
}

QString Connection::databaseName() const {
    return QString::fromUtf8(PQdb(conn_));
}

std::string Connection::quoted(const std::string& name) const {
    // Adds the quotes and doubles those inside: a"b becomes "a""b". Null means failure, such as
    // text that is invalid in the connection's encoding.
    char* q = PQescapeIdentifier(conn_, name.data(), name.size());
    if (!q) throw DatabaseError(911, QStringLiteral("invalid character"));
    std::string out(q);
    PQfreemem(q);
    return out;
}

namespace {

// The result of a finished command; a failed one throws its Oracle error.
Result checked(pg_conn* conn, pg_result* r) {
    // Takes ownership first, so the throws below release r as well; errorFrom has read it by then.
    Result result(r);
    if (!r) throw connectionLost(conn);
    switch (PQresultStatus(r)) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_COPY_IN:
    case PGRES_EMPTY_QUERY:
        return result;
    default:
        if (PQstatus(conn) != CONNECTION_OK) throw connectionLost(conn);
        throw errorFrom(r);
    }
}

} // namespace

void Connection::exec(const std::string& sql) {
    checked(conn_, PQexec(conn_, sql.c_str()));
}

// The final 0 asks for text results, which the decoding in Cursor depends on. PQexecParams accepts
// a single command.
Result Connection::query(const std::string& sql, const Params& params) {
    return checked(conn_, PQexecParams(conn_, sql.c_str(), params.count(), params.types(), params.values(),
                                       params.lengths(), params.formats(), 0));
}

// wanted counts from 0: for a savepoint, a FETCH and a release, 1 keeps the rows of the FETCH. If
// no result has that index, an empty Result comes back.
Result Connection::batch(const std::string& sql, int wanted) {
    if (!PQsendQuery(conn_, sql.c_str())) throw connectionLost(conn_);
    Result kept;
    std::optional<DatabaseError> failure;
    int index = 0;
    // Every result is read, so the connection is ready for the next command
    // even when one failed.
    while (pg_result* r = PQgetResult(conn_)) {
        try {
            Result one = checked(conn_, r);
            if (index == wanted) kept = std::move(one);
        } catch (const DatabaseError& e) {
            // The first error is the cause, so later ones do not replace it. It is thrown only
            // after the loop has drained the connection.
            if (!failure) failure = e;
        }
        ++index;
    }
    if (failure) throw *failure;
    if (PQstatus(conn_) != CONNECTION_OK) throw connectionLost(conn_);
    return kept;
}

void Connection::copyBegin(const std::string& sql) {
    Result r = checked(conn_, PQexec(conn_, sql.c_str()));
    // Any other successful command also passes checked, so the status is tested again before data
    // is sent.
    if (PQresultStatus(r.get()) != PGRES_COPY_IN)
        throw DatabaseError(600, QStringLiteral("internal error code, arguments: [COPY did not start]"));
}

void Connection::copySend(const std::string& data) {
    if (PQputCopyData(conn_, data.data(), int(data.size())) != 1) throw connectionLost(conn_);
}

void Connection::copyEnd() {
    // The null message ends the data normally; a text there would make the COPY fail. Errors in
    // the rows already sent arrive as results in the loop below, which has to run until null
    // before the connection takes another command.
    if (PQputCopyEnd(conn_, nullptr) != 1) throw connectionLost(conn_);
    std::optional<DatabaseError> failure;
    while (pg_result* r = PQgetResult(conn_)) {
        try {
            checked(conn_, r);
        } catch (const DatabaseError& e) {
            if (!failure) failure = e;
        }
    }
    if (failure) throw *failure;
}

} // namespace db::postgres
