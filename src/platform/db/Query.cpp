// Queries: statement lines, named parameters and a lazily fetched cursor.
#include "db/Query.h"

#include "db/DatabaseError.h"
#include "oracle/StoredNames.h"
#include "postgres/Cursor.h"
#include "sqlite/Cursor.h"
#include "sqlite/RowStore.h"
#include "sqlite/SessionImpl.h"

#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <exception>
#include <unordered_map>

namespace db {

// ---- SqlLines ----------------------------------------------------------------

QString SqlLines::text() const {
    // Each line ends with a break, the last one too; setText() drops the one empty piece this
    // leaves, so text() and setText() round-trip.
    QString t;
    for (const QString& line : lines_) {
        t += line;
        t += QLatin1Char('\n');
    }
    return t;
}

// Runs once per edit, and the query's handler then closes it and reads the parameters anew. A long
// statement is therefore cheaper to set through setLines() or setText() than line by line with
// add().
void SqlLines::changed() {
    if (onChange_) onChange_();
}

void SqlLines::clear() {
    lines_.clear();
    changed();
}

void SqlLines::add(const QString& line) {
    lines_.append(line);
    changed();
}

void SqlLines::insert(int index, const QString& line) {
    lines_.insert(index, line);
    changed();
}

void SqlLines::set(int index, const QString& line) {
    lines_[index] = line;
    changed();
}

void SqlLines::removeAt(int index) {
    lines_.removeAt(index);
    changed();
}

void SqlLines::setText(const QString& text) {
    // "\r\n" stands first in the pattern so that a Windows line end counts as one break, not two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    // Only one empty piece goes: "a\n" becomes one line, "a\n\n" becomes "a" and an empty line,
    // and an empty text becomes no lines at all.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    lines_ = lines;
    changed();
}

void SqlLines::setLines(const QStringList& lines) {
    lines_ = lines;
    changed();
}

// ---- Query -------------------------------------------------------------------

namespace {

DatabaseError closedDataset() {
    return DatabaseError(0, QStringLiteral("Cannot perform this operation on a closed dataset"));
}

} // namespace

// The cursor of the session's engine: SQLite's statement, or the server's.
class [[gnu::visibility("hidden")]] EngineCursor {
public:
    // Returns whether the result has a first row. The presence of server_ decides where all the
    // other calls go, so it is reset when the query runs on a local session; otherwise they would
    // ask the cursor of the earlier server session. On a server session the existing cursor object
    // is used again.
    bool open(detail::SessionAccess::Impl & session, const oracle::Translation& t,
              const ParamSource& params) {
        if (!session.server) {
            server_.reset();
            return local_.open(session, t, params);
        }
        if (!server_) server_ = std::make_unique<postgres::Cursor>();
        return server_->open(*session.server, t, params);
    }
    void close() {
        local_.close();
        if (server_) server_->close();
    }
    bool active() const {
        return server_ ? server_->active() : local_.active();
    }
    int columns() const {
        return server_ ? server_->columns() : local_.columns();
    }
    QString columnName(int column) const {
        return server_ ? server_->columnName(column) : local_.columnName(column);
    }
    FieldType fieldType(int column, oracle::ColumnKind kind, bool hasRow) const {
        return server_ ? server_->fieldType(column, kind, hasRow) : local_.fieldType(column, kind, hasRow);
    }
    void appendRow(sqlite::RowStore & rows) {
        if (server_)
            server_->appendRow(rows);
        else
            local_.appendRow(rows);
    }
    bool fetch(sqlite::RowStore & rows) {
        return server_ ? server_->fetch(rows) : local_.fetch(rows);
    }

private:
    sqlite::Cursor local_;
    std::unique_ptr<postgres::Cursor> server_;
};

struct [[gnu::visibility("hidden")]] Query::Impl {
    QString databaseName;
    Database* direct = nullptr;     // given at construction
    // Kept apart from direct because a query that finds its database by name is also a dataset of
    // it, from its first run on.
    Database* registered = nullptr; // the database this query is a dataset of
    std::vector<Param> params;

