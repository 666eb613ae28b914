// Translation time of real statements of the system (Oracle text to SQLite
// text, names resolved through the session's catalog), against the nearest
// limit: SQLite preparing the translated text. Prints "ratio <translate/prepare>"
// per statement.
#include "db/Session.h"
#include "oracle/Translator.h"
#include "sqlite/Connection.h"
#include "sqlite/SessionImpl.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// The name becomes the part after the slash in "translate/<name>" and "prepare/<name>", which is
// how the reporter pairs the two times. It therefore has to be unique in the list.
struct Statement {
    const char* name;
    const char* sql;
};

// The statements range from a one-table select to a report with outer joins, DECODE, EXISTS and a
// grouped subquery, with a PL/SQL block and a package function between them. They are translated
// and prepared but not run, so their parameters need no values and their tables no rows. A new
// entry needs its tables in the schema below and its routines registered in session().
const std::vector<Statement> statements = {
    {"handover", "select * from zanto.zanto_session where name like '*BDE*%' order by n_value"},
    {"company_name", "select RAZAO_SOCIAL NOME from ZANTO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"},
    {"current_company", "select ZANTO.PKG_ZANTO.Get_Empresa EMPRESA from dual"},
    {"block", "BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(:empresa); END;"},
    {"search_wrapper", "SELECT T.*  FROM (\n"
                       "select distinct c.codigo_cliente \"Código\", c.razao_social \"Razão Social\"\n"
                       "from zanto_fin.cliente c, zanto_fin.cliente_representante cr\n"
                       "where c.codigo_cliente = cr.codigo_cliente and cr.data_exclusao is null\n"
                       ") T \n/* Clausula WHERE */\nWHERE \"Razão Social\" LIKE :valor\n/* Clausula ORDER BY "
                       "*/\nORDER BY \"Código\""},
    {"report_region",
     "SELECT TMP.CODIGO_REPRESENTANTE, TMP.RAZAO_SOCIAL_REPRESENTANTE, TMP.CODIGO_CLIENTE, "
     "TMP.RAZAO_SOCIAL_CLIENTE,"
     " TMP.ENDERECO, TMP.LIMITE_CREDITO, TMP.NOME, TMP.DESC_SITUACAO_CLIENTE,"
     " SUBSTR(ZANTO_VEN.ULTIMA_VENDA(TMP.CODIGO_CLIENTE), 1,30) ULTIMA_VENDA,"
     " TRUNC(SYSDATE - "
     "NVL(ZANTO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.GET_DATA_ULTIMA_COMPRA_CLIENTE(TMP.CODIGO_CLIENTE,"
     "TMP.CGC_BASE),SYSDATE))DIAS_SEM_COMPRA\n"
     "FROM (SELECT R.CODIGO_REPRESENTANTE, R.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE, C.CODIGO_CLIENTE,"
     " C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, C.ENDERECO ||' '|| C.NUMERO ENDERECO, C.LIMITE_CREDITO, RV.NOME,"
     " C.CGC_BASE, SC.DESCRICAO DESC_SITUACAO_CLIENTE\n"
     " FROM ZANTO_FIN.REPRESENTANTE R, ZANTO_FIN.TIPO_CLIENTE TC, ZANTO_FIN.SITUACAO_CLIENTE SC,"
     " ZANTO_FIN.REGIAO_VENDA RV, ZANTO_FIN.CLIENTE_REPRESENTANTE CR, ZANTO_FIN.CLIENTE C,"
     " (SELECT VISUALIZAR_REGIOES FROM ZANTO_RH.FUNCIONARIO WHERE USERNAME = USER) FU\n"
     " WHERE C.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA\n"
     " AND CR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
     " AND CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE\n"
     " AND C.SEQUENCIAL_SITUACAO_CLIENTE = SC.SEQUENCIAL_SITUACAO_CLIENTE (+)\n"
     " AND C.SEQUENCIAL_TIPO_CLIENTE = TC.SEQUENCIAL_TIPO_CLIENTE (+)\n"
     " AND RV.SEQUENCIAL_REGIAO_VENDA = DECODE(:REGIAO, 0, RV.SEQUENCIAL_REGIAO_VENDA, :REGIAO)\n"
     " AND R.CODIGO_REPRESENTANTE = DECODE(:REPRESENTANTE, 0, R.CODIGO_REPRESENTANTE, :REPRESENTANTE)\n"
     " AND C.CODIGO_CLIENTE = DECODE(:CODIGO_CLIENTE, 0, C.CODIGO_CLIENTE, :CODIGO_CLIENTE)\n"
     " AND NVL(TC.CODIGO_TIPO_CLIENTE ,0)= DECODE(:CODIGO_TIPO_CLIENTE, 0, NVL(TC.CODIGO_TIPO_CLIENTE,0) ,"
     " :CODIGO_TIPO_CLIENTE)\n"
     " AND CR.DATA_EXCLUSAO IS NULL\n"
     " AND (FU.VISUALIZAR_REGIOES = 1 OR (FU.VISUALIZAR_REGIOES = 0 AND EXISTS (SELECT 1 FROM"
     " ZANTO_FIN.REGIAO_USUARIO RU WHERE RU.SEQUENCIAL_REGIAO_VENDA = C.SEQUENCIAL_REGIAO_VENDA"
     " AND RU.USUARIO = USER)))\n"
     " GROUP BY R.CODIGO_REPRESENTANTE, R.RAZAO_SOCIAL, C.CODIGO_CLIENTE, C.RAZAO_SOCIAL,"
     " C.ENDERECO ||' '|| C.NUMERO, C.LIMITE_CREDITO, RV.NOME, C.CGC_BASE, SC.DESCRICAO) TMP\n"
     "ORDER BY TMP.CODIGO_REPRESENTANTE, TMP.RAZAO_SOCIAL_CLIENTE"},
};

