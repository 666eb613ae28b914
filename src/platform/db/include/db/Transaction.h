// A unit of work on a session that ends as a whole: what it wrote is kept
// by commit() and undone when the guard goes away without it (an exception,
// an early return). Outside any transaction the guard begins one and its
// commit() commits it; inside one (the session's pending work or another
// guard) it is a savepoint, and commit() keeps its work in the enclosing
// transaction. While a guard is open the session's own commit and rollback
// are refused: the guard decides how the transaction ends.
#pragma once

namespace db {

class Session;

class Transaction {
public:
    explicit Transaction(Session& session); // throws DatabaseError
    ~Transaction();                         // rolls back unless committed
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();   // once; throws DatabaseError
    void rollback(); // undoes the work now; the guard is done

private:
    void end(bool keep);
    Session& session_;
    int depth_ = 0;          // this guard's place among the session's open guards
    bool outermost_ = false; // began the transaction
    bool done_ = false;
};

} // namespace db
