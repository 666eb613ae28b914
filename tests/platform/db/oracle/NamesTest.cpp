// Unquoted names are folded to capitals; quoted names are exact, so
// "minusc" and MINUSC are two objects and minusc finds only the second.
#include "SessionCases.h"

using namespace oracletest;

namespace {

// Sets up tables whose names, or whose columns, differ only in case, with contents that tell which
// of the two a statement reached.
class Names : public SessionCases {
protected:
    void SetUp() override {
        SessionCases::SetUp();
        // Mixes both kinds of name in one table: "id" and "Nome" are kept as written, while n is
        // stored as N.
        exec(
            QStringLiteral("create table zanto.\"minusc\" (\"id\" number, \"Nome\" varchar2(10), n number)"));
        exec(QStringLiteral("insert into zanto.\"minusc\" values (1, 'um', 10)"));
        // This second table is MINUSC. It holds two rows against the one in "minusc", so a count
        // is enough to tell them apart.
        exec(QStringLiteral("create table zanto.minusc (id number)"));
        exec(QStringLiteral("insert into zanto.minusc values (7)"));
        exec(QStringLiteral("insert into zanto.minusc values (8)"));
        // Column "a" holds 1 and column A holds 2, so reading the wrong one gives a visibly wrong
        // number.
        exec(QStringLiteral("create table zanto.dois (\"a\" number, a number)"));
        exec(QStringLiteral("insert into zanto.dois values (1, 2)"));
    }
};

// In the expected text | separates columns and ; separates rows, and a refused statement reads as
// its error code. A table missed by its case gives ORA-00942 and a column ORA-00904. Aliases
// follow the same rule: the alias m is stored as M, so "m"."id" is not found. The subquery that
// swaps "a" and A must return 2, which shows that the outer name refers to the inner alias and not
// to the column of the table.
TEST_F(Names, QuotedNamesAreExactAndUnquotedOnesCapitals) {
    expectAnswers({
        {"select count(*) from zanto.minusc", "2"},
        {"select count(*) from zanto.\"MINUSC\"", "2"},
        {"select \"id\", \"Nome\", n, \"N\" from zanto.\"minusc\"", "1|um|10|10"},
        {"select * from zanto.\"minusc\"", "1|um|10"},
        {"select count(*) from zanto.\"Minusc\"", "ORA-00942"},
        {"select id from zanto.\"minusc\"", "ORA-00904"},
        {"select nome from zanto.\"minusc\"", "ORA-00904"},
        {"select \"nome\" from zanto.\"minusc\"", "ORA-00904"},
        {"select \"id\" from zanto.minusc", "ORA-00904"},
        {"select m.\"id\" from zanto.\"minusc\" m", "1"},
        {"select \"m\".\"id\" from zanto.\"minusc\" m", "ORA-00904"},
        {"select \"a\", a from zanto.dois", "1|2"},
        {"select * from zanto.dois", "1|2"},
        {"select \"a\" + a from zanto.dois", "3"},
        {"select \"a\" from (select a \"a\", \"a\" a from zanto.dois)", "2"},
        {"select x from (select 1 \"x\" from dual)", "ORA-00904"},
        {"select \"x\" from (select 1 \"x\" from dual)", "1"},
        {"select \"x\" from (select 1 x from dual)", "ORA-00904"},
        {"select d.a, d.\"a\" from zanto.dois d where d.\"a\" = 1", "2|1"},
        {"select count(*) from zanto.dois where rownum <= 1 and \"a\" < a", "1"},
        {"select \"d\".\"a\", level from zanto.dois \"d\" connect by level <= 2 order by 2", "1|1;1|2"},
    });
}

// The statements build on each other, so their order matters. After the update and the insert,
// dois holds ("a" 5, A 2) and ("a" 4, A 3). Table "c" copies those rows before the merge, which
// changes A to 9 where "a" is 4 and leaves dois alone.
TEST_F(Names, QuotedNamesInWritesAndDefinitions) {
    exec(QStringLiteral("update zanto.dois set \"a\" = 5"));
    exec(QStringLiteral("insert into zanto.dois (a, \"a\") values (3, 4)"));
    exec(QStringLiteral("create view zanto.\"v\" as select \"a\" from zanto.dois"));
    exec(QStringLiteral("create table zanto.\"k\" (\"id\" number primary key, \"n\" number not null)"));
    exec(QStringLiteral("create unique index zanto.\"ix\" on zanto.\"minusc\" (\"id\")"));
    exec(QStringLiteral("create table zanto.\"c\" as select \"a\", a from zanto.dois"));
    exec(QStringLiteral("merge into zanto.\"c\" c using (select 4 \"a\" from dual) s on (c.\"a\" = s.\"a\") "
                        "when matched then update set c.a = 9"));
    exec(QStringLiteral("alter table zanto.\"minusc\" rename column \"Nome\" to \"nome\""));
    exec(QStringLiteral("alter table zanto.\"minusc\" add \"z\" number"));
    // The added column "z" is null in the row that was already there, hence the empty text after
    // the bar in "um|".
    expectAnswers({
        {"select \"a\", a from zanto.dois order by 1", "4|3;5|2"},
        {"select \"a\" from zanto.\"v\" order by 1", "4;5"},
        {"select * from zanto.v", "ORA-00942"},
        {"select a from zanto.\"v\"", "ORA-00904"},
        {"select \"a\", a from zanto.\"c\" order by 1", "4|9;5|2"},
        {"select count(*) from zanto.c", "ORA-00942"},
        {"select \"nome\", \"z\" from zanto.\"minusc\"", "um|"},
        {"select \"Nome\" from zanto.\"minusc\"", "ORA-00904"},
    });
    // The key 1 is already in "minusc" from the set-up, so the unique index on the quoted column
    // must refuse it.
    EXPECT_EQ(errorCode(QStringLiteral("insert into zanto.\"minusc\" (\"id\") values (1)")), "ORA-00001");
    // "A" in quotes and a without them are the same column, so it is listed twice.
    EXPECT_EQ(errorCode(QStringLiteral("insert into zanto.dois (\"A\", a) values (1, 1)")), "ORA-00957");
    EXPECT_EQ(errorCode(QStringLiteral("create table zanto.tres (\"b\" number, \"b\" number)")), "ORA-00957");
    // The message names the column as it was declared.
    const QString message =
        dbtest::errorOf([&] { exec(QStringLiteral("insert into zanto.\"k\" values (1, null)")); });
    // Only the start and the end are compared, which leaves the part of the message before the
    // table name open.
    EXPECT_TRUE(message.startsWith(QStringLiteral("ORA-01400")) &&
                message.endsWith(QStringLiteral("\"k\".\"n\")")))
        << message.toStdString();
}

} // namespace
