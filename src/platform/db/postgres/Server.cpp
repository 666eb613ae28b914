// Transactions, statements and COPY on the server connection.
#include "postgres/Server.h"

#include "postgres/PassThrough.h"

#include "sqlite/DateTime.h"

#include <QRegularExpression>
#include <libpq-fe.h>

namespace db::postgres {

namespace {

// One name serves every statement's savepoint. It differs from zanto_copy and from the guards'
// zanto_tx names, so undoing a statement cannot roll back to one of theirs by mistake.
constexpr const char* savepoint = "zanto_sp";

// The database a URI names, as libpq would choose it: the URI's, else
// PGDATABASE, else the user's name.
QString databaseNamed(const QString& uri, const QString& user) {
    QString database, uriUser;
    // A URI that does not parse gives null here, and the name then comes from the environment or
    // the user. The option array belongs to this function and must go back through PQconninfoFree.
    if (PQconninfoOption* options = PQconninfoParse(uri.toUtf8().constData(), nullptr)) {
        for (PQconninfoOption* o = options; o->keyword; ++o) {
            if (!o->val) continue;
            if (QByteArray(o->keyword) == "dbname") database = QString::fromUtf8(o->val);
            if (QByteArray(o->keyword) == "user") uriUser = QString::fromUtf8(o->val);
        }
        PQconninfoFree(options);
    }
    if (database.isEmpty()) database = qEnvironmentVariable("PGDATABASE");
    // With no database named anywhere, a URI with the user ann gives "ann", even when the user
    // argument says otherwise; PGUSER comes last.
    if (database.isEmpty())
        database = !uriUser.isEmpty() ? uriUser : !user.isEmpty() ? user : qEnvironmentVariable("PGUSER");
    return database;
}

// Only error 12514, a missing database, leads to creation, and only with create set; any other
// failure to connect goes to the caller unchanged.
std::unique_ptr<Connection> connectOrCreate(const QString& uri, const QString& user, bool create) {
    try {
        return std::make_unique<Connection>(uri, user);
    } catch (const DatabaseError& e) {
        if (!create || e.code() != 12514) throw;
    }
    const QString name = databaseNamed(uri, user);
    {
        // CREATE DATABASE must be sent from a database that exists, hence the detour through
        // "postgres". The name is quoted because an identifier cannot be a bind parameter. The
        // block closes this connection before the real one is opened.
        Connection admin(uri, user, QStringLiteral("postgres"));
        admin.exec("CREATE DATABASE " + admin.quoted(name.toStdString()));
    }
    return std::make_unique<Connection>(uri, user);
}

} // namespace

Server::Server(const QString& uri, const QString& user, bool create, const QStringList& schemas,
               std::function<bool(std::string_view)> isRoutine)
    : connection_(connectOrCreate(uri, user, create))
    , catalog_(std::make_unique<Catalog>(*connection_, std::move(isRoutine))) {
    // Read once, when the session starts: ora_num stands for the whole set of built-ins and
    // decides how translate() treats every statement of this Server.
    translates_ = connection_->query("SELECT 1 FROM pg_proc WHERE proname = 'ora_num'").rows() > 0;
    // IF NOT EXISTS and OR REPLACE let this run again on a database that is already set up. The
    // early return skips the check below, since the schemas have just been made.
    if (create) {
        std::string sql;
        for (const QString& schema : schemas)
            sql += "CREATE SCHEMA IF NOT EXISTS " + connection_->quoted(schema.toStdString()) + ";";
        // Oracle's one-row table, and where the roles' password hashes live.
        sql += "CREATE OR REPLACE VIEW public.dual AS SELECT 'X'::varchar(1) AS \"DUMMY\";"
               "CREATE TABLE IF NOT EXISTS public.zanto_db_role (name text PRIMARY KEY, salt bytea NOT NULL,"
               " hash bytea NOT NULL)";
        connection_->exec(sql);
        return;
    }
    Params names;
    names.add(Value::text(schemas.join(QLatin1Char(','))));
    const Result found = connection_->query(
        "SELECT count(*) FROM pg_namespace WHERE nspname = ANY(string_to_array($1, ','))", names);
    // The schemas must all be there: with two names asked for and one found, 1 != 2 refuses the
    // database with the same code as a missing one.
    if (std::atoi(PQgetvalue(found.get(), 0, 0)) != schemas.size())
        throw DatabaseError(12514,
                            QStringLiteral("TNS:listener does not currently know of service requested in "
                                           "connect descriptor (database \"%1\" has no host schemas; create "
                                           "them with zanto-host init or zsql --create)")
                                .arg(connection_->databaseName()));
}

Server::~Server() {
    // Passing the current writer makes endCopy's ownership test succeed whoever began the COPY. A
    // DatabaseError is caught there and does not leave the destructor.
    endCopy(copyWriter_);
}

// The cache key is the exact text, so a different space means a new translation. Callers share
// ownership of the result and may go on using it after the cache is cleared. A refused text is not
// cached and is translated again next time.
std::shared_ptr<const oracle::Translation> Server::translate(const QString& sql) {
    std::string text = sql.toStdString();
    if (auto it = translations_.find(text); it != translations_.end()) return it->second;
    std::shared_ptr<const oracle::Translation> t;
    try {
        t = std::make_shared<const oracle::Translation>(
            translates_ ? oracle::translate(text, *catalog_, oracle::Dialect::Postgres) : passThrough(text));
    } catch (const oracle::TranslateError& e) {
        throw DatabaseError(e.code, QString::fromStdString(e.what()));
    }
    // No single entry is evicted: the new text that finds 512 entries empties the cache and
    // becomes its only one.
    if (translations_.size() >= 512) translations_.clear();
    translations_.emplace(std::move(text), t);
    return t;
}

Params Server::bind(const std::string& sql, const oracle::Translation& t, const ParamSource& params) {
    // The highest $n the text uses: the server wants exactly that many.
    static const QRegularExpression marks(QStringLiteral("\\$(\\d+)"));
    // The highest number counts, not how many marks there are: $1, $3, $1 gives 3 and binds the
    // first three parameters. A translation's statements share one parameter list, and each binds
    // only the front part it needs.
    std::size_t used = 0;
    auto it = marks.globalMatch(QString::fromStdString(sql));
    while (it.hasNext())
        used = std::max(used, std::size_t(it.next().captured(1).toUInt()));
    Params bound;
    for (std::size_t i = 0; i < used && i < t.parameters.size(); ++i)
        bound.add(params(QString::fromStdString(t.parameters[i])));
    if (used > t.parameters.size()) throw DatabaseError(1008, QStringLiteral("not all variables bound"));
    return bound;
}

void Server::beginStatement() {
    // While a COPY runs the connection takes no other command, so it has to end first. An error of
    // that COPY surfaces here, before the new statement has a savepoint. Callers therefore keep
    // this call outside their try blocks.
    finishCopy();
    connection_->exec(connection_->inTransaction() ? std::string("SAVEPOINT ") + savepoint
                                                   : std::string("BEGIN; SAVEPOINT ") + savepoint);
}

void Server::endStatement(bool ok) {
    if (!ok) {
        statementFailed();
        return;
    }
    // Releasing keeps the statement's work as part of the transaction. Only then may endIdleRead
    // end a transaction that has merely read.
    connection_->exec(std::string("RELEASE SAVEPOINT ") + savepoint);
    endIdleRead();
}

void Server::statementFailed() noexcept {
    // The failed statement alone is undone; what the transaction did
    // before it stays.
    try {
        if (connection_->broken()) return;
        // ROLLBACK TO leaves the savepoint itself in place, so without the RELEASE each failed
        // statement would leave one behind.
        if (connection_->inTransaction())
            connection_->exec(std::string("ROLLBACK TO SAVEPOINT ") + savepoint + "; RELEASE SAVEPOINT " +
                              savepoint);
        endIdleRead();
    } catch (const DatabaseError&) {
        // the statement's own error is the one to report
    }
}

void Server::endIdleRead() {
    // A COMMIT here would close server cursors still being read, end a guard's unit early or make
    // uncommitted writes permanent, so each of these holds it back.
    if (writes_ || guards_ > 0 || cursors_ > 0 || copying_ || !connection_->inTransaction()) return;
    connection_->exec("COMMIT");
}

int Server::run(const oracle::Translation& t, const ParamSource& params) {
    beginStatement();
    int changed = 0;
    try {
        // All statements of one translation share the savepoint: if the second fails, the first is
        // undone with it. The result is the sum of their changed rows.
        for (const std::string& sql : t.statements)
            changed += connection_->query(sql, bind(sql, t, params)).changed();
    } catch (...) {
        statementFailed();
        if (t.kind == oracle::StatementKind::Ddl) schemaChanged();
        throw;
    }
    // This must be set before endStatement, whose endIdleRead would otherwise commit the change at
    // once.
    if (t.kind != oracle::StatementKind::Query) writes_ = true;
    if (t.kind == oracle::StatementKind::Ddl) schemaChanged();
    endStatement(true);
    return changed;
}

// If the pending COPY fails, its error leaves before COMMIT is sent and writes_ stays true. The
// COPY is over by then, so a second call commits the rest.
void Server::commit() {
    // A COPY that fails undoes its own rows; the rest stays to commit, as
    // after any failed statement.
    finishCopy();
    if (connection_->inTransaction()) connection_->exec("COMMIT");
    writes_ = false;
}

void Server::rollback() {
    copying_ = false;
    copyFailure_.reset();
    if (!connection_->broken() && connection_->inTransaction()) connection_->exec("ROLLBACK");
    writes_ = false;
    schemaChanged(); // DDL of the transaction is gone too
}

void Server::schemaChanged() {
    translations_.clear();
    catalog_->clear();
}

// An outermost guard joins a transaction that is already open, so its end also decides over work
// done before it. The guard is counted last, so a failing command leaves the count as it was.
void Server::beginGuard(int depth, bool outermost) {
    finishCopy();
    if (outermost) {
        if (!connection_->inTransaction()) connection_->exec("BEGIN");
    } else {
        connection_->exec("SAVEPOINT zanto_tx" + std::to_string(depth));
    }
    ++guards_;
}

void Server::endGuard(int depth, bool outermost, bool keep) {
    --guards_;
    if (outermost) {
        if (!keep) return rollback();
        // A guard's commit that fails undoes the whole unit, as Oracle's does.
        try {
            commit();
        } catch (...) {
            rollback();
            throw;
        }
        return;
    }
    // The depth must be the one given to beginGuard, as it is the only link to the savepoint:
    // depth 2 means zanto_tx2.
    const std::string name = "zanto_tx" + std::to_string(depth);
    if (keep) {
        try {
            finishCopy();
        } catch (...) {
            // A kept guard whose last COPY fails is undone as a whole, back to its own savepoint,
            // before the error goes on.
            connection_->exec("ROLLBACK TO SAVEPOINT " + name + "; RELEASE SAVEPOINT " + name);
            throw;
        }
    } else {
        copying_ = false;
        copyFailure_.reset();
        connection_->exec("ROLLBACK TO SAVEPOINT " + name);
        schemaChanged();
    }
    connection_->exec("RELEASE SAVEPOINT " + name);
    writes_ = true;
}

std::string Server::cursorOpened(bool locksRows) {
    ++cursors_;
    // Row locks last to the end of the transaction, as Oracle's do.
    if (locksRows) writes_ = true;
    // The name counter only grows, unlike the count of open cursors: after two opened and one
    // closed, the next is zanto_c3 with two open.
    return "zanto_c" + std::to_string(++cursorNames_);
}

// Each cursorOpened needs one call of this, or the count stays above zero and the read transaction
// does not end.
void Server::cursorClosed() {
    --cursors_;
    try {
        endIdleRead();
    } catch (const DatabaseError&) {
        // a closing cursor has no one to tell; the next statement will
    }
}

void Server::copyRow(const void* writer, const std::string& copySql, const std::string& line) {
    // Rows join the running COPY only when both writer and command match. The writer is just an
    // address to compare and is not dereferenced.
    if (!copying_ || copyWriter_ != writer || copySql_ != copySql) {
        finishCopy();
        connection_->exec(connection_->inTransaction() ? "SAVEPOINT zanto_copy"
                                                       : "BEGIN; SAVEPOINT zanto_copy");
        try {
            connection_->copyBegin(copySql);
        } catch (...) {
            statementFailed();
            connection_->exec("ROLLBACK TO SAVEPOINT zanto_copy; RELEASE SAVEPOINT zanto_copy");
            throw;
        }
        copying_ = true;
        copyWriter_ = writer;
        copySql_ = copySql;
        writes_ = true;
    }
    copyBuffer_ += line;
    // Rows are sent in batches of about 256 KiB (1 << 18 is 262144 bytes). The test follows a
    // whole line, so the buffer may exceed the limit by part of a row; finishCopy sends what
    // remains.
    if (copyBuffer_.size() >= (1 << 18)) {
        connection_->copySend(copyBuffer_);
        copyBuffer_.clear();
    }
}

void Server::endCopy(const void* writer) {
    if (!copying_ || copyWriter_ != writer) return;
    try {
        finishCopy();
    } catch (const DatabaseError& e) {
        // Kept instead of thrown: the next finishCopy reports it, from a statement, a commit, a
        // guard or another COPY.
        copyFailure_ = e;
    }
}

void Server::finishCopy() {
    if (copyFailure_) {
        // Copied out and cleared before the throw, so the failure is reported once.
        const DatabaseError failure = *copyFailure_;
        copyFailure_.reset();
        throw failure;
    }
    if (!copying_) return;
    // Cleared before anything is sent, so a failure below does not leave a finished COPY marked as
    // running.
    copying_ = false;
    copyWriter_ = nullptr;
    try {
        if (!copyBuffer_.empty()) connection_->copySend(copyBuffer_);
        copyBuffer_.clear();
        connection_->copyEnd();
    } catch (...) {
        copyBuffer_.clear();
        // Only the COPY's rows are undone, and the transaction's earlier work stays.
        if (!connection_->broken())
            connection_->exec("ROLLBACK TO SAVEPOINT zanto_copy; RELEASE SAVEPOINT zanto_copy");
        throw;
    }
    connection_->exec("RELEASE SAVEPOINT zanto_copy");
}

void Server::storeRole(const QString& name, const QByteArray& salt, const QByteArray& hash) {
    Params p;
    p.add(Value::text(name));
    p.add(Value::blob(salt));
    p.add(Value::blob(hash));
    beginStatement();
    try {
        connection_->query("INSERT INTO public.zanto_db_role (name, salt, hash) VALUES ($1, $2, $3) "
                           "ON CONFLICT (name) DO UPDATE SET salt = EXCLUDED.salt, hash = EXCLUDED.hash",
                           p);
    } catch (...) {
        statementFailed();
        throw;
    }
    // The stored role waits for the session's commit like any other write, and a rollback takes it
    // back.
    writes_ = true;
    endStatement(true);
}

std::optional<std::pair<QByteArray, QByteArray>> Server::readRole(const QString& name) {
    Params p;
    p.add(Value::text(name));
    beginStatement();
    std::optional<std::pair<QByteArray, QByteArray>> found;
    try {
        const Result r = connection_->query("SELECT salt, hash FROM public.zanto_db_role WHERE name = $1", p);
        if (r.rows() > 0) {
            auto bytes = [&](int column) {
                std::size_t n = 0;
                // The column arrives as bytea text, which libpq decodes into memory of its own
                // that PQfreemem releases. The length n is needed because the bytes may contain
                // zeros.
                unsigned char* b = PQunescapeBytea(
                    reinterpret_cast<const unsigned char*>(PQgetvalue(r.get(), 0, column)), &n);
                QByteArray out(reinterpret_cast<const char*>(b), qsizetype(n));
                PQfreemem(b);
                return out;
            };
            found.emplace(bytes(0), bytes(1));
        }
    } catch (...) {
        statementFailed();
        throw;
    }
    endStatement(true);
    return found;
}

namespace {
// A COPY text field: backslash escapes for the characters that end fields
// and rows.
void appendCopyField(std::string& line, const std::string& text) {
    for (char c : text) {
        switch (c) {
        // Doubling the backslash also keeps a text that reads \N from being taken for COPY's null
        // mark.
        case '\\':
            line += "\\\\";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        default:
            line += c;
        }
    }
}

} // namespace

// The values 7, null and a text holding a, tab, b give 7, \N and a\tb, with real tabs only between
// the fields.
std::string Server::copyLine(const Value* values, std::size_t count) {
    std::string line;
    for (std::size_t i = 0; i < count; ++i) {
        if (i) line += '\t';
        const Value& v = values[i];
        switch (v.type()) {
        case FieldType::Unknown:
            line += "\\N";
            break;
        case FieldType::Integer:
            line += std::to_string(v.asInteger());
            break;
        case FieldType::Float:
            line += sqlite::numberText(v.asFloat()).toStdString();
            break;
        case FieldType::DateTime:
            line += sqlite::isoText(v.asDateTime()).toStdString();
            break;
        case FieldType::Blob:
            // The line gets two backslashes, which COPY reads as one, leaving bytea's hex form:
            // the bytes 01 FF are written \\x01ff.
            line += "\\\\x" + v.asBlob().toHex().toStdString();
            break;
        case FieldType::Text:
            appendCopyField(line, v.asString().toStdString());
            break;
        }
    }
    return line + '\n';
}

} // namespace db::postgres
