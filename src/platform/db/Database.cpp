// The database object: adopts a session through its handle, or opens one of
// its own from its parameters; keeps the queries (datasets) that run on it.
#include "db/Database.h"

#include "db/DatabaseError.h"
#include "db/Query.h"
#include "sqlite/SessionImpl.h"

#include <algorithm>

namespace db {

namespace {
// Holds pointers only and owns no database: each constructor appends itself and each destructor
// takes itself out again. A function-local static exists from its first use on, so even a database
// built during static initialisation finds the list ready.
std::vector<Database*>& liveDatabases() {
    static std::vector<Database*> databases;
    return databases;
}
} // namespace

struct Database::Impl {
    QString name;
    QString driver = QStringLiteral("ORACLE");
    QStringList params;
    // Not owned. The session behind it can close elsewhere, so each use looks it up again through
    // Session::fromHandle instead of keeping a Session pointer.
    void* adoptedHandle = nullptr;
    std::unique_ptr<Session> own;
    std::vector<Query*> datasets;
};

Database::Database(const QString& databaseName)
    : impl_(std::make_unique<Impl>()) {
    impl_->name = databaseName;
    liveDatabases().push_back(this);
}

// Datasets close while the session still exists; an own session goes only afterwards, with impl_.
Database::~Database() {
    closeDatasets();
    // Queries that outlive their database fall back to finding one by name.
    for (Query* q : std::vector<Query*>(impl_->datasets))
        q->databaseDestroyed(this);
    auto& all = liveDatabases();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

QString Database::databaseName() const {
    return impl_->name;
}

QString Database::driverName() const {
    return impl_->driver;
}

void Database::setDriverName(const QString& name) {
    impl_->driver = name;
}

QStringList Database::params() const {
    return impl_->params;
}

// Refused while connected, because session() reads the parameters only when it opens a session.
void Database::setParams(const QStringList& lines) {
    if (connected())
        throw DatabaseError(0, QStringLiteral("Cannot perform this operation on an open database"));
    impl_->params.clear();
    for (const QString& line : lines)
        if (!line.isEmpty()) impl_->params << line;
}

// The first matching line wins. Names are trimmed and compared without case, the value is
// everything after the first '=' untouched: "Path = a=b" gives " a=b" for "PATH". A missing name
// and an empty value both satisfy isEmpty().
QString Database::param(const QString& name) const {
    for (const QString& line : impl_->params) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

// The handle is checked before close(), so a bad one leaves the present connection as it was.
void Database::attach(void* handle) {
    if (!Session::fromHandle(handle))
        throw DatabaseError(0, QStringLiteral("Database %1: the handle does not belong to a session of the "
                                              "session manager \"Default\"")
                                   .arg(impl_->name));
    close();
    impl_->adoptedHandle = handle;
}

void Database::close() {
    // Datasets first, as their cursors run on the session released below. Name and parameters
    // stay, so session() can connect again.
    closeDatasets();
    impl_->adoptedHandle = nullptr;
    impl_->own.reset();
}

bool Database::connected() const {
    return impl_->own || (impl_->adoptedHandle && Session::fromHandle(impl_->adoptedHandle));
}

bool Database::adopted() const {
    return impl_->adoptedHandle && Session::fromHandle(impl_->adoptedHandle);
}

Session& Database::session() {
    if (impl_->adoptedHandle) {
        if (Session* s = Session::fromHandle(impl_->adoptedHandle)) return *s;
        // A handle whose session is gone is forgotten, and the database goes on with a session of
        // its own.
        impl_->adoptedHandle = nullptr;
    }
    if (impl_->own) return *impl_->own;

    QString folder = param(QStringLiteral("DATABASE PATH"));
    if (folder.isEmpty()) folder = param(QStringLiteral("SERVER NAME"));
    if (folder.isEmpty())
        throw DatabaseError(12154, QStringLiteral("TNS:could not resolve the connect identifier specified "
                                                  "(database %1 has neither DATABASE PATH nor SERVER NAME)")
                                       .arg(impl_->name));
    // Stored before afterConnect runs, so a callback that asks for session() gets this one instead
    // of opening another. If it throws, the session is dropped and the next call starts afresh.
    impl_->own = Session::open(folder, false, param(QStringLiteral("USER NAME")));
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            closeDatasets();
            impl_->own.reset();
            throw;
        }
    }
    return *impl_->own;
}

void Database::closeDatasets() {
    // Iterates over a copy, since closing a query calls its observers, and these may change the
    // dataset list.
    for (Query* q : std::vector<Query*>(impl_->datasets))
        q->close();
}

const std::vector<Query*>& Database::datasets() const {
    return impl_->datasets;
}

// With equal names the database created first is found.
Database* Database::find(const QString& databaseName) {
    for (Database* d : liveDatabases())
        if (d->impl_->name.compare(databaseName, Qt::CaseInsensitive) == 0) return d;
    return nullptr;
}

void Database::addDataset(Query* q) {
    if (std::find(impl_->datasets.begin(), impl_->datasets.end(), q) == impl_->datasets.end())
        impl_->datasets.push_back(q);
}

void Database::removeDataset(Query* q) {
    auto& ds = impl_->datasets;
    ds.erase(std::remove(ds.begin(), ds.end(), q), ds.end());
}

namespace detail {
void sessionClosing(Session* session) {
    for (Database* d : liveDatabases()) {
        // adopted() must be tested first: it makes session() return the adopted session, where
        // otherwise the call could open a new one.
        if (d->adopted() && &d->session() == session) {
            d->closeDatasets();
            d->close();
        }
    }
}
} // namespace detail

} // namespace db
