// SELECT statements: outer joins, result names and kinds, binds, set
// operations, ROWNUM, and the statements the search dialogs build.
#include "OracleFixture.h"

#include <gtest/gtest.h>

using namespace oracletest;
using db::oracle::ColumnKind;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// Three clients with deliberate gaps: Alfa has a type and a situation, Beta has no situation and
// no credit limit, and Gama has no type and no registration date. The outer join, null ordering
// and grouping tests depend on these gaps, so a change to the rows changes expected values
// throughout.
class Clients : public ::testing::Test {
protected:
    // The tables are created through the translator too, and a failing statement throws, so no
    // test body runs on half-filled tables.
    void SetUp() override {
        for (const char* ddl :
             {"CREATE TABLE ZANTO_FIN.CLIENTE (CODIGO_CLIENTE NUMBER(10) NOT NULL PRIMARY KEY,"
              " RAZAO_SOCIAL VARCHAR2(60 CHAR), SEQUENCIAL_TIPO_CLIENTE NUMBER(10),"
              " SEQUENCIAL_SITUACAO_CLIENTE NUMBER(10), DATA_CADASTRO DATE, LIMITE_CREDITO NUMBER(12,2))",
              "CREATE TABLE ZANTO_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE NUMBER(10) PRIMARY KEY,"
              " CODIGO_TIPO_CLIENTE NUMBER(5), DESCRICAO VARCHAR2(40), TIPO CHAR(1))",
              "CREATE TABLE ZANTO_FIN.SITUACAO_CLIENTE (SEQUENCIAL_SITUACAO_CLIENTE NUMBER(10), DESCRICAO "
              "VARCHAR2(40))",
              "CREATE TABLE ZANTO_VEN.GRUPO_TIPO (CODIGO_TIPO_CLIENTE NUMBER(5), GRUPO VARCHAR2(20))",
              "insert into zanto_fin.cliente values (1, 'Alfa', 10, 100, DATE '2024-01-10', 1000)",
              "insert into zanto_fin.cliente values (2, 'Beta', 20, NULL, DATE '2023-06-01', NULL)",
              "insert into zanto_fin.cliente values (3, 'Gama', NULL, 100, NULL, 250.5)",
              "insert into zanto_fin.tipo_cliente values (10, 1, 'Varejo', 'A')",
              "insert into zanto_fin.tipo_cliente values (20, 2, 'Atacado', 'B')",
              "insert into zanto_fin.situacao_cliente values (100, 'Ativo')",
              "insert into zanto_ven.grupo_tipo values (2, 'Grandes')"})
            db.run(ddl);
    }
    // GoogleTest builds a new fixture object for each test, so tables and rows added by one test
    // are gone in the next.
    OracleDb db;
};

// CLIENTE comes last in FROM but has to drive both joins, so the translation cannot simply keep
// the listed order. Beta shows a missing situation and Gama a missing type, and neither client may
// disappear.
TEST_F(Clients, OuterJoinsWithTheOptionalTablesListedFirst) {
    auto r = db.run("SELECT C.CODIGO_CLIENTE, TC.DESCRICAO TIPO, SC.DESCRICAO SITUACAO"
                    "  FROM ZANTO_FIN.TIPO_CLIENTE TC, ZANTO_FIN.SITUACAO_CLIENTE SC, ZANTO_FIN.CLIENTE C"
                    " WHERE C.SEQUENCIAL_SITUACAO_CLIENTE = SC.SEQUENCIAL_SITUACAO_CLIENTE (+)"
                    "   AND C.SEQUENCIAL_TIPO_CLIENTE = TC.SEQUENCIAL_TIPO_CLIENTE(+)"
                    " ORDER BY C.CODIGO_CLIENTE");
    EXPECT_EQ(r.rows, (Rows{{"1", "Varejo", "Ativo"}, {"2", "Atacado", "<null>"}, {"3", "<null>", "Ativo"}}));
}

