// A session: one SQLite connection with a file (or memory database) per host
// schema attached under the schema's name, plus the per-session state Oracle
// keeps: user, clock, package state, roles and the transaction.
#include "db/Session.h"

#include "db/DatabaseError.h"
#include "postgres/Server.h"
#include "sqlite/Constraints.h"
#include "sqlite/DateTime.h"
#include "sqlite/Errors.h"
#include "sqlite/SchemaInfo.h"
#include "sqlite/SessionImpl.h"
#include "sqlite/SqlNames.h"
#include "sqlite/Statement.h"

#include "oracle/StoredNames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace db {

namespace {

using sqlite::quotedName;

// An attached schema's name as SQLite knows it; "temp" is SQLite's own.
std::string storedSchema(std::string_view schema) {
    return schema == "temp" ? std::string(schema) : oracle::storedName(schema);
}

// The default session manager: every live session, by its handle.
std::mutex registryMutex;
std::set<void*>& liveSessions() {
    static std::set<void*> sessions;
    return sessions;
}

QByteArray passwordHash(const QByteArray& salt, const QString& password) {
    return QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256);
}

bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

DatabaseError openError(const QString& what) {
    return DatabaseError(
        12154, QStringLiteral("TNS:could not resolve the connect identifier specified (%1)").arg(what));
}

} // namespace

oracle::ColumnKind kindOfDeclaredType(const char* declType) {
    if (!declType || !*declType) return oracle::ColumnKind::Unknown;
    const QByteArray t = QByteArray(declType).toUpper();
    if (t.contains("DATE") || t.contains("TIMESTAMP")) return oracle::ColumnKind::Date;
    if (t.contains("CHAR") || t.contains("CLOB") || t.contains("TEXT")) return oracle::ColumnKind::Text;
    if (t.contains("BLOB") || t.contains("RAW")) return oracle::ColumnKind::Blob;
    if (t.contains("NUM") || t.contains("INT") || t.contains("REAL") || t.contains("FLOA") ||
        t.contains("DOUB") || t.contains("DEC"))
        return oracle::ColumnKind::Number;
    return oracle::ColumnKind::Unknown;
}

// ---- Impl ----------------------------------------------------------------

Session::Impl::Impl(Session& s)
    : self(s) {}

Session::Impl::~Impl() {
    for (auto& [sql, kept] : prepared_)
        if (!kept.busy) sqlite3_finalize(kept.stmt);
    if (db) sqlite3_close_v2(db);
}

sqlite3_stmt* Session::Impl::takePrepared(const std::string& sql) {
    if (auto it = prepared_.find(sql); it != prepared_.end() && !it->second.busy) {
        it->second.busy = true;
        return it->second.stmt;
    }
    sqlite::Statement fresh(db, sql);
    return fresh.release();
}

void Session::Impl::givePrepared(const std::string& sql, sqlite3_stmt* stmt, bool keep) {
    if (!stmt) return;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    constexpr std::size_t kMostPrepared = 64;
    const auto it = prepared_.find(sql);
    if (it != prepared_.end() && it->second.stmt == stmt) {
        if (keep) {
            it->second.busy = false;
            return;
        }
        prepared_.erase(it);
    } else if (keep && it == prepared_.end() && prepared_.size() < kMostPrepared) {
        prepared_.emplace(sql, Prepared{stmt, false});
        return;
    }
    sqlite3_finalize(stmt);
}

void Session::Impl::execPrepared(const std::string& sql) {
    sqlite3_stmt* stmt = takePrepared(sql);
    try {
        while (sqlite::stepStatement(stmt)) {
        }
    } catch (...) {
        givePrepared(sql, stmt, true);
        throw;
    }
    givePrepared(sql, stmt, true);
}

void Session::Impl::exec(const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        throw sqlite::errorFrom(db, sqlite3_extended_errcode(db), text);
    }
}

namespace {

std::chrono::milliseconds defaultLockWait() {
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("ZANTO_DB_LOCK_WAIT", &ok);
    return std::chrono::seconds(ok && seconds >= 0 ? seconds : 60);
}

// What a session waited for, in its lock errors.
QString databaseNamed(const QString& folderPath) {
    return folderPath.isEmpty() ? QStringLiteral("in memory") : folderPath;
}

int onBusy(void* impl, int attempt) {
    return static_cast<detail::SessionAccess::Impl*>(impl)->keepWaiting(attempt) ? 1 : 0;
}

} // namespace

