// Queries: cursor navigation, lazy fetching, parameters, fields and their
// types, local edits, and failures that leave the session usable.
#include "DbFixture.h"
#include "RawSqlite.h"

#include <functional>

using namespace dbtest;
using db::FieldType;
using db::Value;

namespace {

constexpr double march15 = 45000; // 15/03/2023

// Gives each test five orders with predictable values, so that expected results can be worked out
// from the order number alone.
class QueryTest : public DbFixture {
protected:
    // The base set-up runs first because the statements below go through the session it provides.
    void SetUp() override {
        DbFixture::SetUp();
        exec(
            QStringLiteral("CREATE TABLE ZANTO.PEDIDO (NUMERO NUMBER(10), CLIENTE VARCHAR2(40), EMISSAO DATE,"
                           " VALOR NUMBER(12,2))"));
        // Row i is dated i days after the base date and is worth i times 10.25. Row 3, for
        // example, holds Cliente 3, 18/03/2023 and 30.75. Row 5 has a null client, which the null
        // tests count on.
        for (int i = 1; i <= 5; ++i)
            exec(QStringLiteral(
                     "INSERT INTO ZANTO.PEDIDO (NUMERO, CLIENTE, EMISSAO, VALOR) VALUES (:n, :c, :d, :v)"),
                 {{QStringLiteral("n"), Value::integer(i)},
                  {QStringLiteral("c"), i == 5 ? Value() : Value::text(QStringLiteral("Cliente %1").arg(i))},
                  {QStringLiteral("d"), Value::dateTime(march15 + i)},
                  {QStringLiteral("v"), Value::fromDouble(i * 10.25)}});
        // Committing here means a test starts with no pending work, so checks of inTransaction and
        // of what a rollback undoes see only the test's own statements.
        session->commit();
    }
    // Replacing the text closes a query that was open, so a test can reuse one object for several
    // statements.
    void open(db::Query& q, const QString& sql) {
        q.sql().setText(sql);
        q.open();
    }
};

// The end is a state rather than a position after the rows: the cursor stays on the last row with
// eof set, and the record number never goes past the count.
TEST_F(QueryTest, NavigatesForwardAndBack) {
    db::Query q;
    open(q, QStringLiteral("SELECT NUMERO FROM ZANTO.PEDIDO ORDER BY NUMERO"));
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_FALSE(q.isEmpty());
    std::vector<int> seen;
    // The loop ends when next finds no sixth row. The cursor then still stands on row 5, which is
    // why the record number below is 5 and not 6.
    for (; !q.eof(); q.next())
        seen.push_back(int(q[QStringLiteral("numero")].asInteger()));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(q.recNo(), 5);
    // Stepping back from the end clears eof and goes to row 4, the one before the row the cursor
    // was standing on.
    q.prior();
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asInteger(), 4);
    q.first();
    EXPECT_TRUE(q.bof());
    q.prior();
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.recNo(), 1);
    q.moveTo(3);
    EXPECT_EQ(q.field(0).asInteger(), 3);
    // A target beyond the result is not an error: the cursor stops on the last row and eof is set,
    // just as if next had run off the end.
    q.moveTo(99);
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recNo(), 5);
    // Unlike arriving at row 5 with next, last sets eof at once, so a loop testing eof would not
    // visit that row.
    q.last();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.field(0).asInteger(), 5);
    EXPECT_EQ(q.recordCount(), 5);
}

TEST_F(QueryTest, EmptyResult) {
    db::Query q;
    open(q, QStringLiteral("SELECT NUMERO FROM ZANTO.PEDIDO WHERE NUMERO > 100"));
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.bof());
    // Records are numbered from 1, so 0 means that there is no current row.
    EXPECT_EQ(q.recNo(), 0);
    EXPECT_EQ(q.recordCount(), 0);
    // With no row to stand on, a field reads as null instead of throwing, and the columns are
    // still described. Compare a closed query, where reading a field throws.
    EXPECT_TRUE(q.field(0).isNull());
    EXPECT_EQ(q.fieldCount(), 1);
}