TEST_F(Clients, ConstantConditionWithMarkerFiltersTheJoinNotTheRows) {
    // The marker on TC.TIPO makes the comparison part of the join. Alfa's type is 'A', so it
    // matches nothing, and the client stays with a null description.
    const char* marked =
        "SELECT C.CODIGO_CLIENTE, TC.DESCRICAO FROM ZANTO_FIN.CLIENTE C, ZANTO_FIN.TIPO_CLIENTE TC"
        " WHERE C.SEQUENCIAL_TIPO_CLIENTE = TC.SEQUENCIAL_TIPO_CLIENTE(+) AND TC.TIPO(+) = 'B'"
        " ORDER BY 1";
    EXPECT_EQ(db.run(marked).rows, (Rows{{"1", "<null>"}, {"2", "Atacado"}, {"3", "<null>"}}));
    // Without the marker the same comparison filters the joined rows. It is not true for a null
    // TIPO, so only Beta remains.
    const char* unmarked =
        "SELECT C.CODIGO_CLIENTE, TC.DESCRICAO FROM ZANTO_FIN.CLIENTE C, ZANTO_FIN.TIPO_CLIENTE TC"
        " WHERE C.SEQUENCIAL_TIPO_CLIENTE = TC.SEQUENCIAL_TIPO_CLIENTE(+) AND TC.TIPO = 'B'";
    EXPECT_EQ(db.run(unmarked).rows, (Rows{{"2", "Atacado"}}));
}

TEST_F(Clients, OuterJoinChainAndAntiJoin) {
    // The group depends on the type and the type on the client, the reverse of the order in FROM.
    // Alfa's type has code 1, which has no group; Beta's has code 2, which does; and Gama has no
    // type to look a group up with.
    auto chain =
        db.run("select c.codigo_cliente, g.grupo from zanto_ven.grupo_tipo g, zanto_fin.tipo_cliente t,"
               " zanto_fin.cliente c where t.codigo_tipo_cliente = g.codigo_tipo_cliente(+)"
               " and c.sequencial_tipo_cliente = t.sequencial_tipo_cliente(+) order by 1");
    EXPECT_EQ(chain.rows, (Rows{{"1", "<null>"}, {"2", "Grandes"}, {"3", "<null>"}}));
    // The IS NULL test carries no marker, so it must run after the join, where it keeps only the
    // client without a match. Moved into the join, it would let all three through.
    auto anti = db.run("select c.codigo_cliente from zanto_fin.cliente c, zanto_fin.tipo_cliente t"
                       " where c.sequencial_tipo_cliente = t.sequencial_tipo_cliente(+)"
                       " and t.sequencial_tipo_cliente is null");
    EXPECT_EQ(anti.rows, (Rows{{"3"}}));
    // Both marked conditions belong to one join and must hold for the same row. Alfa's type has
    // code 1 but 1 * 2 is 2, and Beta's has code 2 but 2 * 2 is 4, so neither finds a type.
    auto twoConditions =
        db.run("select c.codigo_cliente, t.descricao from zanto_fin.cliente c, zanto_fin.tipo_cliente t"
               " where c.sequencial_tipo_cliente = t.sequencial_tipo_cliente(+)"
               " and c.codigo_cliente * 2 = t.codigo_tipo_cliente(+) order by 1");
    EXPECT_EQ(twoConditions.rows, (Rows{{"1", "<null>"}, {"2", "<null>"}, {"3", "<null>"}}));
    // The counterpart of the query before: codes 1 and 2 now equal the client codes, so the pair
    // of conditions can also succeed.
    auto bothMatch =
        db.run("select c.codigo_cliente, t.descricao from zanto_fin.cliente c, zanto_fin.tipo_cliente t"
               " where c.sequencial_tipo_cliente = t.sequencial_tipo_cliente(+)"
               " and c.codigo_cliente = t.codigo_tipo_cliente(+) order by 1");
    EXPECT_EQ(bothMatch.rows, (Rows{{"1", "Varejo"}, {"2", "Atacado"}, {"3", "<null>"}}));
}

