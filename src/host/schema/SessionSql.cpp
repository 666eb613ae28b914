/*
 * Runs a statement on an existing session through a database object private to each query, and
 * converts between calendar dates and day counts.
 */
#include "SessionSql.h"

#include <atomic>
#include <cmath>

namespace hostdb {

namespace {

QString privateDatabaseName() {
    // Atomic, so queries alive together, even on different threads, get different names.
    static std::atomic<int> counter{0};
    return QStringLiteral("HOSTDB$%1").arg(++counter);
}

const QDate& epoch() {
    static const QDate day0(1899, 12, 30);
    return day0;
}

} // namespace

SessionQuery::SessionQuery(db::Session& session, const QString& sql)
    : database_(privateDatabaseName())
    , query_(database_) {
    database_.attach(session.handle());
    query_.sql().setText(sql);
}

SessionQuery& SessionQuery::bind(const QString& name, const db::Value& value) {
    query_.paramByName(name).setValue(value);
    return *this;
}

SessionQuery& SessionQuery::open() {
    query_.open();
    return *this;
}

int SessionQuery::exec() {
    query_.execSQL();
    return query_.rowsAffected();
}

double daysOf(const QDate& date) {
    return double(epoch().daysTo(date));
}

QDate dateOf(double days) {
    // Floor drops the time of day, also before day 0: -0.25 gives 29 December 1899, where a plain
    // cast would give the 30th.
    return epoch().addDays(qint64(std::floor(days)));
}

QString brazilianDate(double days) {
    return dateOf(days).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace hostdb