TEST_F(QueryTest, RowsAreFetchedOnlyAsTheCursorMoves) {
    // A million rows; a host function counts the rows SQLite has produced.
    exec(QStringLiteral("CREATE TABLE ZANTO.NUMEROS (N NUMBER(10))"));
    ASSERT_NO_THROW(testsupport::execRaw(
        *session, "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000000)"
                  " INSERT INTO ZANTO.NUMEROS SELECT n FROM c"));
    int produced = 0;
    // The routine returns its argument unchanged and is there for the count alone: each row the
    // engine computes adds one to the counter.
    session->registerRoutine(QStringLiteral("ZANTO.PKG_TESTE.CONTA"), db::RoutineKind::Function,
                             [&](db::Session&, const std::vector<Value>& args) {
                                 ++produced;
                                 return args.at(0);
                             });
    db::Query q;
    open(q, QStringLiteral("SELECT ZANTO.PKG_TESTE.CONTA(N) N FROM ZANTO.NUMEROS"));
    // Opening needs the first row only; the bound leaves room for one row read ahead, but not for
    // a larger batch.
    EXPECT_LE(produced, 2);
    for (int i = 0; i < 10; ++i)
        q.next();
    EXPECT_EQ(q.field(0).asInteger(), 11);
    // Ten moves from row 1 reach row 11, and the bound again allows a single row ahead.
    EXPECT_LE(produced, 12);
    q.moveTo(5);
    // Going back to row 5 uses the rows already held. Running the statement again would push the
    // counter past 12.
    EXPECT_LE(produced, 12);
    EXPECT_EQ(q.field(0).asInteger(), 5);
    q.close();

    db::Query all;
    open(all, QStringLiteral("SELECT N FROM ZANTO.NUMEROS"));
    // Counting has to fetch the whole result, after which a move to a distant row is a move among
    // rows already held.
    EXPECT_EQ(all.recordCount(), 1000000);
    all.moveTo(777777);
    EXPECT_EQ(all.field(0).asInteger(), 777777);
}

// The counter shows when the statement is run again: rows that were dropped have to be produced a
// second time, while rows still held cost nothing.
TEST_F(QueryTest, AForwardOnlyCursorKeepsNoRowBehindAndGoesBackByRunningAgain) {
    // rows of very different lengths, so the held row moves between blocks
    exec(QStringLiteral("CREATE TABLE ZANTO.TEXTOS (N NUMBER(10), T VARCHAR2(4000))"));
    // Lengths run from 1 to 3000 and can jump between neighbours: row 81 has 2998 characters and
    // row 82 only 35. The letter changes with the row as well, so text left over from another row
    // is noticed.
    auto textOf = [](int n) { return QString(n * 37 % 3000 + 1, QChar('a' + n % 26)); };
    for (int n = 1; n <= 200; ++n)
        exec(QStringLiteral("INSERT INTO ZANTO.TEXTOS VALUES (:n, :t)"),
             {{QStringLiteral("n"), Value::integer(n)}, {QStringLiteral("t"), Value::text(textOf(n))}});
    int produced = 0;
    session->registerRoutine(QStringLiteral("ZANTO.PKG_TESTE.CONTA"), db::RoutineKind::Function,
                             [&](db::Session&, const std::vector<Value>& args) {
                                 ++produced;
                                 return args.at(0);
                             });
    db::Query q;
    q.setUniDirectional(true);
    open(q, QStringLiteral("SELECT ZANTO.PKG_TESTE.CONTA(N) N, T FROM ZANTO.TEXTOS"));
    int expected = 1;
    for (; !q.eof(); q.next(), ++expected) {
        ASSERT_EQ(q.field(0).asInteger(), expected);
        ASSERT_EQ(q.field(1).asString(), textOf(expected));
    }
    EXPECT_EQ(expected, 201);
    EXPECT_EQ(q.field(1).asString(), textOf(200)); // the last row stays readable at the end
    // One call per row shows that the forward pass ran the statement once and read no row twice.
    EXPECT_EQ(produced, 200);
    // the rows behind were not kept: going back reads them again
    q.moveTo(3);
    EXPECT_EQ(q.field(1).asString(), textOf(3));
    // Moving back to row 3 starts over and stops there: the 200 calls of the first pass plus 3
    // more.
    EXPECT_EQ(produced, 203);
    q.prior();
    q.first();
    EXPECT_EQ(q.field(0).asInteger(), 1);
    EXPECT_EQ(produced, 203); // rows fetched by moving to a row are held until the cursor moves on
    // Going to the end lets the early rows go again, so the return to the first row needs another
    // run and must still give the right text.
    q.last();
    q.first();
    EXPECT_EQ(q.field(1).asString(), textOf(1));
}