bool Session::Impl::keepWaiting(int attempt) {
    using namespace std::chrono;
    const auto now = steady_clock::now();
    if (attempt == 0) {
        if (!writeDeadline) waitDeadline = now + lockWait;
        if (lockWaitObserver) lockWaitObserver();
    }
    const auto deadline = writeDeadline ? *writeDeadline : waitDeadline;
    if (now >= deadline) return false;
    std::this_thread::sleep_for(
        std::min<steady_clock::duration>(milliseconds(attempt < 10 ? 1 : 10), deadline - now));
    return true;
}

void Session::Impl::beginWrite(std::optional<std::chrono::milliseconds> wait) {
    if (!sqlite3_get_autocommit(db) && sqlite3_txn_state(db, "main") == SQLITE_TXN_WRITE) return;
    // A transaction open without the lock may hold read locks that the
    // writer it would wait for must see released before it can commit:
    // waiting could only end in the timeout, so it does not wait.
    const bool began = sqlite3_get_autocommit(db) != 0;
    const std::chrono::milliseconds waitFor = !began ? std::chrono::milliseconds(0) : wait ? *wait : lockWait;
    writeDeadline = std::chrono::steady_clock::now() + waitFor;
    struct Reset {
        std::optional<std::chrono::steady_clock::time_point>& deadline;
        ~Reset() { deadline.reset(); }
    } reset{writeDeadline};
    // Work done before in the transaction stays when the lock cannot be had.
    if (began) execPrepared("BEGIN");
    const auto giveUp = [&] {
        if (began && !sqlite3_get_autocommit(db)) exec("ROLLBACK");
    };
    for (int attempt = 0;; ++attempt) {
        // The write lock of the folder is main's: a statement that writes
        // there, changing nothing, holds it until the transaction ends.
        // Schema files are locked only as they are written, so a commit
        // locks exclusively (waiting for their readers) only main and the
        // files it changed; BEGIN IMMEDIATE would lock every schema file.
        // A reader's later write cannot meet another writer there: every
        // writer holds main first.
        const int rc = sqlite3_exec(db, "DELETE FROM main.ZANTO_DB_ROLE WHERE 0", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return;
        if ((rc & 0xff) != SQLITE_BUSY) {
            const DatabaseError error = sqlite::errorFrom(db, sqlite3_extended_errcode(db), QString());
            giveUp();
            throw error;
        }
        // SQLite answers busy at once, without its handler, while this session
        // reads main through an open cursor: wait here instead.
        if (!keepWaiting(attempt + 1)) {
            giveUp();
            const QString database = databaseNamed(folderPath);
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(waitFor).count();
            throw DatabaseError(
                54,
                QStringLiteral("resource busy and acquire with NOWAIT specified or timeout expired (%1)")
                    .arg(waitFor.count() == 0
                             ? QStringLiteral("another session is writing to the database %1").arg(database)
                             : QStringLiteral("waited %1 s for another session's write to the database %2 "
                                              "to end")
                                   .arg(seconds)
                                   .arg(database)));
        }
    }
}

void Session::Impl::commit() {
    try {
        exec("COMMIT");
    } catch (const DatabaseError& e) {
        if (e.code() != 54) throw;
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(lockWait).count();
        throw DatabaseError(
            54,
            QStringLiteral("resource busy and acquire with NOWAIT specified or timeout expired (waited %1 s "
                           "for other sessions reading the database %2 to finish)")
                .arg(seconds)
                .arg(databaseNamed(folderPath)));
    }
}

void Session::Impl::lockForUpdate(const oracle::Translation& t) {
    if (!t.forUpdate) return;
    if (t.lockWaitSeconds < 0)
        beginWrite();
    else
        beginWrite(std::chrono::seconds(t.lockWaitSeconds));
}

void Session::Impl::schemaChanged() {
    if (server) server->schemaChanged();
    tables_.clear();
    translations_.clear();
    // a statement running now is finalized by whoever gives it back
    for (auto& [sql, kept] : prepared_)
        if (!kept.busy) sqlite3_finalize(kept.stmt);
    prepared_.clear();
}

const Session::Impl::TableInfo& Session::Impl::tableInfo(std::string_view schema,
                                                         std::string_view table) const {
    // Oracle names, exact; SQLite knows them by their stored names.
    const std::string key = std::string(schema) + '.' + std::string(table);
    auto it = tables_.find(key);
    if (it != tables_.end()) return it->second;
    TableInfo info;
    for (sqlite::ColumnInfo& c : sqlite::readColumns(db, storedSchema(schema), oracle::storedName(table))) {
        info.kinds.push_back(kindOfDeclaredType(c.type.c_str()));
        info.notNull.push_back(c.notNull);
        info.types.push_back(std::move(c.type));
        info.names.push_back(std::move(c.name));
    }
    return tables_.emplace(key, std::move(info)).first->second;
}

std::optional<oracle::ColumnKind> Session::Impl::columnKind(std::string_view schema, std::string_view table,
                                                            std::string_view column) const {
    const TableInfo& info = tableInfo(schema, table);
    for (size_t i = 0; i < info.names.size(); ++i)
        if (info.names[i] == column) return info.kinds[i];
    return std::nullopt;
}

std::string Session::Impl::declaredType(std::string_view schema, std::string_view table,
                                        std::string_view column) const {
    const TableInfo& info = tableInfo(schema, table);
    for (size_t i = 0; i < info.names.size(); ++i)
        if (info.names[i] == column) return info.types[i];
    return {};
}

std::vector<std::string> Session::Impl::columns(std::string_view schema, std::string_view table) const {
    return tableInfo(schema, table).names;
}

std::vector<oracle::TableIndex> Session::Impl::indexes(std::string_view schema,
                                                       std::string_view table) const {
    const TableInfo& info = tableInfo(schema, table);
    if (!info.indexes)
        info.indexes = sqlite::readIndexes(db, storedSchema(schema), oracle::storedName(table));
    return *info.indexes;
}

bool Session::Impl::notNull(std::string_view schema, std::string_view table, std::string_view column) const {
    const TableInfo& info = tableInfo(schema, table);
    for (size_t i = 0; i < info.names.size(); ++i)
        if (info.names[i] == column) return info.notNull[i];
    return false;
}

bool Session::Impl::schemaExists(std::string_view schema) const {
    return Session::schemaNames().contains(QString::fromUtf8(schema.data(), qsizetype(schema.size())));
}

bool Session::Impl::isRoutine(std::string_view fullName) const {
    return routines.contains(QString::fromUtf8(fullName.data(), qsizetype(fullName.size())).toUpper());
}

double Session::Impl::now() const {
    if (fixedNow) return *fixedNow;
    return sqlite::daysFromDateTime(QDateTime::currentDateTime());
}

Value Session::Impl::callRoutine(const QString& fullName, const std::vector<Value>& args) {
    auto it = routines.constFind(fullName.toUpper());
    if (it == routines.constEnd())
        throw DatabaseError(6550,
                            QStringLiteral("line 1, column 7:\nPLS-00201: identifier '%1' must be declared")
                                .arg(fullName.toUpper()));
    // Copied: the routine may register others and grow the table.
    const HostRoutine fn = it->fn;
    return fn(self, args);
}

std::shared_ptr<const oracle::Translation> Session::Impl::translate(const QString& oracleSql) {
    if (server) return server->translate(oracleSql);
    std::string text = oracleSql.toStdString();
    auto it = translations_.find(text);
    if (it != translations_.end()) return it->second;
    std::shared_ptr<const oracle::Translation> t;
    try {
        t = std::make_shared<const oracle::Translation>(oracle::translate(text, *this));
    } catch (const oracle::TranslateError& e) {
        throw DatabaseError(e.code, QString::fromStdString(e.what()));
    }
    if (translations_.size() >= 512) translations_.clear();
    translations_.emplace(std::move(text), t);
    return t;
}

void Session::Impl::bindParameters(sqlite3_stmt* stmt, const oracle::Translation& t,
                                   const ParamSource& params) {
    if (!stmt) return;
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count; ++i) {
        const char* name = sqlite3_bind_parameter_name(stmt, i);
        if (!name) continue;
        QString paramName;
        if (name[0] == '?') {
            const int n = std::atoi(name + 1);
            if (n < 1 || size_t(n) > t.parameters.size())
                throw DatabaseError(1008, QStringLiteral("not all variables bound"));
            paramName = QString::fromStdString(t.parameters[size_t(n) - 1]);
        } else {
            paramName = QString::fromUtf8(name + 1);
        }
        sqlite::bindValue(stmt, i, params(paramName));
    }
}

