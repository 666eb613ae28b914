// The server side of a session: its libpq connection and the Oracle promises
// kept on it. Nothing commits implicitly: the first write begins a
// transaction, and every statement inside one runs in a savepoint, so a
// failed statement undoes itself alone and the transaction stays usable
// (the server would otherwise refuse everything until a rollback). Reads
// run in a transaction too, which ends when the last cursor closes and
// nothing was written.
#pragma once

#include "db/DatabaseError.h"
#include "db/Value.h"
#include "oracle/Translator.h"
#include "postgres/Catalog.h"
#include "postgres/Connection.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace db {

class Session;
using ParamSource = std::function<Value(const QString& name)>;

namespace postgres {

class Server {
public:
    // Connects to the database the URI names. With create a missing
    // database is created, and the host schemas in it; without it a
    // database lacking them is refused as a missing one. isRoutine tells
    // the session's host routines from columns.
    Server(const QString& uri, const QString& user, bool create, const QStringList& schemas,
           std::function<bool(std::string_view)> isRoutine);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    Connection& connection() { return *connection_; }
    QString role() const { return connection_->role(); }

    // Oracle statements written for the server by the front end once the
    // database holds the Oracle built-ins it calls (ora_num, ora_to_char,
    // ...); until then as written, with their binds numbered.
    std::shared_ptr<const oracle::Translation> translate(const QString& sql);
    bool translates() const { return translates_; }
    // Tables or routines changed: translations and what the catalog read go.
    void schemaChanged();
    // A statement read through no cursor; returns the rows it changed.
    int run(const oracle::Translation& t, const ParamSource& params);

    void commit();
    void rollback();
    bool inTransaction() const { return writes_ || guards_ > 0; }

    // db::Transaction: the outermost guard begins the transaction, inner
    // ones are savepoints named by their depth.
    void beginGuard(int depth, bool outermost);
    void endGuard(int depth, bool outermost, bool keep);

    // The statement scope cursors and statements share: a transaction begun
    // when none is open, then a savepoint. end() releases it, or rolls back
    // to it when the statement failed.
    void beginStatement();
    void endStatement(bool ok);
    // Server cursors open; the read transaction ends after the last one.
    std::string cursorOpened(bool locksRows);
    void cursorClosed();

    // Bulk rows by COPY: begun on the first row, ended by the next statement
    // or by endCopy(). A COPY that failed is reported by whatever ends it,
    // and its rows are undone.
    void copyRow(const void* writer, const std::string& copySql, const std::string& line);
    void endCopy(const void* writer);
    // One row as COPY's text format writes it, ended by a line break.
    static std::string copyLine(const Value* values, std::size_t count);

    // The roles' password hashes, in the database.
    void storeRole(const QString& name, const QByteArray& salt, const QByteArray& hash);
    std::optional<std::pair<QByteArray, QByteArray>> readRole(const QString& name);

    // Rows a statement's parameters bind, $1 first, as many as its text uses.
    static Params bind(const std::string& sql, const oracle::Translation& t, const ParamSource& params);

private:
    void finishCopy();
    void statementFailed() noexcept;
    void endIdleRead();
    std::unique_ptr<Connection> connection_;
    std::unique_ptr<Catalog> catalog_;
    bool translates_ = false;
    std::optional<DatabaseError> copyFailure_;
    bool writes_ = false;     // work the session has not committed
    bool lockedRows_ = false; // a FOR UPDATE cursor: its locks last to the end of the transaction
    int guards_ = 0;
    int cursors_ = 0;
    int cursorNames_ = 0;
    const void* copyWriter_ = nullptr;
    std::string copySql_;
    std::string copyBuffer_;
    bool copying_ = false;
    std::unordered_map<std::string, std::shared_ptr<const oracle::Translation>> translations_;
};

} // namespace postgres
} // namespace db