TEST_F(Clients, AnsiJoins) {
    EXPECT_EQ(db.run("select c.codigo_cliente, t.descricao from zanto_fin.cliente c"
                     " left outer join zanto_fin.tipo_cliente t on t.sequencial_tipo_cliente = "
                     "c.sequencial_tipo_cliente"
                     " order by 1")
                  .rows,
              (Rows{{"1", "Varejo"}, {"2", "Atacado"}, {"3", "<null>"}}));
    // USING names a column present in both tables, and the filter on type 'B' leaves Beta alone.
    EXPECT_EQ(db.run("select c.codigo_cliente from zanto_fin.cliente c inner join zanto_fin.tipo_cliente t"
                     " using (sequencial_tipo_cliente) where t.tipo = 'B'")
                  .rows,
              (Rows{{"2"}}));
    // Three clients times two types.
    EXPECT_EQ(db.run("select count(*) from zanto_fin.cliente c cross join zanto_fin.tipo_cliente t").rows,
              (Rows{{"6"}}));
    // The (+) marker may not appear in a query block that also uses the JOIN syntax, even when it
    // concerns other tables. The error must come from translation, before anything runs.
    try {
        db.translate("select 1 from zanto_fin.cliente c join zanto_fin.tipo_cliente t on 1 = 1, "
                     "zanto_fin.situacao_cliente s"
                     " where c.sequencial_situacao_cliente = s.sequencial_situacao_cliente(+)");
        FAIL();
    } catch (const db::oracle::TranslateError& e) {
        EXPECT_EQ(e.code, 25156);
    }
}

// Three ways to misuse the marker: inside an OR, on both sides of one comparison, and on two
// tables that are each optional to the other. The last needs both conditions to be looked at
// together, since either is valid alone.
TEST_F(Clients, OuterJoinMisuseIsRefused) {
    struct Case {
        const char* where;
        int code;
    };
    for (const Case& c :
         {Case{"c.sequencial_tipo_cliente = t.sequencial_tipo_cliente(+) or c.codigo_cliente = 1", 1719},
          Case{"c.sequencial_tipo_cliente(+) = t.sequencial_tipo_cliente(+)", 1468},
          Case{"c.sequencial_tipo_cliente(+) = t.sequencial_tipo_cliente"
               " and t.codigo_tipo_cliente(+) = c.codigo_cliente",
               1416}}) {
        try {
            db.translate(std::string("select 1 from zanto_fin.cliente c, zanto_fin.tipo_cliente t where ") +
                         c.where);
            // Records the failure and lets the loop go on, so one accepted case does not hide the
            // rest.
            ADD_FAILURE() << c.where;
        } catch (const db::oracle::TranslateError& e) {
            EXPECT_EQ(e.code, c.code) << e.what();
        }
    }
}

