// Transaction guards: BEGIN ... COMMIT for the outermost, a named savepoint
// for a guard inside a transaction.
#include "db/Transaction.h"

#include "db/DatabaseError.h"
#include "postgres/Server.h"
#include "sqlite/SessionImpl.h"

#include <sqlite3.h>
#include <string>

namespace db {

namespace {

std::string savepointName(int depth) {
    return "zanto_tx" + std::to_string(depth);
}

} // namespace

Transaction::Transaction(Session& session)
    : session_(session) {
    detail::SessionAccess::Impl& s = detail::SessionAccess::impl(session_);
    if (s.savepointDepth > 0)
        throw DatabaseError(14552,
                            QStringLiteral("cannot perform a DDL, commit or rollback inside a query or DML"));
    depth_ = s.transactionDepth;
    if (s.server) {
        outermost_ = !s.server->inTransaction();
        s.server->beginGuard(depth_, outermost_);
        ++s.transactionDepth;
        return;
    }
    outermost_ = sqlite3_get_autocommit(s.db) != 0;
    if (outermost_)
        s.beginWrite();
    else
        s.exec(("SAVEPOINT " + savepointName(depth_)).c_str());
    ++s.transactionDepth;
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        end(false);
    } catch (const DatabaseError&) {
        // Unwinding: the rollback's own failure cannot be reported.
    }
}

void Transaction::commit() {
    end(true);
}

void Transaction::rollback() {
    end(false);
}

void Transaction::end(bool keep) {
    if (done_) throw DatabaseError(0, QStringLiteral("the transaction has already ended"));
    detail::SessionAccess::Impl& s = detail::SessionAccess::impl(session_);
    if (s.transactionDepth != depth_ + 1)
        throw DatabaseError(0, QStringLiteral("a transaction inside this one is still open"));
    done_ = true;
    --s.transactionDepth;
    if (s.server) return s.server->endGuard(depth_, outermost_, keep);
    // SQLite may already have rolled back the whole transaction (a disk full,
    // an interrupt): then there is nothing left to end.
    if (sqlite3_get_autocommit(s.db)) {
        s.schemaChanged();
        if (keep) throw DatabaseError(2091, QStringLiteral("transaction rolled back"));
        return;
    }
    const std::string name = savepointName(depth_);
    if (outermost_ && keep) {
        try {
            s.commit();
        } catch (const DatabaseError&) {
            // A commit that fails undoes the transaction, as Oracle's does.
            if (!sqlite3_get_autocommit(s.db)) s.exec("ROLLBACK");
            s.schemaChanged();
            throw;
        }
        return;
    }
    if (outermost_) {
        s.exec("ROLLBACK");
    } else {
        if (!keep) s.exec(("ROLLBACK TO " + name).c_str());
        s.exec(("RELEASE " + name).c_str());
    }
    if (!keep) s.schemaChanged(); // DDL of the undone work is gone too
}

} // namespace db