int Session::Impl::run(const oracle::Translation& t, const ParamSource& params) {
    using oracle::StatementKind;
    switch (t.kind) {
    case StatementKind::Commit:
        self.commit();
        return 0;
    case StatementKind::Rollback:
        self.rollback();
        return 0;
    case StatementKind::Savepoint:
    case StatementKind::RollbackTo:
        userSavepoint(t.kind == StatementKind::Savepoint, t.savepoint);
        return 0;
    case StatementKind::SetRole: {
        QString password = QString::fromStdString(t.rolePassword);
        if (password.startsWith(QLatin1Char(':'))) password = params(password.mid(1)).asString();
        self.setRole(QString::fromStdString(t.role), password);
        return 0;
    }
    default:
        break;
    }
    if (server) return server->run(t, params);

    // A read-only query needs no transaction; anything else may write.
    lockForUpdate(t);
    const bool guarded = t.kind != StatementKind::Query;
    const std::string savepoint = "zanto_sp" + std::to_string(savepointDepth);
    const bool began = guarded && sqlite3_get_autocommit(db);
    const sqlite3_int64 changesBefore = sqlite3_total_changes64(db);
    if (guarded) {
        beginWrite();
        execPrepared("SAVEPOINT " + savepoint);
        ++savepointDepth;
    }
    int changed = 0;
    bool ran = false; // whether any step executed, so there may be work to undo
    try {
        // DDL changes the schema the kept statements were prepared on.
        const bool keep = t.kind != StatementKind::Ddl;
        // The constraints' catalog and triggers know tables by their stored names.
        if (!t.alteredTable.empty())
            sqlite::dropTableTriggers(db, storedSchema(t.ddlSchema), oracle::storedName(t.alteredTable));
        for (const std::string& sql : t.statements) {
            sqlite3_stmt* stmt = takePrepared(sql);
            struct GiveBack {
                Impl& impl;
                const std::string& sql;
                sqlite3_stmt* stmt;
                bool keep;
                ~GiveBack() { impl.givePrepared(sql, stmt, keep); }
            } giveBack{*this, sql, stmt, keep};
            bindParameters(stmt, t, params);
            ran = true;
            while (sqlite::stepStatement(stmt)) {
            }
            if (t.kind != StatementKind::Ddl && stmt && !sqlite3_stmt_readonly(stmt))
                changed += sqlite3_changes(db);
        }
        if (!t.ddlTable.empty())
            sqlite::tableChanged(db, storedSchema(t.ddlSchema), oracle::storedName(t.ddlTable), t.ddlDrop,
                                 t.cascadeConstraints);
    } catch (...) {
        if (guarded) {
            --savepointDepth;
            // SQLite may have rolled the whole transaction back already. A
            // transaction this statement began held nothing else: it ends. A
            // statement that failed before running (a missing table, a bad
            // bind) left nothing to undo; rolling back to the savepoint anyway
            // would abort open cursors when the transaction holds DDL.
            if (!sqlite3_get_autocommit(db)) {
                try {
                    if (began) {
                        exec("ROLLBACK");
                    } else {
                        if (ran) exec(("ROLLBACK TO " + savepoint).c_str());
                        exec(("RELEASE " + savepoint).c_str());
                    }
                } catch (const DatabaseError&) {
                }
            }
        }
        if (t.kind == StatementKind::Ddl || t.kind == StatementKind::Block) schemaChanged();
        throw;
    }
    if (guarded) {
        --savepointDepth;
        execPrepared("RELEASE " + savepoint);
    }
    // A transaction this statement began and that changed nothing (a block
    // that only reads, a DML that matched no row) ends now: it would hold the
    // write lock, and keep other sessions waiting, for nothing. It ends by
    // rolling back, which needs no lock, where a commit must first lock
    // exclusively every file it holds for writing.
    if (began && t.kind != StatementKind::Ddl && sqlite3_total_changes64(db) == changesBefore &&
        !sqlite3_get_autocommit(db))
        execPrepared("ROLLBACK");
    if (t.kind == StatementKind::Ddl || t.kind == StatementKind::Block) schemaChanged();
    return changed;
}