// Covers the two things a caller learns about a column without running the query. An alias is put
// in capitals unless quoted, and an expression without an alias is named by its own text in
// capitals with the spaces between tokens removed.
TEST_F(Clients, ResultColumnsAreNamedAndTypedAsOracleDoes) {
    auto t =
        db.translate("select c.codigo_cliente, c.razao_social nome, c.data_cadastro \"Data Cadastro\","
                     " sysdate, count(*), nvl(c.limite_credito, 0), trunc(c.data_cadastro) dia,"
                     " c.data_cadastro + 30 vence, nvl(c.data_cadastro, sysdate) d2,"
                     " decode(c.codigo_cliente, 1, c.data_cadastro) d3, max(c.data_cadastro) ultima,"
                     " c.razao_social || '!' texto, trunc(c.limite_credito) inteiro,"
                     " sysdate - c.data_cadastro dias, add_months(c.data_cadastro, 1) mes"
                     " from zanto_fin.cliente c group by c.codigo_cliente, c.razao_social, c.data_cadastro,"
                     " c.limite_credito");
    // The kinds follow the operands. A date plus 30 is a date, but one date minus another is a
    // number of days. TRUNC gives a date or a number according to its argument, and NVL and DECODE
    // take the kind of the values they can return.
    std::vector<std::pair<std::string, ColumnKind>> expected = {
        {"CODIGO_CLIENTE", ColumnKind::Number},
        {"NOME", ColumnKind::Text},
        {"Data Cadastro", ColumnKind::Date},
        {"SYSDATE", ColumnKind::Date},
        {"COUNT(*)", ColumnKind::Number},
        {"NVL(C.LIMITE_CREDITO,0)", ColumnKind::Number},
        {"DIA", ColumnKind::Date},
        {"VENCE", ColumnKind::Date},
        {"D2", ColumnKind::Date},
        {"D3", ColumnKind::Date},
        {"ULTIMA", ColumnKind::Date},
        {"TEXTO", ColumnKind::Text},
        {"INTEIRO", ColumnKind::Number},
        {"DIAS", ColumnKind::Number},
        {"MES", ColumnKind::Date}};
    // Must stop the test on a mismatch, because the loop indexes both lists by the same number.
    ASSERT_EQ(t.columns.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(t.columns[i].name, expected[i].first);
        EXPECT_EQ(t.columns[i].kind, expected[i].second) << expected[i].first;
    }
    auto unnamed = db.translate("select nvl(\"RAZAO_SOCIAL\", 'sem nome'), c.codigo_cliente + 1, 'x'"
                                " from zanto_fin.cliente c");
    ASSERT_EQ(unnamed.columns.size(), 3u);
    // The capitals reach inside literals, so 'sem nome' becomes 'SEM NOME', but the space within
    // the quotes stays. A quoted name keeps its quotes.
    EXPECT_EQ(unnamed.columns[0].name, "NVL(\"RAZAO_SOCIAL\",'SEM NOME')");
    EXPECT_EQ(unnamed.columns[1].name, "C.CODIGO_CLIENTE+1");
    EXPECT_EQ(unnamed.columns[2].name, "'X'");
    auto r = db.run("select c.codigo_cliente, c.razao_social nome, c.data_cadastro \"Data Cadastro\""
                    " from zanto_fin.cliente c where c.codigo_cliente = 1");
    // The same names must also survive the trip through SQLite, which run undoes with decodedName.
    EXPECT_EQ(r.names, (std::vector<std::string>{"CODIGO_CLIENTE", "NOME", "Data Cadastro"}));
}

// A star has no names of its own, so the translator has to get them from the catalog or from the
// subquery it stands for.
TEST_F(Clients, StarsExpandToTheColumnsInCapitals) {
    auto t = db.translate("select t.*, 1 um from zanto_fin.tipo_cliente t");
    std::vector<std::string> names;
    for (const auto& c : t.columns)
        names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"SEQUENCIAL_TIPO_CLIENTE", "CODIGO_TIPO_CLIENTE", "DESCRICAO",
                                               "TIPO", "UM"}));
    // A query wrapped in another, as a search dialog does it, with the accented aliases used in
    // the outer WHERE and ORDER BY. The bind is the text "2" compared with a number column reached
    // through an alias, and it still has to find client 2.
    auto wrapped = db.run(
        "SELECT T.*  FROM (\nselect codigo_cliente \"Código\", razao_social \"Razão Social\", data_cadastro"
        " from zanto_fin.cliente\n) T \n/* Clausula WHERE */\nWHERE \"Código\" = :valor\n"
        "/* Clausula ORDER BY */\nORDER BY \"Razão Social\"",
        {{"valor", Param::str("2")}});
    EXPECT_EQ(wrapped.names, (std::vector<std::string>{"Código", "Razão Social", "DATA_CADASTRO"}));
    ASSERT_EQ(wrapped.rows.size(), 1u);
    EXPECT_EQ(wrapped.rows[0][1], "Beta");
    // The date kind has to pass through both the subquery and the star.
    auto kinds = db.translate("select * from (select data_cadastro from zanto_fin.cliente)");
    ASSERT_EQ(kinds.columns.size(), 1u);
    EXPECT_EQ(kinds.columns[0].kind, ColumnKind::Date);
    // DUAL must behave as a table of one row holding X, also when it is read with a star.
    EXPECT_EQ(db.run("select * from dual").rows, (Rows{{"X"}}));
}

