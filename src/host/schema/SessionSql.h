// Statements that host routines run on the session that called them: a
// private database object adopts the session, so the routine sees the
// caller's uncommitted work, as a package does in the server.
#pragma once

#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"

#include <QDate>
#include <QString>
#include <initializer_list>
#include <utility>

namespace hostdb {

class SessionQuery {
public:
    SessionQuery(db::Session& session, const QString& sql);
    SessionQuery& bind(const QString& name, const db::Value& value);
    SessionQuery& open();
    int exec();
    db::Query& query() { return query_; }
    db::Query* operator->() { return &query_; }

private:
    db::Database database_;
    db::Query query_;
};

// Day count of the first day of a calendar date (30 December 1899 is day 0).
double daysOf(const QDate& date);
QDate dateOf(double days);
// "dd/mm/yyyy".
QString brazilianDate(double days);

} // namespace hostdb