// SAVEPOINT opens the transaction when none is open; ROLLBACK TO undoes the
// work after the savepoint and forgets the savepoints set after it, as
// SQLite's savepoints do.
void Session::Impl::userSavepoint(bool set, const std::string& name) {
    if (savepointDepth > 0 || transactionDepth > 0)
        throw DatabaseError(14552,
                            QStringLiteral("cannot perform a DDL, commit or rollback inside a query or DML"));
    const std::string quoted = quotedName("ora_savepoint_" + name);
    if (set) {
        // The transaction it opens is for writing: it takes the lock now,
        // before anything it reads could keep it from waiting for it.
        beginWrite();
        exec(("SAVEPOINT " + quoted).c_str());
        return;
    }
    const DatabaseError never(1086,
                              QStringLiteral("savepoint '%1' never established in this session or is invalid")
                                  .arg(QString::fromStdString(name)));
    if (sqlite3_get_autocommit(db)) throw never;
    try {
        exec(("ROLLBACK TO " + quoted).c_str());
    } catch (const DatabaseError&) {
        throw never;
    }
    schemaChanged(); // DDL after the savepoint is gone too
}

// ---- Session ---------------------------------------------------------------

namespace {

void checkMayEndTransaction(const detail::SessionAccess::Impl& impl) {
    if (impl.savepointDepth > 0)
        throw DatabaseError(14552,
                            QStringLiteral("cannot perform a DDL, commit or rollback inside a query or DML"));
    // The guard that opened the transaction decides how it ends.
    if (impl.transactionDepth > 0)
        throw DatabaseError(2089, QStringLiteral("COMMIT is not allowed in a subordinate session"));
}

} // namespace

