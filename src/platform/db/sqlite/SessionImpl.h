// The inside of a Session: its SQLite connection, what the Oracle front end
// asks of the schema, what the registered functions ask of the session, and
// the one place where translated statements are run.
#pragma once

#include "db/Session.h"
#include "oracle/Translator.h"
#include "sqlite/OracleFunctions.h"

#include <QHash>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

namespace postgres {
class Server;
}

// Supplies the value bound to a parameter name; throws when it is unbound.
using ParamSource = std::function<Value(const QString& name)>;

struct Session::Impl : oracle::Catalog, sqlite::FunctionHost {
    explicit Impl(Session& s);
    ~Impl() override;

    // oracle::Catalog
    std::optional<oracle::ColumnKind> columnKind(std::string_view schema, std::string_view table,
                                                 std::string_view column) const override;
    std::vector<std::string> columns(std::string_view schema, std::string_view table) const override;
    std::string declaredType(std::string_view schema, std::string_view table,
                             std::string_view column) const override;
    bool isRoutine(std::string_view fullName) const override;
    std::vector<oracle::TableIndex> indexes(std::string_view schema, std::string_view table) const override;
    bool notNull(std::string_view schema, std::string_view table, std::string_view column) const override;
    bool schemaExists(std::string_view schema) const override;

    // sqlite::FunctionHost
    double now() const override;
    QString user() const override { return userName; }
    Value callRoutine(const QString& fullName, const std::vector<Value>& args) override;

    // The translation of an Oracle statement, cached until the schema changes.
    std::shared_ptr<const oracle::Translation> translate(const QString& oracleSql);

    // Runs a translated statement that is not read through a cursor. Writes
    // begin the transaction; the statement runs inside a savepoint so that a
    // failure undoes it alone. Returns the rows changed.
    int run(const oracle::Translation& t, const ParamSource& params);
    // SAVEPOINT name (set) or ROLLBACK TO name.
    void userSavepoint(bool set, const std::string& name);
    // Binds the ?N parameters a prepared statement uses.
    static void bindParameters(sqlite3_stmt* stmt, const oracle::Translation& t, const ParamSource& params);

    void exec(const char* sql);
    void schemaChanged();

    // Takes the folder's write lock for the transaction, beginning one when
    // none is open, before anything is written: a transaction that read
    // first could not wait for a schema file's lock when it came to write
    // (SQLite refuses such an upgrade at once). Waits up to
    // lockWait (or the wait given) for another session's write to end, then
    // throws ORA-00054.
    void beginWrite(std::optional<std::chrono::milliseconds> wait = std::nullopt);
    // COMMIT: it waits up to lockWait for other sessions to finish reading
    // the files it changed, then throws ORA-00054 naming the database.
    void commit();
    // SELECT ... FOR UPDATE: nothing may change the rows it reads until this
    // transaction ends. SQLite locks whole files, so this takes the write lock.
    void lockForUpdate(const oracle::Translation& t);
    // SQLite's busy handler: whether to try for a lock again.
    bool keepWaiting(int attempt);
    std::chrono::milliseconds lockWait;
    std::function<void()> lockWaitObserver;
    std::chrono::steady_clock::time_point waitDeadline;
    std::optional<std::chrono::steady_clock::time_point> writeDeadline; // while beginWrite waits

    // Statements that run again and again (a load through one Query rebinds
    // the same insert; every write opens and releases a savepoint) stay
    // prepared. A statement is taken out while it runs, so a host routine that
    // runs the same text inside it gets a fresh one.
    sqlite3_stmt* takePrepared(const std::string& sql); // null for a text without a statement
    void givePrepared(const std::string& sql, sqlite3_stmt* stmt, bool keep);
    void execPrepared(const std::string& sql);

    Session& self;
    sqlite3* db = nullptr;
    std::unique_ptr<postgres::Server> server; // a session on the server has no SQLite connection
    QString folderPath;
    QString userName;
    std::optional<double> fixedNow;
    QHash<QString, Value> state;
    struct Routine {
        RoutineKind kind;
        HostRoutine fn;
    };
    QHash<QString, Routine> routines; // by upper-case full name
    std::set<QString> enabledRoles;
    int savepointDepth = 0;   // statements running inside statements
    int transactionDepth = 0; // open db::Transaction guards

private:
    struct TableInfo {
        std::vector<std::string> names; // upper case
        std::vector<oracle::ColumnKind> kinds;
        std::vector<std::string> types; // as declared
        std::vector<bool> notNull;
        mutable std::optional<std::vector<oracle::TableIndex>> indexes; // read when first asked
    };
    const TableInfo& tableInfo(std::string_view schema, std::string_view table) const;
    mutable std::unordered_map<std::string, TableInfo> tables_;
    std::unordered_map<std::string, std::shared_ptr<const oracle::Translation>> translations_;
    // A statement taken out stays listed, busy, so giving it back is a flag.
    struct Prepared {
        sqlite3_stmt* stmt;
        bool busy;
    };
    std::unordered_map<std::string, Prepared> prepared_;
};

namespace detail {
// The layer's own way into a session; nothing outside db/ includes this header.
struct SessionAccess {
    using Impl = Session::Impl;
    static Impl& impl(Session& session) { return *session.impl_; }
};
} // namespace detail

// A column's kind from its declared type ("NUMBER(10)", "VARCHAR2(40)", "DATE").
oracle::ColumnKind kindOfDeclaredType(const char* declType);

namespace detail {
// A session is going away: every database bound to it lets go of it.
void sessionClosing(Session* session);
// A session has opened: the hooks added by Session::addOpenHook run on it.
void runOpenHooks(Session& session);
} // namespace detail

} // namespace db