TEST_F(QueryTest, LongValuesAmongShortRows) {
    // This is 3 * 2^20, or 3,145,728 characters, in a result whose other texts are about ten
    // characters long.
    const QString big(3 << 20, QLatin1Char('z')); // larger than any block of the row store
    exec(QStringLiteral("CREATE TABLE ZANTO.TEXTO (N NUMBER(10), T CLOB)"));
    for (int i = 0; i < 3000; ++i)
        exec(QStringLiteral("INSERT INTO ZANTO.TEXTO (N, T) VALUES (:n, :t)"),
             {{QStringLiteral("n"), Value::integer(i)},
              {QStringLiteral("t"), Value::text(i == 1500 ? big : QStringLiteral("linha %1").arg(i))}});
    db::Query q;
    open(q, QStringLiteral("SELECT N, T FROM ZANTO.TEXTO ORDER BY N"));
    EXPECT_EQ(q.recordCount(), 3000);
    // The inserted numbers start at 0 and records at 1, so the long text of number 1500 is record
    // 1501. Its two sides are read as well, since a misplaced large row would damage its
    // neighbours.
    q.moveTo(1501);
    EXPECT_EQ(q.field(1).asString(), big);
    q.prior();
    EXPECT_EQ(q.field(1).asString(), QStringLiteral("linha 1499"));
    q.moveTo(3000);
    EXPECT_EQ(q.field(1).asString(), QStringLiteral("linha 2999"));
    q.first();
    EXPECT_EQ(q.field(1).asString(), QStringLiteral("linha 0"));
}

// The nulls follow different cycles, every 4th, 5th, 3rd and 6th row, so the cells present change
// from row to row. At row 60 and its multiples all four are null together.
TEST_F(QueryTest, EveryCellOfRowsMixingTextsBlobsNumbersAndNulls) {
    exec(QStringLiteral("CREATE TABLE ZANTO.MISTO (N NUMBER(10), A VARCHAR2(400), B BLOB, C VARCHAR2(400),"
                        " V NUMBER(12,2))"));
    // lengths vary per row and per column, so each text lies at a different place in its row
    auto a = [](int n) {
        return n % 4 == 0 ? Value() : Value::text(QString(n * 7 % 300 + 1, QChar('a' + n % 26)));
    };
    auto b = [](int n) {
        // The blob starts with one to nine zero bytes followed by the digits of the row number, as
        // in two zeros and then 10 for row 10. Code that stops at a zero byte would lose the
        // digits.
        return n % 5 == 0 ? Value() : Value::blob(QByteArray(n % 9 + 1, '\0') + QByteArray::number(n));
    };
    // These texts hold characters that take more than one byte in UTF-8, so their length in bytes
    // differs from their length in characters.
    auto c = [](int n) { return n % 3 == 0 ? Value() : Value::text(QStringLiteral("ação %1 €").arg(n)); };
    // A quarter has an exact binary form, so the values can be compared for equality after the
    // round trip.
    auto v = [](int n) { return n % 6 == 0 ? Value() : Value::fromDouble(n + 0.25); };
    const int rows = 400; // several blocks of the row store
    for (int n = 1; n <= rows; ++n)
        exec(QStringLiteral("INSERT INTO ZANTO.MISTO VALUES (:n, :a, :b, :c, :v)"),
             {{QStringLiteral("n"), Value::integer(n)},
              {QStringLiteral("a"), a(n)},
              {QStringLiteral("b"), b(n)},
              {QStringLiteral("c"), c(n)},
              {QStringLiteral("v"), v(n)}});
    // The cell reader is passed in so that the same five checks cover both reading through the
    // cursor and reading by row index.
    auto expectRow = [&](int n, const std::function<Value(int)>& cell) {
        // read from the last column back, so no cell is found by walking past the one before
        EXPECT_EQ(cell(4), v(n)) << n;
        EXPECT_EQ(cell(3), c(n)) << n;
        EXPECT_EQ(cell(2), b(n)) << n;
        EXPECT_EQ(cell(1), a(n)) << n;
        EXPECT_EQ(cell(0), Value::integer(n)) << n;
    };
    for (const bool forwardOnly : {false, true}) {
        SCOPED_TRACE(forwardOnly ? "forward only" : "scrollable");
        db::Query q;
        q.setUniDirectional(forwardOnly);
        open(q, QStringLiteral("SELECT N, A, B, C, V FROM ZANTO.MISTO ORDER BY N"));
        int n = 1;
        for (; !q.eof(); q.next(), ++n)
            expectRow(n, [&](int column) { return q.field(column).value(); });
        EXPECT_EQ(n, rows + 1);
        // A forward-only query has let go of the rows behind it, so reading them by index applies
        // to the scrollable one alone.
        if (forwardOnly) continue;
        // Row indexes start at 0 while the expected values go by n, hence the added 1. The loop
        // above has already fetched all the rows, which reading by index requires.
        for (const int row : {0, 1, 199, 398, 399})
            expectRow(row + 1, [&](int column) { return q.valueAt(row, column); });
    }
}