// Every table the statements name, apart from DUAL, with the columns they use. Names are resolved
// against the catalog these definitions fill, and SQLite also looks up tables and columns when it
// prepares the translated text.
const char* const schema[] = {
    "CREATE TABLE ZANTO.ZANTO_SESSION (NAME VARCHAR2(100), N_VALUE NUMBER, S_VALUE VARCHAR2(255))",
    "CREATE TABLE ZANTO_FIS.EMPRESA (CODIGO_EMPRESA NUMBER(5), RAZAO_SOCIAL VARCHAR2(60), LOGOTIPO BLOB)",
    "CREATE TABLE ZANTO_FIN.CLIENTE (CODIGO_CLIENTE NUMBER(10), RAZAO_SOCIAL VARCHAR2(60), ENDERECO "
    "VARCHAR2(60),"
    " NUMERO VARCHAR2(10), LIMITE_CREDITO NUMBER(12,2), CGC_BASE VARCHAR2(8), SEQUENCIAL_REGIAO_VENDA "
    "NUMBER(10),"
    " SEQUENCIAL_SITUACAO_CLIENTE NUMBER(10), SEQUENCIAL_TIPO_CLIENTE NUMBER(10))",
    "CREATE TABLE ZANTO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE NUMBER(10), CODIGO_REPRESENTANTE "
    "NUMBER(10),"
    " DATA_EXCLUSAO DATE)",
    "CREATE TABLE ZANTO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE NUMBER(10), RAZAO_SOCIAL VARCHAR2(60))",
    "CREATE TABLE ZANTO_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE NUMBER(10), CODIGO_TIPO_CLIENTE NUMBER(5))",
    "CREATE TABLE ZANTO_FIN.SITUACAO_CLIENTE (SEQUENCIAL_SITUACAO_CLIENTE NUMBER(10), DESCRICAO "
    "VARCHAR2(40))",
    "CREATE TABLE ZANTO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA NUMBER(10), NOME VARCHAR2(40))",
    "CREATE TABLE ZANTO_FIN.REGIAO_USUARIO (SEQUENCIAL_REGIAO_VENDA NUMBER(10), USUARIO VARCHAR2(30))",
    "CREATE TABLE ZANTO_RH.FUNCIONARIO (USERNAME VARCHAR2(30), VISUALIZAR_REGIOES NUMBER(1))",
};

