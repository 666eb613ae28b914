// Server cursors: DECLARE ... WITH HOLD (it outlives a commit, as an Oracle
// cursor does), FETCH in growing batches, CLOSE as soon as the rows end.
#include "postgres/Cursor.h"

#include "oracle/Lexer.h"

#include <charconv>
#include <cmath>
#include <libpq-fe.h>

namespace db::postgres {

namespace {

// Built-in type OIDs (pg_type.h).
enum Oid : unsigned {
    boolOid = 16,
    byteaOid = 17,
    int8Oid = 20,
    int2Oid = 21,
    int4Oid = 23,
    oidOid = 26,
    float4Oid = 700,
    float8Oid = 701,
    dateOid = 1082,
    timestampOid = 1114,
    timestamptzOid = 1184,
    numericOid = 1700,
};

// The first screen comes after a small batch; a long read then goes in
// larger ones.
constexpr int firstBatch = 100;
// A batch shorter than the size asked for is taken as the end of the rows, so batchSize_ must
// match the number in the FETCH.
constexpr int laterBatch = 2000;

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the last months of the year before, which puts the leap day at
    // the end of the year. For 1899-12-30 the year stays 1899: era 4, year of era 299, day of year
    // 304, day of era 109511, and the result is -25569.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

// "YYYY-MM-DD[ HH:MM:SS[.ffffff]]" as the system's day count.
double dayCount(const char* s, std::size_t n) {
    // Reads digits at a fixed position and stops at the end of the text; it does not check that
    // they are digits.
    auto number = [&](std::size_t from, std::size_t len) {
        int v = 0;
        for (std::size_t i = from; i < from + len && i < n; ++i)
            v = v * 10 + (s[i] - '0');
        return v;
    };
    // Day 0 is 1899-12-30, so 1970-01-01 gives 25569 and 1970-01-01 12:00:00 gives 25569.5.
    static const std::int64_t epoch = daysFromCivil(1899, 12, 30);
    double days = double(daysFromCivil(number(0, 4), unsigned(number(5, 2)), unsigned(number(8, 2))) - epoch);
    if (n >= 19) {
        double seconds = number(11, 2) * 3600.0 + number(14, 2) * 60.0 + number(17, 2);
        // strtod stops at the first character that is not part of the number, so the zone offset
        // after a timestamptz's fraction is left unread.
        if (n > 20 && s[19] == '.') seconds += std::strtod(std::string(s + 19, n - 19).c_str(), nullptr);
        days += seconds / 86400.0;
    }
    return days;
}

// A statement that locks the rows it reads (FOR UPDATE): its cursor cannot
// outlive the transaction, as the locks cannot.
bool locksRows(const std::string& sql) {
    // Looks for the two words side by side anywhere in the statement. One the lexer cannot split
    // counts as not locking and gets a WITH HOLD cursor.
    try {
        const auto tokens = oracle::tokenize(sql);
        for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
            if (tokens[i].isWord("FOR") && tokens[i + 1].isWord("UPDATE")) return true;
    } catch (const oracle::TranslateError&) {
    }
    return false;
}

} // namespace

bool Cursor::open(Server& server, const oracle::Translation& t, const ParamSource& params) {
    // Must come before server_ is replaced, because the previous cursor is closed through the old
    // one. t needs at least one statement, as the last is the query itself.
    close();
    server_ = &server;
    Connection& c = server.connection();
    const std::string& last = t.statements.back();
    const bool locks = locksRows(last);
    server.beginStatement();
    try {
        for (std::size_t i = 0; i + 1 < t.statements.size(); ++i)
            c.query(t.statements[i], Server::bind(t.statements[i], t, params));
        name_ = server.cursorOpened(locks);
        // Set before the DECLARE is sent, so that a failure there also reaches cursorClosed in the
        // handler and the server object's record of open cursors stays balanced.
        declared_ = true;
        c.query("DECLARE " + name_ + (locks ? " NO SCROLL CURSOR FOR " : " NO SCROLL CURSOR WITH HOLD FOR ") +
                    last,
                Server::bind(last, t, params));
        batchSize_ = firstBatch;
        batch_ = c.query("FETCH " + std::to_string(batchSize_) + " FROM " + name_);
    } catch (...) {
        // The failed statement is ended first. Clearing declared_ then keeps a later close() from
        // sending a CLOSE; batchRow_ is still -1 from the close() above, so fetch returns false.
        server.endStatement(false);
        if (declared_) {
            declared_ = false;
            server.cursorClosed();
        }
        throw;
    }
    server.endStatement(true);
    columns_ = batch_.columns();
    // The decoders are chosen once from the column types of the first batch and serve the later
    // ones too. A result without rows still carries its column types.
    readers_.assign(std::size_t(columns_), Reader::Text);
    for (int col = 0; col < columns_; ++col) {
        Reader& r = readers_[std::size_t(col)];
        switch (PQftype(batch_.get(), col)) {
        case int2Oid:
        case int4Oid:
        case int8Oid:
        case oidOid:
            r = Reader::Integer;
            break;
        case float4Oid:
        case float8Oid:
            r = Reader::Float;
            break;
        case numericOid:
            r = Reader::Numeric;
            break;
        case boolOid:
            r = Reader::Boolean;
            break;
        case dateOid:
        case timestampOid:
        case timestamptzOid:
            r = Reader::DateTime;
            break;
        case byteaOid:
            r = Reader::Bytes;
            break;
        default:
            r = Reader::Text;
        }
    }
    // Row 0 is now the current row. The caller takes it with appendRow; fetch moves on before it
    // appends, so calling fetch first would skip it.
    batchRow_ = 0;
    // With 37 rows of 100 the cursor is closed at once and the rows are read from batch_. With
    // exactly 100 it stays open, and the next FETCH finds the end.
    if (batch_.rows() < batchSize_) closeOnServer();
    return batch_.rows() > 0;
}

void Cursor::closeOnServer() {
    // The flag is cleared before anything is sent, so a second call does nothing. DatabaseErrors
    // are swallowed here because the destructor comes this way too.
    if (!declared_) return;
    declared_ = false;
    // A rollback may have dropped the cursor already: closing it then fails
    // inside its own savepoint and changes nothing.
    try {
        server_->beginStatement();
        try {
            server_->connection().exec("CLOSE " + name_);
            server_->endStatement(true);
        } catch (const DatabaseError&) {
            server_->endStatement(false);
        }
    } catch (const DatabaseError&) {
        // the connection is gone; the next statement reports it
    }
    server_->cursorClosed();
}

void Cursor::close() {
    closeOnServer();
    batch_ = Result();
    // -1 marks the cursor as closed, and fetch tests for it.
    batchRow_ = -1;
}

QString Cursor::columnName(int column) const {
    const QString name = QString::fromUtf8(PQfname(batch_.get(), column));
    // The server folds unquoted names to lower case where Oracle uses capitals.
    return name == name.toLower() ? name.toUpper() : name;
}

FieldType Cursor::fieldType(int column, oracle::ColumnKind kind, bool hasRow) const {
    switch (readers_[std::size_t(column)]) {
    case Reader::Integer:
    case Reader::Boolean:
        return FieldType::Integer;
    case Reader::Float:
        return FieldType::Float;
    case Reader::DateTime:
        return FieldType::DateTime;
    case Reader::Bytes:
        return FieldType::Blob;
    case Reader::Text:
        return kind == oracle::ColumnKind::Date ? FieldType::DateTime : FieldType::Text;
    case Reader::Numeric:
        break;
    }
    // NUMBER(p) and NUMBER(p, 0) hold whole numbers; an unconstrained one
    // (an expression) is typed by its first value, as the embedded engine does.
    const int mod = PQfmod(batch_.get(), column);
    // The modifier holds precision * 65536 + scale + 4, or -1 when there is none. NUMBER(10,2)
    // gives 655366, whose low 16 bits after subtracting 4 are 2, so Float; NUMBER(10,0) gives
    // 655364 and 0, so Integer.
    if (mod >= 4) return ((mod - 4) & 0xffff) == 0 ? FieldType::Integer : FieldType::Float;
    // Looks at row 0 of the batch now held, which is the query's first row only until nextBatch
    // replaces it. 12 gives Integer, 12.5 gives Float.
    if (hasRow && !PQgetisnull(batch_.get(), 0, column)) {
        const std::string_view text(PQgetvalue(batch_.get(), 0, column));
        if (text.find_first_of(".eEN") == std::string_view::npos) return FieldType::Integer;
    }
    return FieldType::Float;
}

void Cursor::appendRow(sqlite::RowStore& rows) {
    pg_result* r = batch_.get();
    cells_.resize(std::size_t(columns_));
    // Cells point into batch_ and decoded_ rather than holding copies, so their pointers last only
    // until the next row clears decoded_ or a new batch arrives.
    decoded_.clear();
    for (int col = 0; col < columns_; ++col) {
        sqlite::RowStore::Cell& cell = cells_[std::size_t(col)];
        // cells_ is reused from row to row; without the reset a NULL would show the previous row's
        // value.
        cell = {};
        if (PQgetisnull(r, batchRow_, col)) continue;
        const char* v = PQgetvalue(r, batchRow_, col);
        const std::size_t n = std::size_t(PQgetlength(r, batchRow_, col));
        switch (readers_[std::size_t(col)]) {
        case Reader::Integer:
        case Reader::Numeric: {
            std::int64_t i = 0;
            const auto [end, ec] = std::from_chars(v, v + n, i);
            // The whole text has to be consumed: 42 is stored as Int, while 42.5 stops at the
            // point and a 20-digit number is out of range, so both become Real. This goes by the
            // value, whatever fieldType said of the column.
            if (ec == std::errc() && end == v + n) {
                cell.kind = sqlite::RowStore::Cell::Int;
                cell.integer = i;
            } else {
                cell.kind = sqlite::RowStore::Cell::Real;
                cell.real = std::strtod(v, nullptr);
            }
            break;
        }
        case Reader::Float:
            cell.kind = sqlite::RowStore::Cell::Real;
            cell.real = std::strtod(v, nullptr);
            break;
        case Reader::Boolean:
            cell.kind = sqlite::RowStore::Cell::Int;
            cell.integer = v[0] == 't' ? 1 : 0;
            break;
        case Reader::DateTime:
            cell.kind = sqlite::RowStore::Cell::Real;
            cell.real = dayCount(v, n);
            break;
        case Reader::Bytes: {
            std::size_t length = 0;
            // Turns the text form back into bytes (\x4142 becomes the two bytes AB) in a buffer
            // libpq allocates, which is freed once copied. The cell points at the QByteArray's
            // heap data, which stays put when decoded_ grows.
            unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &length);
            decoded_.emplace_back(reinterpret_cast<const char*>(bytes), qsizetype(length));
            PQfreemem(bytes);
            cell.kind = sqlite::RowStore::Cell::Blob;
            cell.bytes = decoded_.back().constData();
            cell.size = std::uint32_t(length);
            break;
        }
        case Reader::Text:
            // Oracle has no empty text.
            if (n == 0) break;
            cell.kind = sqlite::RowStore::Cell::Text;
            cell.bytes = v;
            cell.size = std::uint32_t(n);
            break;
        }
    }
    rows.append(cells_.data(), columns_);
}

bool Cursor::nextBatch() {
    // False here means the server has nothing more: the last batch came up short or the cursor was
    // closed.
    if (!declared_) return false;
    Connection& c = server_->connection();
    server_->beginStatement();
    try {
        batchSize_ = laterBatch;
        batch_ = c.query("FETCH " + std::to_string(batchSize_) + " FROM " + name_);
    } catch (...) {
        // The failed FETCH is ended before closeOnServer, which begins a statement of its own.
        // batch_ still holds the old rows, so another fetch finds declared_ false and returns
        // false.
        server_->endStatement(false);
        closeOnServer();
        throw;
    }
    server_->endStatement(true);
    batchRow_ = 0;
    if (batch_.rows() < batchSize_) closeOnServer();
    return batch_.rows() > 0;
}

bool Cursor::fetch(sqlite::RowStore& rows) {
    if (!server_ || batchRow_ < 0) return false;
    // nextBatch sets batchRow_ back to 0, so appendRow below reads the right row in either case.
    // With 250 rows, the step past row 99 fetches the other 150.
    if (++batchRow_ >= batch_.rows() && !nextBatch()) {
        close();
        return false;
    }
    appendRow(rows);
    return true;
}

} // namespace db::postgres