// The two queries read the same table in opposite orders, so blocks mixed up between them would
// show the wrong text. The second round reuses both objects after closing, when blocks may still
// hold the first round's rows.
TEST_F(QueryTest, LongResultsOpenSideBySideAndReopenedKeepTheirOwnRows) {
    // each result spans several of the row store's largest blocks, which a
    // closed result passes on to the next
    const int rows = 100000;
    exec(QStringLiteral("CREATE TABLE ZANTO.LINHAS (N NUMBER(10), T VARCHAR2(40))"));
    ASSERT_NO_THROW(testsupport::execRaw(
        *session, "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 100000)"
                  " INSERT INTO ZANTO.LINHAS SELECT n, 'linha ' || n FROM c"));
    auto textOf = [](int n) { return QStringLiteral("linha %1").arg(n); };
    db::Query up;
    db::Query down;
    down.setUniDirectional(true);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        open(up, QStringLiteral("SELECT N, T FROM ZANTO.LINHAS ORDER BY N"));
        open(down, QStringLiteral("SELECT N, T FROM ZANTO.LINHAS ORDER BY N DESC"));
        // At step n the descending query stands on number rows + 1 - n: at step 1 one query shows
        // linha 1 and the other linha 100000.
        for (int n = 1; n <= rows; ++n, up.next(), down.next()) {
            ASSERT_EQ(up.field(1).asString(), textOf(n));
            ASSERT_EQ(down.field(1).asString(), textOf(rows + 1 - n));
        }
        EXPECT_TRUE(up.eof() && down.eof());
        for (const int row : {0, 54321, rows - 1})
            EXPECT_EQ(up.valueAt(row, 1), Value::text(textOf(row + 1))) << row;
        down.close();
        up.close();
    }
}

// A field's direct numeric reads must agree with reading its value and converting that. The
// columns mix whole and fractional numbers, dates, numeric and non-numeric text and nulls, so both
// the results and the errors are compared.
TEST_F(QueryTest, FieldsReadNumbersAsTheirValuesDo) {
    exec(QStringLiteral(
        "CREATE TABLE ZANTO.NUMEROS_MISTOS (I NUMBER(20), F NUMBER(20,2), D DATE, T VARCHAR2(20))"));
    // This is 9007199254740993, the first whole number a double cannot hold. An integer read that
    // passed through a double would come back as 9007199254740992.
    const qint64 beyondDoubles = (qint64(1) << 53) + 1;
    const std::vector<std::vector<Value>> rows = {
        {Value::integer(7), Value::integer(5), Value::dateTime(45000.5), Value::text(QStringLiteral("12.5"))},
        {Value::integer(beyondDoubles), Value::integer(beyondDoubles), Value::dateTime(45000),
         Value::text(QStringLiteral("abc"))},
        {Value(), Value::fromDouble(2.5), Value(), Value()},
        {Value::integer(-3), Value::fromDouble(-2.5), Value::dateTime(44999.75),
         Value::text(QStringLiteral(" 4 "))},
    };
    for (const auto& r : rows)
        exec(QStringLiteral("INSERT INTO ZANTO.NUMEROS_MISTOS VALUES (:i, :f, :d, :t)"),
             {{QStringLiteral("i"), r[0]},
              {QStringLiteral("f"), r[1]},
              {QStringLiteral("d"), r[2]},
              {QStringLiteral("t"), r[3]}});
    // a number, or the error reading it raises
    auto real = [](auto read) {
        try {
            return QString::number(read(), 'g', 17).toStdString();
        } catch (const db::DatabaseError& e) {
            return e.message().toStdString();
        }
    };
    auto whole = [](auto read) {
        try {
            return QString::number(read()).toStdString();
        } catch (const db::DatabaseError& e) {
            return e.message().toStdString();
        }
    };
    db::Query q;
    // The last two columns are computed and have no declared column type to go by, so they test
    // the reads on expressions as well.
    open(q, QStringLiteral("SELECT I, F, D, T, F * 2 G, I + 0.5 H FROM ZANTO.NUMEROS_MISTOS"));
    int row = 0;
    for (; !q.eof(); q.next(), ++row) {
        for (int c = 0; c < q.fieldCount(); ++c) {
            const db::Field& f = q.field(c);
            SCOPED_TRACE(QStringLiteral("row %1, %2").arg(row).arg(f.fieldName()).toStdString());
            EXPECT_EQ(real([&] { return f.asFloat(); }), real([&] { return f.value().asFloat(); }));
            EXPECT_EQ(whole([&] { return f.asInteger(); }), whole([&] { return f.value().asInteger(); }));
            EXPECT_EQ(real([&] { return f.asDateTime(); }), real([&] { return f.value().asDateTime(); }));
        }
    }
    EXPECT_EQ(row, int(rows.size()));
    q.close();
    EXPECT_THROW(q.field(0).asInteger(), db::DatabaseError); // as a closed dataset's value does
    EXPECT_THROW(q.field(1).asFloat(), db::DatabaseError);
}