TEST_F(Clients, DecodeFiltersWithRepeatedBinds) {
    // In this filter 0 stands for "no restriction": DECODE then returns the column itself, which
    // equals itself in every row. The NVL is needed for Gama, whose type is null, because NULL =
    // NULL is not true and the row would be lost.
    const char* sql =
        "SELECT C.CODIGO_CLIENTE FROM ZANTO_FIN.CLIENTE C"
        " WHERE C.CODIGO_CLIENTE = DECODE(:CODIGO_CLIENTE, 0, C.CODIGO_CLIENTE, :CODIGO_CLIENTE)"
        " AND NVL(C.SEQUENCIAL_TIPO_CLIENTE ,0)= DECODE(:TIPO, 0, NVL(C.SEQUENCIAL_TIPO_CLIENTE,0) , :TIPO)"
        " ORDER BY 1";
    auto t = db.translate(sql);
    // Each name is listed once although it is written twice, so one bound value serves both
    // places.
    EXPECT_EQ(t.parameters, (std::vector<std::string>{"CODIGO_CLIENTE", "TIPO"}));
    EXPECT_EQ(db.run(sql, {{"CODIGO_CLIENTE", Param::num(0)}, {"TIPO", Param::num(0)}}).rows,
              (Rows{{"1"}, {"2"}, {"3"}}));
    EXPECT_EQ(db.run(sql, {{"CODIGO_CLIENTE", Param::num(2)}, {"TIPO", Param::num(0)}}).rows, (Rows{{"2"}}));
    // The text "0" must match the number 0 inside DECODE. If it did not, the code filter would
    // look for client 0 and find nothing; as it is, type 10 leaves Alfa.
    EXPECT_EQ(db.run(sql, {{"CODIGO_CLIENTE", Param::str("0")}, {"TIPO", Param::num(10)}}).rows,
              (Rows{{"1"}}));
}

TEST_F(Clients, TextThatIsNoNumberFailsAgainstANumberColumn) {
    const char* sql = "select razao_social from zanto_fin.cliente where codigo_cliente = :codigo";
    // Blanks around the digits are ignored in the conversion, so " 3 " finds Gama.
    EXPECT_EQ(db.run(sql, {{"codigo", Param::str(" 3 ")}}).rows, (Rows{{"Gama"}}));
    try {
        // The SQL itself is valid and the translator never sees the value, so this error arises
        // while the statement runs. Returning no rows instead would hide the bad input.
        db.run(sql, {{"codigo", Param::str("abc")}});
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ORA-01722: invalid number");
    }
}

