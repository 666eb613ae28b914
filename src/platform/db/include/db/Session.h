// One connection to a host database: a folder with one SQLite file per host
// schema (ZANTO, ZANTO_FIS, ZANTO_FIN, ZANTO_VEN, ZANTO_MAT, ZANTO_RH,
// ZANTO_PEC, attached under those names) or the same schemas in memory. The
// session carries what Oracle keeps per session: the user, the clock behind
// SYSDATE, the state of host packages, the enabled roles, and the transaction.
#pragma once

#include "db/Value.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace db {

class Session;
namespace detail {
struct SessionAccess;
}

// A host function or procedure written in C++, registered under its full
// name ("ZANTO.PKG_ZANTO.GET_EMPRESA"). It may read and change the calling
// session's state, run statements on it, and raise DatabaseError (an
// ORA-20xxx of its own) to fail the statement that called it.
using HostRoutine = std::function<Value(Session&, const std::vector<Value>& args)>;

enum class RoutineKind { Function, Procedure };

class Session {
public:
    static const QStringList& schemaNames(); // ZANTO, ZANTO_FIS, ..., ZANTO_PEC

    // Opens the database folder. With create the folder and the empty schema
    // files are made when missing; without it a missing folder is an error.
    static std::unique_ptr<Session> openFolder(const QString& folder, bool create = false);
    static std::unique_ptr<Session> openMemory();
    // Where a command's --db points: a database folder, ":memory:", or a
    // PostgreSQL server by its libpq URI ("postgresql://..."), whose
    // password comes from the password file or the environment, never from
    // the URI. With create a missing folder or server database is made, with
    // the schemas. On the server user names the login role when the URI names
    // none, and USER is that role; on a folder user, when given, is USER.
    static std::unique_ptr<Session> open(const QString& location, bool create = false,
                                         const QString& user = {});
    static bool isServerLocation(const QString& location);
    bool onServer() const;
    ~Session();

    // Run on every session of the process as it opens: the host installs its
    // routines this way, so a session the module opens by itself has them too.
    static void addOpenHook(std::function<void(Session&)> hook);

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    QString folder() const; // empty for a memory database

    // USER: upper case, as Oracle reports it.
    QString user() const;
    void setUser(const QString& user);

    // SYSDATE: the wall clock to the second, unless a test fixed it.
    double now() const;
    void setClock(std::optional<double> fixedNow);

    // Another session's write blocks this one's until it ends; a write waits
    // this long for it (ZANTO_DB_LOCK_WAIT seconds, else 60 s), then fails
    // with ORA-00054. The observer, if any, is told each time a wait begins.
    void setLockWait(std::chrono::milliseconds wait);
    void setLockWaitObserver(std::function<void()> observer);

    // Per-session state of host packages, by a key of the package's choosing.
    Value state(const QString& key) const;
    void setState(const QString& key, const Value& value);

    // Host routines are looked up by full name without regard to case.
    void registerRoutine(const QString& fullName, RoutineKind kind, HostRoutine routine);
    bool hasRoutine(const QString& fullName) const;

    // Roles live in the database, so a folder keeps them for later sessions;
    // the password is kept only as a salted hash. Creating a role joins the
    // open transaction, if there is one.
    void createRole(const QString& role, const QString& password);
    void setRole(const QString& role, const QString& password); // ORA-01979 when wrong
    bool roleEnabled(const QString& role) const;

    // Nothing commits implicitly; a failed statement is undone alone. A unit
    // of work that must end as a whole uses a db::Transaction.
    void commit();
    void rollback();
    bool inTransaction() const;

    // The opaque handle the host passes to the module; a Database adopts the
    // session through it. Valid while the session lives.
    void* handle();
    // Resolves a handle of the default session manager; null for any other.
    static Session* fromHandle(void* handle);

    // Runs one Oracle statement without a Query (DDL, scripts, zsql).
    void execute(const QString& oracleSql, const std::map<QString, Value>& params = {});

private:
    friend struct detail::SessionAccess; // the layer's own code (db/sqlite)
    struct Impl;
    Session();
    std::unique_ptr<Impl> impl_;
};

} // namespace db