TEST_F(QueryTest, ParametersByName) {
    db::Query q;
    q.sql().setText(QStringLiteral("SELECT NUMERO FROM ZANTO.PEDIDO WHERE NUMERO = :n OR NUMERO = :N + 1"));
    // The two spellings differ only in case and make a single parameter, so one assignment fills
    // both places and the statement finds orders 2 and 3.
    ASSERT_EQ(q.params().size(), 1u);
    q.paramByName(QStringLiteral("n")).setAsInteger(2);
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.field(0).asInteger(), 2); // counting does not move the cursor

    // Rewriting keeps the values of names that stay and closes the query.
    q.sql().add(QStringLiteral("  AND CLIENTE <> :c"));
    EXPECT_FALSE(q.isOpen());
    ASSERT_EQ(q.params().size(), 2u);
    EXPECT_EQ(q.paramByName(QStringLiteral("N")).value().asInteger(), 2);
    // A parameter that was never given a value is an error, not a null. The failed open leaves the
    // query closed, and it can be opened once the value is set.
    EXPECT_EQ(errorOf([&] { q.open(); }), QStringLiteral("ORA-01008: not all variables bound"));
    EXPECT_FALSE(q.isOpen());
    q.paramByName(QStringLiteral("c")).setAsString(QStringLiteral("Cliente 3"));
    q.open();
    // AND binds tighter than OR, so the client condition applies to order 3 alone. Order 3 is
    // Cliente 3 and drops out, leaving order 2.
    EXPECT_EQ(q.recordCount(), 1); // 2, or 3 when its client differs
    EXPECT_TRUE(
        errorOf([&] { q.paramByName(QStringLiteral("nada")); }).startsWith(QStringLiteral("ORA-01006")));

    // Positional names, as the host's error translation is called.
    db::Query p;
    p.sql().setText(QStringLiteral("SELECT :1 || '-' || :2 || '-' || :1 X FROM DUAL"));
    ASSERT_EQ(p.params().size(), 2u);
    // The name is accepted with its leading colon. The parameter list has one entry per distinct
    // name, so this value fills both uses of :1 and index 1 is :2.
    p.paramByName(QStringLiteral(":1")).setAsString(QStringLiteral("a"));
    p.params()[1].setAsInteger(7);
    p.open();
    EXPECT_EQ(p.field(0).asString(), QStringLiteral("a-7-a"));
}

TEST_F(QueryTest, NullEmptyTextAndDateTimeParameters) {
    db::Query q;
    // Comparing with null is never true in SQL, so null needs the second branch, which finds order
    // 5 with its missing client. Empty text must give the same count, since it is treated as null.
    q.sql().setText(QStringLiteral(
        "SELECT COUNT(*) FROM ZANTO.PEDIDO WHERE CLIENTE = :c OR (:c IS NULL AND CLIENTE IS NULL)"));
    const struct {
        Value value;
        int rows;
    } cases[] = {{Value::text(QStringLiteral("Cliente 1")), 1},
                 {Value(), 1},
                 {Value::text(QString()), 1},
                 {Value::text(QStringLiteral("ninguém")), 0}};
    for (const auto& c : cases) {
        q.close();
        q.paramByName(QStringLiteral("c")).setValue(c.value);
        q.open();
        EXPECT_EQ(q.field(0).asInteger(), c.rows) << c.value.asString().toStdString();
    }
    q.close();
    q.paramByName(QStringLiteral("c")).setAsString(QString()); // the empty text binds as null
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);

    db::Query d;
    d.sql().setText(QStringLiteral("SELECT NUMERO, EMISSAO FROM ZANTO.PEDIDO WHERE EMISSAO = :d"));
    // The stored dates are whole days, so equality finds exactly one row. A parameter carrying a
    // time of day would match none.
    d.paramByName(QStringLiteral("d")).setAsDateTime(march15 + 3);
    d.open();
    EXPECT_EQ(d.field(0).asInteger(), 3);
    EXPECT_EQ(d.field(1).dataType(), FieldType::DateTime);
    EXPECT_DOUBLE_EQ(d.field(1).asDateTime(), march15 + 3);
}