const QStringList& Session::schemaNames() {
    static const QStringList names{QStringLiteral("ZANTO"),     QStringLiteral("ZANTO_FIS"),
                                   QStringLiteral("ZANTO_FIN"), QStringLiteral("ZANTO_VEN"),
                                   QStringLiteral("ZANTO_MAT"), QStringLiteral("ZANTO_RH"),
                                   QStringLiteral("ZANTO_PEC")};
    return names;
}

Session::Session()
    : impl_(std::make_unique<Impl>(*this)) {
    impl_->userName = QStringLiteral("ZANTO"); // the schema owner until someone logs in
    std::lock_guard lock(registryMutex);
    liveSessions().insert(this);
}

Session::~Session() {
    detail::sessionClosing(this);
    std::lock_guard lock(registryMutex);
    liveSessions().erase(this);
}

namespace {

std::vector<std::function<void(Session&)>>& openHooks() {
    static std::vector<std::function<void(Session&)>> hooks;
    return hooks;
}

} // namespace

void detail::runOpenHooks(Session& session) {
    std::vector<std::function<void(Session&)>> hooks;
    {
        std::lock_guard lock(registryMutex);
        hooks = openHooks();
    }
    for (const auto& hook : hooks)
        hook(session);
}

namespace {

// Views that read another schema live as TEMP views, so each connection
// creates them again from the definitions kept in the schemas' ORA_VIEWS
// tables, repeating the ones that read a view not made yet. A view whose
// tables are gone is left out, as Oracle leaves it invalid.
void recreateStoredViews(sqlite3* db) {
    QStringList schemas = Session::schemaNames();
    schemas.prepend(QStringLiteral("main"));
    std::vector<std::string> pending;
    for (const QString& schema : schemas) {
        const std::string quoted = quotedName(schema.toStdString());
        sqlite::Statement exists(db, "SELECT 1 FROM " + quoted +
                                         ".sqlite_master WHERE type = 'table' AND name = 'ORA_VIEWS'");
        if (!exists.step()) continue;
        sqlite::Statement definitions(db, "SELECT \"SQL\" FROM " + quoted + ".\"ORA_VIEWS\"");
        while (definitions.step())
            pending.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(definitions.get(), 0)));
    }
    for (bool progress = true; progress && !pending.empty();) {
        progress = false;
        for (auto it = pending.begin(); it != pending.end();) {
            if (sqlite3_exec(db, it->c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) {
                it = pending.erase(it);
                progress = true;
            } else {
                ++it;
            }
        }
    }
}

