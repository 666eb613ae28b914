// One libpq connection and the results read from it: the only place that
// holds a PGconn. Every failure leaves here as a DatabaseError with Oracle's
// code, in one line, never as libpq's own text on a terminal.
#pragma once

#include "db/Value.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace db::postgres {

// A result owned for its lifetime.
class Result {
public:
    Result() = default;
    explicit Result(pg_result* r)
        : r_(r) {}
    ~Result();
    Result(Result&& o) noexcept
        : r_(o.r_) {
        o.r_ = nullptr;
    }
    Result& operator=(Result&& o) noexcept;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    pg_result* get() const { return r_; }
    int rows() const;
    int columns() const;
    int changed() const; // rows an INSERT, UPDATE or DELETE changed

private:
    pg_result* r_ = nullptr;
};

// Parameters as libpq takes them: $1 is the first. Each Value goes with the
// type the server reads it as (integers bigint, other numbers numeric, dates
// timestamp, blobs bytea); text and null go untyped, as a literal would.
class Params {
public:
    void add(const Value& v);
    int count() const { return int(types_.size()); }
    const unsigned* types() const { return types_.data(); }
    const char* const* values() const { return values_.data(); }
    const int* lengths() const { return lengths_.data(); }
    const int* formats() const { return formats_.data(); }

private:
    std::vector<std::unique_ptr<std::string>> storage_; // stable addresses
    std::vector<unsigned> types_;
    std::vector<const char*> values_;
    std::vector<int> lengths_;
    std::vector<int> formats_;
};

class Connection {
public:
    // uri is a libpq connection URI or string; user names the role when it
    // names none; database, when not empty, replaces the one it names.
    // Throws DatabaseError: ORA-12154 for a URI that cannot be read or that
    // carries a password, ORA-12541 when the server cannot be reached,
    // ORA-01017 for a refused login, ORA-12514 for a missing database.
    Connection(const QString& uri, const QString& user, const QString& database = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs commands that return no rows (several may be separated by ";").
    void exec(const std::string& sql);
    // One statement with parameters; rows come back whole (catalog reads).
    Result query(const std::string& sql, const Params& params = {});
    // Several commands in one round trip; the result of the one at index
    // wanted is kept (FETCH between a savepoint and its release).
    Result batch(const std::string& sql, int wanted);

    // COPY ... FROM STDIN: begin, send data, end (throws the COPY's error).
    void copyBegin(const std::string& sql);
    void copySend(const std::string& data);
    void copyEnd();

    // The connection is idle, in a transaction, or in a failed one.
    bool inTransaction() const;
    bool broken() const;
    QString role() const;
    QString databaseName() const;
    // A name quoted as the server reads it.
    std::string quoted(const std::string& name) const;

    pg_conn* get() const { return conn_; }

private:
    pg_conn* conn_ = nullptr;
};

} // namespace db::postgres