TEST_F(QueryTest, FieldNamesAndTypes) {
    // Fixing the clock makes SYSDATE predictable: a quarter of a day past midnight is 06:00.
    session->setClock(march15 + 0.25);
    db::Query q;
    open(q, QStringLiteral(
                "SELECT numero, Cliente, VALOR \"Valor Líquido\", EMISSAO, TRUNC(EMISSAO + 0.5) DIA,\n"
                "       EMISSAO + 1 AMANHA, NVL(EMISSAO, SYSDATE) quando, SYSDATE AGORA,\n"
                "       DECODE(NUMERO, 1, EMISSAO, SYSDATE) ESCOLHA, LENGTH(CLIENTE) TAMANHO\n"
                "  FROM ZANTO.PEDIDO WHERE NUMERO = 1"));
    // Unquoted names come back in upper case and the quoted alias keeps its spelling. NUMBER(10)
    // is an integer while NUMBER(12,2) is a float, and date expressions stay dates through
    // arithmetic, TRUNC, NVL and DECODE.
    const struct {
        const char* name;
        FieldType type;
    } expected[] = {{"NUMERO", FieldType::Integer},      {"CLIENTE", FieldType::Text},
                    {"Valor Líquido", FieldType::Float}, {"EMISSAO", FieldType::DateTime},
                    {"DIA", FieldType::DateTime},        {"AMANHA", FieldType::DateTime},
                    {"QUANDO", FieldType::DateTime},     {"AGORA", FieldType::DateTime},
                    {"ESCOLHA", FieldType::DateTime},    {"TAMANHO", FieldType::Integer}};
    ASSERT_EQ(q.fieldCount(), int(std::size(expected)));
    for (int i = 0; i < q.fieldCount(); ++i) {
        EXPECT_EQ(q.field(i).fieldName(), QString::fromUtf8(expected[i].name));
        EXPECT_EQ(q.field(i).dataType(), expected[i].type) << expected[i].name;
    }
    EXPECT_DOUBLE_EQ(q[QStringLiteral("valor líquido")].asFloat(), 10.25);
    // Order 1 is dated one day after the base date. Adding half a day and truncating returns to
    // that midnight, while adding a whole day gives base plus 2.
    EXPECT_DOUBLE_EQ(q[QStringLiteral("DIA")].asDateTime(), march15 + 1);
    EXPECT_DOUBLE_EQ(q[QStringLiteral("AMANHA")].asDateTime(), march15 + 2);
    EXPECT_EQ(q[QStringLiteral("AGORA")].asString(), QStringLiteral("15/03/2023 06:00:00"));
    EXPECT_EQ(errorOf([&] { q.fieldByName(QStringLiteral("NAO_HA")); }),
              QStringLiteral("Field 'NAO_HA' not found"));
    // The two lookups differ on a missing name: fieldByName throws, while findField returns a null
    // pointer the caller must test.
    EXPECT_EQ(q.findField(QStringLiteral("NAO_HA")), nullptr);
}

// The first column keeps the plain name and later ones are numbered by occurrence, whichever table
// they come from: NUMERO_1 is B's 3 and NUMERO_2 is A's 2 again.
TEST_F(QueryTest, RepeatedColumnNamesGetSuffixes) {
    db::Query q;
    open(q, QStringLiteral("SELECT A.NUMERO, B.NUMERO, A.NUMERO FROM ZANTO.PEDIDO A, ZANTO.PEDIDO B\n"
                           " WHERE B.NUMERO = A.NUMERO + 1 AND A.NUMERO = 2"));
    ASSERT_EQ(q.fieldCount(), 3);
    EXPECT_EQ(q.field(1).fieldName(), QStringLiteral("NUMERO_1"));
    EXPECT_EQ(q.field(2).fieldName(), QStringLiteral("NUMERO_2"));
    EXPECT_EQ(q[QStringLiteral("numero")].asInteger(), 2);
    EXPECT_EQ(q[QStringLiteral("NUMERO_1")].asInteger(), 3);
}