// Opens the connection: main plus one attached database per schema (null
// paths mean memory), the helper objects, and the Oracle functions.
void connect(detail::SessionAccess::Impl& impl, const QString& mainPath, const QStringList& schemaPaths) {
    const QByteArray main = mainPath.toUtf8();
    // A session is used from one thread at a time: no per-call connection mutex.
    int rc = sqlite3_open_v2(main.constData(), &impl.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        throw openError(mainPath + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(impl.db)));
    sqlite3_extended_result_codes(impl.db, 1);
    impl.lockWait = defaultLockWait();
    sqlite3_busy_handler(impl.db, onBusy, &impl);
    const QStringList& names = Session::schemaNames();
    for (int i = 0; i < names.size(); ++i) {
        sqlite::Statement attach(impl.db, "ATTACH DATABASE ?1 AS " + quotedName(names[i].toStdString()));
        const QByteArray path = schemaPaths.isEmpty() ? QByteArray(":memory:") : schemaPaths[i].toUtf8();
        sqlite3_bind_text(attach.get(), 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
        attach.runToEnd();
    }
    impl.exec("CREATE TEMP TABLE dual(DUMMY VARCHAR2(1));"
              "INSERT INTO temp.dual VALUES('X');"
              "CREATE TABLE IF NOT EXISTS main.ZANTO_DB_ROLE(NAME TEXT PRIMARY KEY, SALT BLOB NOT NULL,"
              " HASH BLOB NOT NULL)");
    sqlite::registerOracleFunctions(impl.db, impl);
    sqlite::registerConstraintFunctions(impl.db);
    recreateStoredViews(impl.db);
    sqlite::buildConstraints(impl.db);
}

} // namespace

std::unique_ptr<Session> Session::openFolder(const QString& folder, bool create) {
    if (folder.isEmpty()) throw openError(QStringLiteral("no database folder given"));
    QDir dir(folder);
    if (!dir.exists()) {
        if (!create) throw openError(QStringLiteral("database folder \"%1\" does not exist").arg(folder));
        if (!QDir().mkpath(folder))
            throw openError(QStringLiteral("cannot create database folder \"%1\"").arg(folder));
    }
    QStringList paths;
    for (const QString& schema : schemaNames()) {
        const QString path = dir.absoluteFilePath(schema + QStringLiteral(".db"));
        if (!QFile::exists(path)) {
            QFile file(path);
            if (!create) throw openError(QStringLiteral("schema file \"%1\" does not exist").arg(path));
            if (!file.open(QIODevice::WriteOnly))
                throw openError(QStringLiteral("cannot create schema file \"%1\"").arg(path));
        }
        paths << path;
    }
    std::unique_ptr<Session> s(new Session);
    s->impl_->folderPath = dir.absolutePath();
    connect(*s->impl_, dir.absoluteFilePath(QStringLiteral("MAIN.db")), paths);
    detail::runOpenHooks(*s);
    return s;
}

std::unique_ptr<Session> Session::openMemory() {
    std::unique_ptr<Session> s(new Session);
    connect(*s->impl_, QStringLiteral(":memory:"), {});
    detail::runOpenHooks(*s);
    return s;
}

void Session::addOpenHook(std::function<void(Session&)> hook) {
    std::lock_guard lock(registryMutex);
    openHooks().push_back(std::move(hook));
}

QString Session::folder() const {
    return impl_->folderPath;
}

QString Session::user() const {
    return impl_->userName;
}

void Session::setUser(const QString& user) {
    impl_->userName = user.toUpper();
}

double Session::now() const {
    return impl_->now();
}

void Session::setClock(std::optional<double> fixedNow) {
    impl_->fixedNow = fixedNow;
}

void Session::setLockWait(std::chrono::milliseconds wait) {
    impl_->lockWait = wait;
}