// One in-memory session for all benchmarks, built by a lambda that runs on the first call. That
// call comes before a timing loop starts, so creating the schema is not measured.
db::Session& session() {
    static std::unique_ptr<db::Session> s = [] {
        auto created = db::Session::openMemory();
        for (const char* ddl : schema)
            created->execute(QString::fromUtf8(ddl));
        // Stands in for the routines the statements mention. Preparing a statement does not run
        // it, so a body that returns an empty value is enough; what matters is that the names are
        // known.
        auto noop = [](db::Session&, const std::vector<db::Value>&) { return db::Value(); };
        for (const char* routine :
             {"ZANTO.PKG_ZANTO.GET_EMPRESA", "ZANTO.PKG_ZANTO.SET_EMPRESA", "ZANTO_VEN.ULTIMA_VENDA",
              "ZANTO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.GET_DATA_ULTIMA_COMPRA_CLIENTE"})
            created->registerRoutine(QString::fromUtf8(routine), db::RoutineKind::Function, noop);
        return created;
    }();
    return *s;
}

// The catalog is fetched ahead of the loop, and each pass hands the complete Oracle text to the
// translator, so parsing, name resolution and writing the SQLite text are all in the figure.
void translateStatement(benchmark::State& state, const char* sql) {
    auto& catalog = db::detail::SessionAccess::impl(session());
    for (auto _ : state)
        benchmark::DoNotOptimize(db::oracle::translate(sql, catalog));
}

// Translates once outside the loop and then times SQLite compiling the result, which is the limit
// the translation is compared with.
void prepareTranslated(benchmark::State& state, const char* sql) {
    auto t = db::oracle::translate(sql, db::detail::SessionAccess::impl(session()));
    // A reference into t, which has to outlive the loop. Where a translation yields several
    // statements, the first one is timed.
    const std::string& text = t.statements.front();
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db::sqlite::connectionOf(session()), text.c_str(), -1, &stmt, nullptr) !=
            SQLITE_OK) {
            // Reports SQLite's own message, for example for a table absent from the schema. The
            // break leaves the loop after the error, and nothing needs finalizing because SQLite
            // sets the statement to null when preparing fails.
            state.SkipWithError(sqlite3_errmsg(db::sqlite::connectionOf(session())));
            break;
        }
        sqlite3_finalize(stmt);
    }
}

// Prints the usual console table and collects one ratio line per statement on the side, for main
// to print once the table is complete.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The library calls this as results come in, not once at the end, so the translate time has to
    // be remembered until the matching prepare time arrives in a later call.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            std::string name = run.benchmark_name();
            double perIteration = run.GetAdjustedCPUTime();
            // Splits at the first slash: "translate/report_region" gives the kind "translate" and
            // the statement "report_region". A name without a slash has no partner and is passed
            // over.
            auto slash = name.find('/');
            if (slash == std::string::npos) continue;
            std::string kind = name.substr(0, slash), statement = name.substr(slash + 1);
            if (kind == "translate") translated_[statement] = perIteration;
            // Works only when translate was reported before prepare. If a filter on the command
            // line leaves translate out, no ratio is made for that statement.
            if (kind == "prepare" && translated_.count(statement)) {
                char line[200];
                // Times are in nanoseconds, the library's default unit, hence the division by 1000
                // for microseconds. A translation of 5000 ns against a prepare of 2000 ns prints
                // 2.50 and 5.0 us.
                std::snprintf(line, sizeof line, "ratio %s translate/prepare %.2f (translate %.1f us)",
                              statement.c_str(), translated_[statement] / perIteration,
                              translated_[statement] / 1000.0);
                ratios.push_back(line);
            }
        }
    }

    std::vector<std::string> ratios; // printed after the table

private:
    std::map<std::string, double> translated_;
};

} // namespace

int main(int argc, char** argv) {
    for (const auto& s : statements) {
        // Translate is registered ahead of prepare for each statement because the reporter needs
        // them in that order. The SQL pointer is passed on to the benchmark function and used
        // later, which is fine for string literals.
        benchmark::RegisterBenchmark((std::string("translate/") + s.name).c_str(), translateStatement, s.sql);
        benchmark::RegisterBenchmark((std::string("prepare/") + s.name).c_str(), prepareTranslated, s.sql);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    // Printed after the run so the ratios stand together below the table and not between its rows.
    for (const auto& line : reporter.ratios)
        std::printf("%s\n", line.c_str());
    benchmark::Shutdown();
    return 0;
}