TEST_F(QueryTest, LocalEditsStayInTheQuery) {
    db::Query q;
    open(q, QStringLiteral("SELECT NUMERO, CLIENTE FROM ZANTO.PEDIDO ORDER BY NUMERO"));
    q.next();
    // The edit belongs to this row of the fetched result. It survives moving away and back, is not
    // written to the table, and is gone once the query is reopened.
    q[QStringLiteral("CLIENTE")].setLocalValue(Value::text(QStringLiteral("marcado")));
    q.last();
    EXPECT_EQ(q[QStringLiteral("CLIENTE")].asString(), QString());
    q.moveTo(2);
    EXPECT_EQ(q[QStringLiteral("CLIENTE")].asString(), QStringLiteral("marcado"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CLIENTE FROM ZANTO.PEDIDO WHERE NUMERO = 2")).asString(),
              QStringLiteral("Cliente 2"));
    q.close();
    q.open();
    q.moveTo(2);
    EXPECT_EQ(q[QStringLiteral("CLIENTE")].asString(), QStringLiteral("Cliente 2"));
}

TEST_F(QueryTest, RowsReadByIndexLeaveTheCursorAndObserversHearEachChange) {
    db::Query q;
    std::vector<db::Query::Event> events;
    const int id = q.addObserver([&](db::Query::Event e) { events.push_back(e); });
    open(q, QStringLiteral("SELECT NUMERO, CLIENTE FROM ZANTO.PEDIDO ORDER BY NUMERO"));
    EXPECT_EQ(q.fetchedRowCount(), 1);
    EXPECT_TRUE(q.canFetchMore());
    // The result is the number of rows added: with the one fetched by opening, three are now held,
    // and index 2 is the last that can be read.
    EXPECT_EQ(q.fetchMore(2), 2);
    EXPECT_EQ(q.valueAt(2, 0).asInteger(), 3);
    EXPECT_EQ(q.recNo(), 1);
    q.setLocalValueAt(1, 1, Value::text(QStringLiteral("mudado")));
    q.moveTo(2);
    EXPECT_EQ(q.field(1).asString(), QStringLiteral("mudado"));
    EXPECT_THROW(q.valueAt(3, 0), db::DatabaseError); // not fetched yet
    // Only two of the five rows were left, so fewer than requested are added. The next call adds
    // none and raises no event.
    EXPECT_EQ(q.fetchMore(10), 2);
    EXPECT_FALSE(q.canFetchMore());
    EXPECT_EQ(q.fetchMore(10), 0);
    q.close();
    // The observer is removed before reopening, so the list below must not end with a second
    // Opened.
    q.removeObserver(id);
    q.open();
    using E = db::Query::Event;
    // A fetch of several rows is reported once, not per row, and reading by index or asking
    // whether more can be fetched reports nothing.
    EXPECT_EQ(events,
              (std::vector<E>{E::Opened, E::Fetched, E::LocalEdit, E::Scrolled, E::Fetched, E::Closed}));
}

TEST_F(QueryTest, FailuresCloseTheQueryAndKeepTheSession) {
    session->registerRoutine(QStringLiteral("ZANTO.PKG_TESTE.RECUSA_TRES"), db::RoutineKind::Function,
                             [](db::Session&, const std::vector<Value>& args) {
                                 if (args.at(0).asInteger() == 3)
                                     throw db::DatabaseError(20002, QStringLiteral("Pedido 3 recusado"));
                                 return args.at(0);
                             });
    // This update stays uncommitted through both failures; the checks at the end show that neither
    // one rolled it back.
    exec(QStringLiteral("UPDATE ZANTO.PEDIDO SET VALOR = 0 WHERE NUMERO = 1")); // pending work

    db::Query q;
    q.sql().setText(QStringLiteral("SELECT ZANTO.PKG_TESTE.RECUSA_TRES(NUMERO) N FROM ZANTO.PEDIDO"));
    q.open();
    q.next();
    // The refusal comes while fetching, after two good rows, because order 3 is not computed until
    // the cursor reaches it. The error closes the query, so no stale row can be read.
    EXPECT_EQ(errorOf([&] { q.next(); }), QStringLiteral("ORA-20002: Pedido 3 recusado"));
    EXPECT_FALSE(q.isOpen());
    EXPECT_THROW(q.field(0).value(), db::DatabaseError);

    q.sql().setText(QStringLiteral("SELECT FROM WHERE"));
    EXPECT_THROW(q.open(), db::DatabaseError);
    EXPECT_FALSE(q.isOpen());

    EXPECT_EQ(scalar(QStringLiteral("SELECT VALOR FROM ZANTO.PEDIDO WHERE NUMERO = 1")).asFloat(), 0);
    EXPECT_TRUE(session->inTransaction());
}

TEST_F(QueryTest, AnOpenCursorOutlivesFailuresCommitsAndRollbacks) {
    db::Query q;
    open(q, QStringLiteral("SELECT NUMERO FROM ZANTO.PEDIDO"));
    // First writes that fail, before and while running.
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO ZANTO.NADA (N) VALUES (1)")), db::DatabaseError);
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO ZANTO.PEDIDO (NUMERO) VALUES (TO_NUMBER('x'))")),
                 db::DatabaseError);
    // Neither failed insert leaves a transaction open, although a cursor is being read at the
    // time.
    EXPECT_FALSE(session->inTransaction());
    exec(QStringLiteral("UPDATE ZANTO.PEDIDO SET CLIENTE = 'x' WHERE NUMERO = 5"));
    // This failure follows a successful update in the same transaction and must undo itself alone:
    // the commit below still stores the x in order 5.
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO ZANTO.NADA (N) VALUES (1)")), db::DatabaseError);
    q.next();
    EXPECT_EQ(q.field(0).asInteger(), 2);
    session->commit();
    q.next();
    EXPECT_EQ(q.field(0).asInteger(), 3);
    exec(QStringLiteral("DELETE FROM ZANTO.PEDIDO WHERE NUMERO = 1"));
    session->rollback();
    // The cursor keeps its place across the commit and the rollback, moving on from row 3 to row
    // 4. The rollback also brings back the deleted order 1, so the table ends with five rows.
    q.next();
    EXPECT_EQ(q.field(0).asInteger(), 4);
    EXPECT_EQ(q.recordCount(), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CLIENTE FROM ZANTO.PEDIDO WHERE NUMERO = 5")).asString(),
              QStringLiteral("x"));
    EXPECT_EQ(count(QStringLiteral("ZANTO.PEDIDO")), 5);
}

