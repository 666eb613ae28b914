// Oracle statements run through the real session and catalog, each case
// with the rows Oracle gives or the error it raises.
#pragma once

#include "DbFixture.h"

#include <string>
#include <vector>

namespace oracletest {

// A statement and what Oracle answers: rows as "a|b;c|d" (NULL is empty),
// or the ORA code of the error ("ORA-01722").
struct Case {
    const char* sql;
    const char* expected;
};

class SessionCases : public dbtest::DbFixture {
protected:
    // The rows of a query, or the code of the error it raises.
    std::string answer(const QString& sql) {
        try {
            db::Query q;
            q.sql().setText(sql);
            q.open();
            QStringList rows;
            for (; !q.eof(); q.next()) {
                QStringList fields;
                for (int i = 0; i < q.fieldCount(); ++i)
                    fields << q.field(i).value().asString();
                rows << fields.join(QLatin1Char('|'));
            }
            return rows.join(QLatin1Char(';')).toStdString();
        } catch (const db::DatabaseError& e) {
            return e.message().left(9).toStdString();
        }
    }
    // What a statement raises, or "" when it runs.
    std::string errorCode(const QString& sql) {
        return dbtest::errorOf([&] { exec(sql); }).left(9).toStdString();
    }
    void expectAnswers(const std::vector<Case>& cases) {
        for (const Case& c : cases)
            EXPECT_EQ(answer(QString::fromUtf8(c.sql)), c.expected) << c.sql;
    }
    // ZANTO.T (ID, A, G), empty.
    void createSampleTable(bool idIsPrimaryKey) {
        exec(QStringLiteral("CREATE TABLE ZANTO.T (ID NUMBER(4)%1, A NUMBER, G VARCHAR2(4))")
                 .arg(idIsPrimaryKey ? QStringLiteral(" PRIMARY KEY") : QString()));
    }
    // The first `count` of six sample rows, written in this order (the order
    // a full scan reads them): A is not in ID order, G alternates x and y.
    void fillSampleTable(int count = 6) {
        static const char* const rows[] = {"1, 30, 'x'", "2, 10, 'y'", "3, 60, 'x'",
                                           "4, 20, 'y'", "5, 50, 'x'", "6, 40, 'y'"};
        exec(QStringLiteral("DELETE FROM ZANTO.T"));
        for (int i = 0; i < count && i < 6; ++i)
            exec(QStringLiteral("INSERT INTO ZANTO.T VALUES (%1)").arg(QLatin1String(rows[i])));
    }
};

} // namespace oracletest