TEST_F(Clients, SetOperationsGroupingAndSubqueries) {
    EXPECT_EQ(db.run("select codigo_cliente from zanto_fin.cliente minus select 2 from dual order by 1").rows,
              (Rows{{"1"}, {"3"}}));
    // Set operations are applied from left to right. UNION ALL first keeps both ones, then UNION
    // removes the duplicate from the combined rows, leaving 1 and 2.
    EXPECT_EQ(
        db.run("select 1 x from dual union all select 1 from dual union select 2 from dual order by 1 desc")
            .rows,
        (Rows{{"2"}, {"1"}}));
    // The null situation forms a group of its own, and nulls come last in ascending order.
    EXPECT_EQ(db.run("select sequencial_situacao_cliente, count(*) n from zanto_fin.cliente"
                     " group by sequencial_situacao_cliente having count(*) >= 1 order by 1")
                  .rows,
              (Rows{{"100", "2"}, {"<null>", "1"}}));
    // Nulls count as the largest value, so a descending sort puts them first, the opposite of
    // SQLite's own default.
    EXPECT_EQ(db.run("select limite_credito from zanto_fin.cliente order by limite_credito desc").rows,
              (Rows{{"<null>"}, {"1000"}, {"250.5"}}));
    // An explicit NULLS FIRST overrides that position for an ascending sort.
    EXPECT_EQ(db.run("select limite_credito from zanto_fin.cliente order by 1 nulls first").rows,
              (Rows{{"<null>"}, {"250.5"}, {"1000"}}));
    // Type 10 passes the EXISTS but not the IN, whose subquery yields 20 and a null for clients 2
    // and 3. The null matches nothing, so only type 'B' is left.
    EXPECT_EQ(
        db.run("select distinct t.tipo from zanto_fin.tipo_cliente t where exists (select 1 from"
               " zanto_fin.cliente c where c.sequencial_tipo_cliente = t.sequencial_tipo_cliente)"
               " and t.sequencial_tipo_cliente in (select sequencial_tipo_cliente from zanto_fin.cliente"
               " where codigo_cliente > 1) order by 1")
            .rows,
        (Rows{{"B"}}));
    // The subquery in the select list depends on the client of the outer row, so it has to be
    // evaluated for that row.
    EXPECT_EQ(db.run("select c.codigo_cliente, (select t.descricao from zanto_fin.tipo_cliente t where"
                     " t.sequencial_tipo_cliente = c.sequencial_tipo_cliente) tipo from zanto_fin.cliente c"
                     " where c.codigo_cliente between 1 and 2 and c.razao_social like 'A%' order by 1")
                  .rows,
              (Rows{{"1", "Varejo"}}));
    // The derived table has no alias, and joined without a condition its three rows meet the
    // single situation.
    EXPECT_EQ(db.run("select count(*) from (select codigo_cliente from zanto_fin.cliente), "
                     "zanto_fin.situacao_cliente")
                  .rows,
              (Rows{{"3"}}));
}

// Ordering by bytes would put all capitals before small letters and accented letters after Z. Here
// the base letters decide first, so alberto comes before Alvaro, and accent and case only separate
// names that are otherwise equal.
TEST_F(Clients, TextSortsByTheSessionsLinguisticSort) {
    db.run("create table zanto.nomes (nome varchar2(20), codigo number)");
    // Codes follow the insertion order, from Zé with 1 to alvaro with 7.
    int code = 0;
    for (const char* name : {"Zé", "Bruno", "Álvaro", "alberto", "Alvaro", "Édson", "alvaro"})
        db.run(std::string("insert into zanto.nomes values ('") + name + "', " + std::to_string(++code) +
               ")");
    Rows expected = {{"alberto"}, {"Alvaro"}, {"alvaro"}, {"Álvaro"}, {"Bruno"}, {"Édson"}, {"Zé"}};
    EXPECT_EQ(db.run("select nome from zanto.nomes order by nome").rows, expected);
    // UNION drops the second 'Bruno' but must not merge Alvaro, alvaro and Álvaro, which sort
    // close together yet are different texts.
    EXPECT_EQ(db.run("select nome n from zanto.nomes union select 'Bruno' from dual order by 1").rows,
              expected);
    Rows reversed(expected.rbegin(), expected.rend());
    // UPPER makes Alvaro and alvaro equal, so the second key decides between them. The sort has to
    // apply to a function result and to a column of a subquery as well.
    EXPECT_EQ(
        db.run("select t.nome from (select nome from zanto.nomes) t order by upper(t.nome) desc, t.nome desc")
            .rows,
        reversed);
    // Numbers keep their numeric order.
    EXPECT_EQ(db.run("select codigo from zanto.nomes where codigo >= 5 order by codigo * 2 desc").rows,
              (Rows{{"7"}, {"6"}, {"5"}}));
}

TEST_F(Clients, WithClause) {
    // The second named query reads the first by its renamed column c, and names its own column
    // through a list in parentheses.
    auto r = db.run("WITH ativos AS (SELECT codigo_cliente c, data_cadastro FROM zanto_fin.cliente"
                    " WHERE data_cadastro IS NOT NULL), recentes (codigo) AS (SELECT c FROM ativos"
                    " WHERE data_cadastro > DATE '2024-01-01')"
                    " SELECT a.*, (SELECT count(*) FROM recentes) n FROM ativos a ORDER BY a.c");
    EXPECT_EQ(r.names, (std::vector<std::string>{"C", "DATA_CADASTRO", "N"}));
    ASSERT_EQ(r.rows.size(), 2u);
    // Alfa and Beta have a date, but only Alfa's falls after 01/01/2024, so the count beside each
    // row is 1.
    EXPECT_EQ(r.rows[0][2], "1");
    // The kind of a column has to be followed through a named query as well.
    auto kinds = db.translate("with t as (select data_cadastro d from zanto_fin.cliente) select d from t");
    ASSERT_EQ(kinds.columns.size(), 1u);
    EXPECT_EQ(kinds.columns[0].kind, ColumnKind::Date);
}

