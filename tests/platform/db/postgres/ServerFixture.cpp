#include "ServerFixture.h"

#include <QFile>
#include <QUrl>
#include <QUrlQuery>
#include <libpq-fe.h>

namespace pgtest {

QString clusterUri(const QString& database) {
    QFile file(qEnvironmentVariable("ZANTO_TEST_PG_STATE") + QStringLiteral("/uri"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString uri = QString::fromUtf8(file.readAll()).trimmed();
    if (database.isEmpty()) return uri;
    // postgresql:///postgres?host=... : the path names the database
    const int path = uri.indexOf(QLatin1Char('/'), QStringLiteral("postgresql://").size());
    const int query = uri.indexOf(QLatin1Char('?'));
    return uri.left(path + 1) + database + (query < 0 ? QString() : uri.mid(query));
}

void dropDatabase(const QString& database) {
    PGconn* c = PQconnectdb(clusterUri().toUtf8().constData());
    ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
    PQsetNoticeProcessor(
        c, [](void*, const char*) {}, nullptr);
    const QByteArray sql = "DROP DATABASE IF EXISTS \"" + database.toUtf8() + "\" WITH (FORCE)";
    PGresult* r = PQexec(c, sql.constData());
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
}

void ServerFixture::SetUp() {
    ASSERT_FALSE(clusterUri().isEmpty()) << "no test cluster: run through ctest (fixture pg_cluster)";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    database = (QStringLiteral("zt_") + QString::fromLatin1(info->test_suite_name()) + QLatin1Char('_') +
                QString::fromLatin1(info->name()))
                   .toLower()
                   .replace(QLatin1Char('/'), QLatin1Char('_'))
                   .left(60);
    dropDatabase(database);
    uri = clusterUri(database);
    session = db::Session::open(uri, true);
}

std::unique_ptr<db::Session> ServerFixture::connect() const {
    return db::Session::open(uri);
}

QString ServerFixture::scalar(db::Session& s, const QString& sql) const {
    db::Database database(QStringLiteral("pgtest"));
    database.attach(s.handle());
    db::Query q(database);
    q.sql().setText(sql);
    q.open();
    return q.eof() ? QStringLiteral("<no row>") : q.field(0).asString();
}

} // namespace pgtest