TEST_F(QueryTest, AFailedStatementLeavesOpenCursorsAloneAfterDdl) {
    db::Query q;
    open(q, QStringLiteral("SELECT NUMERO FROM ZANTO.PEDIDO"));
    exec(QStringLiteral("CREATE TABLE ZANTO.NOVA (N NUMBER(10))"));
    const struct {
        const char* sql;
        const char* error;
    } failures[] = {{"CREATE TABLE ZANTO.NOVA (N NUMBER(10))", "ORA-00955"},
                    {"INSERT INTO ZANTO.NADA (N) VALUES (1)", "ORA-00942"},
                    {"INSERT INTO ZANTO.NOVA (N) VALUES (:sem_valor)", "ORA-01008"}};
    // Each statement fails for a different reason: a table that exists, a table that does not, and
    // a parameter with no value. None may disturb the open cursor or the table created just
    // before.
    for (const auto& f : failures)
        EXPECT_TRUE(errorOf([&] { exec(QString::fromUtf8(f.sql)); }).startsWith(QString::fromUtf8(f.error)))
            << f.sql;
    q.next();
    EXPECT_TRUE(q.isOpen());
    EXPECT_EQ(q.field(0).asInteger(), 2);
    EXPECT_EQ(count(QStringLiteral("ZANTO.NOVA")), 0); // the table made before the failures stays

    // Undoing the DDL itself ends the cursor with a clear error.
    session->rollback();
    // Creating a table does not commit here, so the rollback removes it. Changing the schema back
    // ends the open cursor, which the next move reports before the query closes.
    EXPECT_TRUE(errorOf([&] { q.next(); }).startsWith(QStringLiteral("ORA-01002")));
    EXPECT_FALSE(q.isOpen());
}

TEST_F(QueryTest, ExecSqlCountsRowsAndOpenWantsRows) {
    db::Query q;
    q.sql().setText(QStringLiteral("UPDATE ZANTO.PEDIDO SET VALOR = VALOR * 2 WHERE NUMERO <= :ate"));
    q.paramByName(QStringLiteral("ate")).setAsInteger(3);
    q.execSQL();
    EXPECT_EQ(q.rowsAffected(), 3);
    // Opening a statement that returns no rows is an error. The sum below shows that the refused
    // open did not run the update: 6 * 20.5 + 9 * 10.25 is 215.25, and a second doubling would
    // give 338.25.
    EXPECT_THROW(q.open(), db::DatabaseError);
    EXPECT_FALSE(q.isOpen());
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SUM(VALOR) FROM ZANTO.PEDIDO")).asFloat(),
                     (1 + 2 + 3) * 20.5 + (4 + 5) * 10.25);
}

// The two-letter code is padded to the column's four characters, which the brackets make visible.
// Comparing it with the unpadded literal must still find the row.
TEST_F(QueryTest, CharColumnsAreBlankPaddedThroughTheSessionCatalog) {
    exec(QStringLiteral("CREATE TABLE ZANTO.SITUACAO (CODIGO CHAR(4), NOME VARCHAR2(20))"));
    exec(QStringLiteral("INSERT INTO ZANTO.SITUACAO (CODIGO, NOME) VALUES ('AB', 'aberto')"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT '[' || CODIGO || ']' FROM ZANTO.SITUACAO")).asString(),
              QStringLiteral("[AB  ]"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOME FROM ZANTO.SITUACAO WHERE CODIGO = 'AB'")).asString(),
              QStringLiteral("aberto"));
}

} // namespace