// ROWNUM is given out as rows pass the WHERE, so a condition on it acts as a limit and not as a
// filter on finished rows.
TEST_F(Clients, RownumLimitsRows) {
    EXPECT_EQ(db.run("select codigo_cliente from zanto_fin.cliente where rownum <= 2 order by 1").rows.size(),
              2u);
    EXPECT_EQ(db.run("select codigo_cliente from zanto_fin.cliente where rownum < 2").rows.size(), 1u);
    EXPECT_EQ(db.run("select codigo_cliente from zanto_fin.cliente where rownum = 1").rows.size(), 1u);
    // No row can be the second before there has been a first, so this equality returns nothing.
    EXPECT_EQ(db.run("select codigo_cliente from zanto_fin.cliente where rownum = 2").rows.size(), 0u);
    // A limit below 1 must give no rows. This needs care in SQLite, where a negative LIMIT means
    // no limit at all.
    EXPECT_EQ(db.run("select codigo_cliente from zanto_fin.cliente where rownum <= -1").rows.size(), 0u);
    EXPECT_EQ(db.run("select codigo_cliente from zanto_fin.cliente where rownum < 0").rows.size(), 0u);
    EXPECT_EQ(db.run("select codigo_cliente from zanto_fin.cliente where rownum <= 2.5").rows.size(), 2u);
    // Rows 1 and 2 are both below 2.5. Cutting the limit to 2 before applying the strict
    // comparison would leave only one.
    EXPECT_EQ(db.run("select codigo_cliente from zanto_fin.cliente where rownum < 2.5").rows.size(), 2u);
    EXPECT_EQ(
        db.run("select codigo_cliente from zanto_fin.cliente where :n >= rownum", {{"n", Param::num(3)}})
            .rows.size(),
        3u);
    // Limited as the rows pass the WHERE (Alfa and Beta), then sorted by a
    // column it does not return.
    auto sorted =
        db.run("select codigo_cliente from zanto_fin.cliente where rownum <= 2 order by razao_social desc");
    ASSERT_EQ(sorted.rows.size(), 2u);
    // Beta comes before Alfa in descending order. Sorting before limiting would have returned Gama
    // and Beta instead.
    EXPECT_EQ(sorted.rows[0][0], "2");
    EXPECT_EQ(sorted.rows[1][0], "1");
}

// The whole message is compared. A qualified name is reported with both parts in capitals and
// quotes, and an unknown alias is reported the same way as an unknown column. An unknown function
// is an invalid identifier too, while a known one with too few arguments has its own error.
TEST_F(Clients, UnknownNamesAreInvalidIdentifiers) {
    struct Case {
        const char* sql;
        const char* message;
    };
    for (const Case& c :
         {Case{"select nada from zanto_fin.cliente", "ORA-00904: \"NADA\": invalid identifier"},
          Case{"select c.nada from zanto_fin.cliente c", "ORA-00904: \"C\".\"NADA\": invalid identifier"},
          Case{"select x.codigo_cliente from zanto_fin.cliente c",
               "ORA-00904: \"X\".\"CODIGO_CLIENTE\": invalid identifier"},
          Case{"select foo(1) from dual", "ORA-00904: \"FOO\": invalid identifier"},
          Case{"select nvl(1) from dual", "ORA-00909: invalid number of arguments"}}) {
        try {
            db.translate(c.sql);
            ADD_FAILURE() << c.sql;
        } catch (const db::oracle::TranslateError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

} // namespace