    bool open = false;
    EngineCursor cursor;
    int columns = 0;
    std::vector<std::unique_ptr<Field>> fields;
    // Row numbers count from the start of the result even after a forward-only query has dropped
    // rows; base() is the first row still held.
    sqlite::RowStore rows;
    // Zero-based, -1 when there is no current row; recNo() adds one for callers.
    int current = -1;
    bool eof = true;
    bool bof = true;
    // The key is row * columns + column: with 5 columns, row 2 and column 3 give 13. Column is
    // always below columns, so no two cells share a key. close() empties the map.
    std::unordered_map<std::uint64_t, Value> local; // (row, column) -> edit
    int rowsAffected = 0;
    std::vector<std::pair<int, Query::Observer>> observers;
    int nextObserver = 1;
    bool uniDirectional = false;
};

namespace {
// The parameter names of a statement text. Host routines build the same
// query once per row of the statement that calls them; the texts seen last
// are kept so that only a new text is tokenised.
std::vector<std::string> parameterNamesOf(const std::string& text) {
    // One cache per thread, so no lock is needed.
    thread_local std::unordered_map<std::string, std::vector<std::string>> seen;
    if (const auto it = seen.find(text); it != seen.end()) return it->second;
    std::vector<std::string> names = oracle::parameterNames(text);
    // The cache is emptied whole once it holds 64 texts, which bounds its size without tracking
    // age. A text that fails to tokenise throws above and is not stored.
    if (seen.size() >= 64) seen.clear();
    seen.emplace(text, names);
    return names;
}
} // namespace

Query::Query(const QString& databaseName)
    : impl_(std::make_unique<Impl>()) {
    impl_->databaseName = databaseName;
    // Any change of the text closes the query and rebuilds the parameter list, carrying values
    // over by name. A name that is absent from the text at one of these changes loses its value,
    // so values should be bound once the statement is complete.
    sql_.onChange_ = [this] {
        close();
        std::vector<Param> fresh;
        std::vector<std::string> names;
        try {
            names = parameterNamesOf(sql_.text().toStdString());
        } catch (const std::exception&) {
            // An unfinished statement lists no parameters; running it reports the error.
        }
        for (const std::string& n : names) {
            Param p;
            p.name_ = QString::fromStdString(n);
            // The search still runs over the old list, as the new one is built aside. Copying
            // brings the old spelling along, so the name is set again after it: a value bound to
            // ID is kept when the text now says :id, under the name id.
            if (const Param* old = findParam(p.name_)) p = *old;
            p.name_ = QString::fromStdString(n);
            fresh.push_back(std::move(p));
        }
        impl_->params = std::move(fresh);
    };
}

Query::Query(Database& database)
    : Query(database.databaseName()) {
    // Registered at once, unlike a query made from a name, which becomes a dataset only when it
    // first runs.
    impl_->direct = &database;
    impl_->registered = &database;
    database.addDataset(this);
}

// Observers of an open query hear Closed first and then Destroyed. Leaving the dataset list last
// keeps the database from calling a query that no longer exists.
Query::~Query() {
    close();
    notify(Event::Destroyed);
    if (impl_->registered) impl_->registered->removeDataset(this);
}

QString Query::databaseName() const {
    return impl_->databaseName;
}

// Clears direct as well, so a query built on a given database looks up the new name at its next
// run.
void Query::setDatabaseName(const QString& name) {
    close();
    if (impl_->registered) impl_->registered->removeDataset(this);
    impl_->registered = nullptr;
    impl_->direct = nullptr;
    impl_->databaseName = name;
}

// Called from the database's destructor. Only pointers to that database are cleared; databaseName
// stays, and the next run searches for it among the databases still alive.
void Query::databaseDestroyed(Database* database) {
    close();
    if (impl_->direct == database) impl_->direct = nullptr;
    if (impl_->registered == database) impl_->registered = nullptr;
}

// The references and pointers into this list, also those from findParam() and paramByName(), end
// with the next change of the statement text, which replaces the list.
std::vector<Param>& Query::params() {
    return impl_->params;
}

Param* Query::findParam(const QString& name) {
    // Called per parameter per run: no copy of the name, and the full
    // comparison only for a name of the same length (folding keeps lengths).
    QStringView n(name);
    // A leading colon is ignored, so ":id" and "id" find the same parameter.
    if (n.startsWith(QLatin1Char(':'))) n = n.mid(1);
    for (Param& p : impl_->params)
        if (p.name_.size() == n.size() && (p.name_ == n || p.name_.compare(n, Qt::CaseInsensitive) == 0))
            return &p;
    return nullptr;
}

Param& Query::paramByName(const QString& name) {
    if (Param* p = findParam(name)) return *p;
    // DatabaseError pads the code to five digits, so callers read "ORA-01006: bind variable does
    // not exist: ...".
    throw DatabaseError(1006, QStringLiteral("bind variable does not exist: %1").arg(name));
}

namespace {

// The database a query runs on, registering the query as its dataset.
Database& resolve(Query& q, Database*& direct, Database*& registered, const QString& name,
                  void (Database::*add)(Query*), void (Database::*remove)(Query*)) {
    // The database given at construction wins over the search by name.
    Database* d = direct ? direct : Database::find(name);
    if (!d)
        throw DatabaseError(12154, QStringLiteral("TNS:could not resolve the connect identifier specified "
                                                  "(no database named %1)")
                                       .arg(name));
    // Moves the query from its former database to this one, so that it is in one dataset list at a
    // time. This happens before the session is asked for, so the query stays registered even when
    // connecting fails.
    if (registered != d) {
        if (registered) (registered->*remove)(&q);
        (d->*add)(&q);
        registered = d;
    }
    return *d;
}

} // namespace

// Does nothing on an open query. Otherwise it gets the session, translates the text, runs it,
// builds the fields and stores the first row. Connecting lies outside the try block; a failure
// after it goes through close(), which releases the cursor and any stored row.
void Query::open() {
    if (impl_->open) return;
    Impl& m = *impl_;
    Database& database = resolve(*this, m.direct, m.registered, m.databaseName, &Database::addDataset,
                                 &Database::removeDataset);
    Session& session = database.session();
    detail::SessionAccess::Impl& s = detail::SessionAccess::impl(session);
    // Passed to the cursor, which asks for values by name. A parameter that was never bound is an
    // error here, not a null.
    auto source = [this](const QString& name) -> Value {
        const Param* p = findParam(name);
        if (!p || !p->isBound()) throw DatabaseError(1008, QStringLiteral("not all variables bound"));
        return p->value();
    };
    try {
        const auto t = s.translate(sql_.text());
        // Statements that return no rows are refused before anything runs; they belong to
        // execSQL().
        if (t->kind != oracle::StatementKind::Query || t->statements.empty())
            throw DatabaseError(24374,
                                QStringLiteral("define not done before fetch or execute and fetch: the "
                                               "statement returns no rows; run it with execSQL"));
        const bool hasRow = m.cursor.open(s, *t, source);
        m.columns = m.cursor.columns();

        std::vector<std::unique_ptr<Field>> fields;
        // The translated column list is trusted only when it has as many entries as the cursor has
        // columns. If not, names are decoded from the cursor and the column kind is Unknown.
        const bool named = t->columns.size() == size_t(m.columns);
        for (int c = 0; c < m.columns; ++c) {
            auto f = std::make_unique<Field>();
            f->query_ = this;
            f->index_ = c;
            f->name_ =
                named ? QString::fromStdString(t->columns[size_t(c)].name)
                      : QString::fromStdString(oracle::decodedName(m.cursor.columnName(c).toStdString()));
            // A repeated name gets a suffix (X, X_1, X_2), so every field can be reached by name.
            const QString base = f->name_;
            // Tested against all earlier fields, without case as in findField(). For columns X,
            // X_1, X the third tries X_1, finds it taken and becomes X_2.
            for (int n = 1; std::any_of(
                     fields.begin(), fields.end(),
                     [&](const auto& g) { return g->name_.compare(f->name_, Qt::CaseInsensitive) == 0; });
                 ++n)
                f->name_ = base + QLatin1Char('_') + QString::number(n);
            const oracle::ColumnKind kind = named ? t->columns[size_t(c)].kind : oracle::ColumnKind::Unknown;
            f->type_ = m.cursor.fieldType(c, kind, hasRow);
            fields.push_back(std::move(f));
        }
        // Field objects survive a reopen of the same columns.
        bool same = fields.size() == m.fields.size();
        for (size_t i = 0; same && i < fields.size(); ++i)
            same = fields[i]->name_ == m.fields[i]->name_;
        if (same) {
            for (size_t i = 0; i < fields.size(); ++i)
                m.fields[i]->type_ = fields[i]->type_;
        } else {
            m.fields = std::move(fields);
        }

        if (hasRow) {
            // The cursor already stands on the first row, so it is stored without a fetch; first()
            // relies on row 0 being there.
            m.cursor.appendRow(m.rows);
            m.current = 0;
            m.eof = false;
        } else {
            // An empty result needs no cursor any more. The query still counts as open, with eof
            // and bof both true.
            m.cursor.close();
            m.current = -1;
            m.eof = true;
        }
        m.bof = true;
        m.open = true;
        m.rowsAffected = 0;
    } catch (...) {
        // The open flag is not set yet, so this cleans up without sending Closed.
        close();
        throw;
    }
    // Outside the try block, so an observer that throws does not close the query.
    notify(Event::Opened);
}

// May be called at any time, also on a closed query; observers hear Closed only if it was open,
// and only after the state is reset. Stored rows and local edits go, while the fields stay for a
// reopen to compare with.
void Query::close() {
    Impl& m = *impl_;
    const bool wasOpen = m.open;
    m.cursor.close();
    m.rows.clear();
    m.local.clear();
    m.open = false;
    m.current = -1;
    m.eof = m.bof = true;
    if (wasOpen) notify(Event::Closed);
}

// Closes an open result first, then runs the translated statement and keeps the count that the
// session reports for rowsAffected(). Parameters are read as in open(), so an unbound one raises
// ORA-01008.
void Query::execSQL() {
    close();
    Impl& m = *impl_;
    Database& database = resolve(*this, m.direct, m.registered, m.databaseName, &Database::addDataset,
                                 &Database::removeDataset);
    Session& session = database.session();
    detail::SessionAccess::Impl& s = detail::SessionAccess::impl(session);
    const auto t = s.translate(sql_.text());
    m.rowsAffected = s.run(*t, [this](const QString& name) -> Value {
        const Param* p = findParam(name);
        if (!p || !p->isBound()) throw DatabaseError(1008, QStringLiteral("not all variables bound"));
        return p->value();
    });
}

bool Query::isOpen() const {
    return impl_->open;
}

int Query::rowsAffected() const {
    return impl_->rowsAffected;
}

// Fetches until row (0-based) is in the store or the result ends. A failed
// fetch closes the query.
static bool fetchUpTo(Query& q, EngineCursor& cursor, sqlite::RowStore& rows, int row) {
    // Returns false when the result ends before the row. With 4 rows stored, asking for row 9
    // fetches 6 more. Closing on failure means that no caller goes on with a half-read result.
    try {
        while (rows.count() <= row)
            if (!cursor.fetch(rows)) return false;
        return true;
    } catch (...) {
        q.close();
        throw;
    }
}

namespace {
// Tells the observers once the cursor operation has ended normally; costs
// nothing when no one watches.
template <typename F> class NotifyOnExit {
public:
    // Keeps the number of exceptions in flight, or -1 when there are no observers. Comparing
    // counts, instead of asking whether any exception is active, lets a query used during
    // unwinding still notify: 1 before and 1 after is a normal end, 2 after is a failure.
    NotifyOnExit(bool watched, F f)
        : f_(std::move(f))
        , exceptions_(watched ? std::uncaught_exceptions() : -1) {}
    ~NotifyOnExit() {
        // Observers reached from here must not throw: destructors are noexcept by default, so an
        // escaping exception would end the program.
        if (exceptions_ >= 0 && std::uncaught_exceptions() == exceptions_) f_();
    }
    // A copy would tell the observers twice.
    NotifyOnExit(const NotifyOnExit&) = delete;
    NotifyOnExit& operator=(const NotifyOnExit&) = delete;

private:
    F f_;
    int exceptions_;
};
} // namespace

// A row a forward-only cursor no longer holds is read again from the start.
static bool behind(const sqlite::RowStore& rows, int row) {
    return row < rows.base();
}

void Query::first() {
    Impl& m = *impl_;
    if (!m.open) throw closedDataset();
    // If row 0 has been dropped, the statement runs again. Observers then hear Closed and Opened
    // instead of Scrolled, and local edits are lost.
    if (behind(m.rows, 0)) {
        close();
        open();
        return;
    }
    const NotifyOnExit done(!m.observers.empty(), [this] { notify(Event::Scrolled); });
    m.current = m.rows.count() > 0 ? 0 : -1;
    m.bof = true;
    m.eof = m.current < 0;
}

// Past the last row only eof changes and the position stays: with 3 rows, the third call leaves
// current at 2 and sets eof. Further calls do not move, yet still send Scrolled.
void Query::next() {
    Impl& m = *impl_;
    if (!m.open) throw closedDataset();
    const NotifyOnExit done(!m.observers.empty(), [this] { notify(Event::Scrolled); });
    if (m.eof) return;
    if (fetchUpTo(*this, m.cursor, m.rows, m.current + 1)) {
        ++m.current;
        m.bof = false;
        // Rows are dropped only when the current one is the newest stored. If fetchMore() has read
        // ahead, the rows after the current one are still to be visited and must stay.
        if (m.uniDirectional && m.current == m.rows.count() - 1) m.rows.keepLast();
    } else {
        m.eof = true;
    }
}

void Query::prior() {
    Impl& m = *impl_;
    if (!m.open) throw closedDataset();
    if (m.current > 0 && behind(m.rows, m.current - 1)) {
        // moveTo() counts from 1, so passing current asks for the row before it: at index 5 the
        // wanted index is 4, which is record 5. It sends Scrolled itself, hence the return before
        // the notifier below is made.
        moveTo(m.current);
        return;
    }
    const NotifyOnExit done(!m.observers.empty(), [this] { notify(Event::Scrolled); });
    if (m.current > 0) {
        --m.current;
        m.bof = false;
        m.eof = false;
    } else {
        m.bof = true;
    }
}

void Query::last() {
    Impl& m = *impl_;
    if (!m.open) throw closedDataset();
    const NotifyOnExit done(!m.observers.empty(), [this] { notify(Event::Scrolled); });
    // Reads to the end of the result, since no count passes this limit. INT_MAX itself would not
    // do: the loop's test "count() <= row" could then never turn false.
    fetchUpTo(*this, m.cursor, m.rows, INT_MAX - 1);
    m.current = m.rows.count() - 1;
    m.eof = true;
    m.bof = m.current < 0;
}

void Query::setUniDirectional(bool on) {
    impl_->uniDirectional = on;
}

bool Query::isUniDirectional() const {
    return impl_->uniDirectional;
}

bool Query::eof() const {
    return impl_->eof;
}

bool Query::bof() const {
    return impl_->bof;
}

// Counts from 1; 0 means closed or without a current row.
int Query::recNo() const {
    return impl_->open ? impl_->current + 1 : 0;
}

// Takes a record number from 1 and clamps it. Below 1 it goes to the first row with bof set;
// beyond the end it stays on the last row with eof set, so record 5 of 3 gives index 2. Unlike
// first(), moveTo(1) leaves bof false.
void Query::moveTo(int recNo) {
    Impl& m = *impl_;
    if (!m.open) throw closedDataset();
    const NotifyOnExit done(!m.observers.empty(), [this] { notify(Event::Scrolled); });
    if (m.rows.count() == 0) return;
    // The wanted row was dropped, so the statement runs again and the rows up to the target are
    // fetched anew. This also discards local edits.
    if (behind(m.rows, std::max(recNo, 1) - 1)) {
        close();
        open();
    }
    if (recNo < 1) {
        m.current = 0;
        m.bof = true;
        m.eof = false;
        return;
    }
    if (fetchUpTo(*this, m.cursor, m.rows, recNo - 1)) {
        m.current = recNo - 1;
        m.bof = m.eof = false;
    } else {
        m.current = m.rows.count() - 1;
        m.eof = true;
        m.bof = false;
    }
}

// Fetches the whole result to count it, which can be slow for a large one. The position does not
// change, so observers hear Fetched and not Scrolled.
int Query::recordCount() {
    Impl& m = *impl_;
    if (!m.open) throw closedDataset();
    const NotifyOnExit done(!m.observers.empty(), [this] { notify(Event::Fetched); });
    fetchUpTo(*this, m.cursor, m.rows, INT_MAX - 1);
    return m.rows.count();
}

// Looks only at stored rows, which is enough because open() stores the first one. A closed query
// is empty too.
bool Query::isEmpty() const {
    return impl_->rows.count() == 0;
}

int Query::fieldCount() const {
    return int(impl_->fields.size());
}

Field& Query::field(int index) {
    if (index < 0 || size_t(index) >= impl_->fields.size())
        throw DatabaseError(0, QStringLiteral("Field index out of range: %1").arg(index));
    return *impl_->fields[size_t(index)];
}

Field* Query::findField(const QString& name) {
    for (auto& f : impl_->fields)
        if (f->name_.compare(name, Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}

Field& Query::fieldByName(const QString& name) {
    if (Field* f = findField(name)) return *f;
    throw DatabaseError(0, QStringLiteral("Field '%1' not found").arg(name));
}

namespace {
// The cell at (row, column) of an open query, local edits included. A
// template so that it compiles inline into the per-value paths.
template <typename Impl> Value cellValue(const Impl& m, int row, int column, FieldType type) {
    // Edits take precedence over the stored cell. Most reads meet an empty map and skip the
    // lookup.
    if (!m.local.empty()) {
        auto it = m.local.find(std::uint64_t(row) * std::uint64_t(m.columns) + std::uint64_t(column));
        if (it != m.local.end()) return it->second;
    }
    return m.rows.cell(row, column, type);
}
} // namespace

void Query::setLocal(int column, const Value& v) {
    Impl& m = *impl_;
    if (!m.open) throw closedDataset();
    if (m.current < 0)
        throw DatabaseError(0, QStringLiteral("Cannot modify a field: the dataset has no current record"));
    // The edit lives in this query's map alone, over the fetched row, and lasts until close(). The
    // key must be formed as in cellValue(), or the edit would not be found.
    m.local[std::uint64_t(m.current) * std::uint64_t(m.columns) + std::uint64_t(column)] = v;
    notify(Event::LocalEdit);
}

Value Field::value() const {
    const Query::Impl& m = *query_->impl_;
    if (!m.open) throw closedDataset();
    // On an open but empty result a field reads as a default Value, while a closed query throws.
    if (m.current < 0) return Value();
    return cellValue(m, m.current, index_, type_);
}

double Field::asFloat() const {
    const Query::Impl& m = *query_->impl_;
    double v;
    // The short way reads the number straight from the store without building a Value. It is taken
    // only while there are no local edits, which the store does not know; every other case, a
    // closed query included, goes through value(), which handles edits and throws when closed.
    if (m.open && m.current >= 0 && m.local.empty() && m.rows.readNumber(m.current, index_, v)) return v;
    return value().asFloat();
}

std::int64_t Field::asInteger() const {
    const Query::Impl& m = *query_->impl_;
    std::int64_t v;
    if (m.open && m.current >= 0 && m.local.empty() && m.rows.readInteger(m.current, index_, type_, v))
        return v;
    return value().asInteger();
}

// A date-time held as a number is its day count, as a float is.
double Field::asDateTime() const {
    const Query::Impl& m = *query_->impl_;
    double v;
    if (m.open && m.current >= 0 && m.local.empty() && m.rows.readNumber(m.current, index_, v)) return v;
    return value().asDateTime();
}

void Field::setLocalValue(const Value& v) {
    query_->setLocal(index_, v);
}

// ---- row access and observers ---------------------------------------------------

int Query::fetchedRowCount() const {
    return impl_->rows.count();
}

bool Query::canFetchMore() const {
    return impl_->open && impl_->cursor.active();
}

// Reads ahead without moving the current row. With 10 rows stored and 5 asked for, the target
// index is 14 and the count becomes 15. Returns how many rows came, fewer at the end of the result
// and 0 when closed; observers are told only if there were some.
int Query::fetchMore(int rows) {
    Impl& m = *impl_;
    if (!m.open) return 0;
    const int before = m.rows.count();
    if (rows > 0) fetchUpTo(*this, m.cursor, m.rows, before + rows - 1);
    const int fetched = m.rows.count() - before;
    if (fetched > 0) notify(Event::Fetched);
    return fetched;
}

static void checkRow(int row, int fetched) {
    if (row < 0 || row >= fetched)
        throw DatabaseError(0, QStringLiteral("Row index out of range: %1").arg(row));
}

// Independent of the current row, and it never fetches: a row not yet read is out of range until
// fetchMore() or a move has brought it in.
Value Query::valueAt(int row, int column) const {
    const Impl& m = *impl_;
    if (!m.open) throw closedDataset();
    checkRow(row, m.rows.count());
    if (column < 0 || column >= m.columns)
        throw DatabaseError(0, QStringLiteral("Field index out of range: %1").arg(column));
    return cellValue(m, row, column, m.fields[size_t(column)]->type_);
}

void Query::setLocalValueAt(int row, int column, const Value& v) {
    Impl& m = *impl_;
    if (!m.open) throw closedDataset();
    checkRow(row, m.rows.count());
    if (column < 0 || column >= m.columns)
        throw DatabaseError(0, QStringLiteral("Field index out of range: %1").arg(column));
    // Same key as in setLocal(), so the edit also shows through Field::value() when that row is
    // current.
    m.local[std::uint64_t(row) * std::uint64_t(m.columns) + std::uint64_t(column)] = v;
    notify(Event::LocalEdit);
}

int Query::addObserver(Observer observer) {
    // Ids only count up, so one that was removed is not given out again and a late
    // removeObserver() cannot hit another observer.
    const int id = impl_->nextObserver++;
    impl_->observers.emplace_back(id, std::move(observer));
    return id;
}

void Query::removeObserver(int id) {
    auto& list = impl_->observers;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& o) { return o.first == id; }),
               list.end());
}

void Query::notify(Event event) {
    if (impl_->observers.empty()) return;
    // A copy: an observer may remove itself.
    const auto observers = impl_->observers;
    for (const auto& o : observers)
        o.second(event);
}

} // namespace db
