// A query read through a server-side cursor: declared on open, then read in
// batches as the query fetches, so a long result is never held whole (on
// either side: the server streams it, the query keeps what it asked for).
// Each batch is a FETCH inside a savepoint, so a row that fails (a division
// by zero on row 5000) fails the query alone.
#pragma once

#include "db/Value.h"
#include "oracle/Translator.h"
#include "postgres/Connection.h"
#include "postgres/Server.h"
#include "sqlite/RowStore.h"

#include <QString>
#include <string>
#include <vector>

namespace db::postgres {

// Hidden, as everything a query calls per row.
class [[gnu::visibility("hidden")]] Cursor {
public:
    Cursor() = default;
    ~Cursor() {
        close();
    }
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Runs the steps before the last statement of t, declares the cursor
    // over the last one and reads its first batch. Returns whether there is
    // a first row.
    bool open(Server & server, const oracle::Translation& t, const ParamSource& params);
    void close();
    bool active() const {
        return batchRow_ + 1 < batch_.rows() || declared_;
    }

    int columns() const {
        return columns_;
    }
    QString columnName(int column) const;
    FieldType fieldType(int column, oracle::ColumnKind kind, bool hasRow) const;

    void appendRow(sqlite::RowStore & rows);
    bool fetch(sqlite::RowStore & rows);

private:
    enum class Reader : unsigned char { Integer, Float, Numeric, Boolean, DateTime, Bytes, Text };
    bool nextBatch();
    void closeOnServer();
    Server* server_ = nullptr;
    std::string name_;
    bool declared_ = false; // the server still holds the cursor
    Result batch_;
    int batchRow_ = -1;
    int batchSize_ = 0;
    int columns_ = 0;
    std::vector<Reader> readers_;
    std::vector<sqlite::RowStore::Cell> cells_;
    std::vector<QByteArray> decoded_; // blobs of the row being appended
};

} // namespace db::postgres