void Session::setLockWaitObserver(std::function<void()> observer) {
    impl_->lockWaitObserver = std::move(observer);
}

Value Session::state(const QString& key) const {
    return impl_->state.value(key);
}

void Session::setState(const QString& key, const Value& value) {
    impl_->state.insert(key, value);
}

void Session::registerRoutine(const QString& fullName, RoutineKind kind, HostRoutine routine) {
    impl_->routines.insert(fullName.toUpper(), Impl::Routine{kind, std::move(routine)});
    impl_->schemaChanged(); // translations may have read the name as a column
}

bool Session::hasRoutine(const QString& fullName) const {
    return impl_->routines.contains(fullName.toUpper());
}

void Session::createRole(const QString& role, const QString& password) {
    if (role.trimmed().isEmpty() || password.isEmpty())
        throw DatabaseError(988, QStringLiteral("missing or invalid password(s)"));
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    const QByteArray hash = passwordHash(salt, password);
    if (impl_->server) {
        impl_->server->storeRole(role.trimmed().toUpper(), salt, hash);
        return;
    }
    const QByteArray name = role.trimmed().toUpper().toUtf8();
    sqlite::Statement st(impl_->db,
                         "INSERT OR REPLACE INTO main.ZANTO_DB_ROLE(NAME, SALT, HASH) VALUES(?1, ?2, ?3)");
    sqlite3_bind_text(st.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st.get(), 2, salt.constData(), int(salt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st.get(), 3, hash.constData(), int(hash.size()), SQLITE_TRANSIENT);
    st.runToEnd();
}

void Session::setRole(const QString& role, const QString& password) {
    const QString name = role.trimmed().toUpper();
    std::optional<std::pair<QByteArray, QByteArray>> stored;
    if (impl_->server) {
        stored = impl_->server->readRole(name);
    } else {
        const QByteArray key = name.toUtf8();
        sqlite::Statement st(impl_->db, "SELECT SALT, HASH FROM main.ZANTO_DB_ROLE WHERE NAME = ?1");
        sqlite3_bind_text(st.get(), 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        if (st.step())
            stored.emplace(sqlite::columnValue(st.get(), 0).asBlob(),
                           sqlite::columnValue(st.get(), 1).asBlob());
    }
    if (!stored) throw DatabaseError(1919, QStringLiteral("role '%1' does not exist").arg(name));
    const auto& [salt, hash] = *stored;
    if (password.isEmpty() || !sameBytes(passwordHash(salt, password), hash))
        throw DatabaseError(1979, QStringLiteral("missing or invalid password for role '%1'").arg(name));
    impl_->enabledRoles = {name};
}

bool Session::roleEnabled(const QString& role) const {
    return impl_->enabledRoles.count(role.trimmed().toUpper()) > 0;
}

void Session::commit() {
    checkMayEndTransaction(*impl_);
    if (impl_->server) return impl_->server->commit();
    if (!sqlite3_get_autocommit(impl_->db)) impl_->commit();
}

void Session::rollback() {
    checkMayEndTransaction(*impl_);
    if (impl_->server) return impl_->server->rollback();
    if (!sqlite3_get_autocommit(impl_->db)) {
        impl_->exec("ROLLBACK");
        impl_->schemaChanged(); // DDL of the transaction is gone too
    }
}

bool Session::inTransaction() const {
    if (impl_->server) return impl_->server->inTransaction();
    return !sqlite3_get_autocommit(impl_->db);
}

void* Session::handle() {
    return this;
}

Session* Session::fromHandle(void* handle) {
    std::lock_guard lock(registryMutex);
    return liveSessions().count(handle) ? static_cast<Session*>(handle) : nullptr;
}

void Session::execute(const QString& oracleSql, const std::map<QString, Value>& params) {
    QHash<QString, Value> byName;
    for (const auto& [name, value] : params) {
        QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
        byName.insert(key.toUpper(), value);
    }
    const auto t = impl_->translate(oracleSql);
    impl_->run(*t, [&](const QString& name) {
        auto it = byName.constFind(name.toUpper());
        if (it == byName.constEnd()) throw DatabaseError(1008, QStringLiteral("not all variables bound"));
        return *it;
    });
}

} // namespace db
