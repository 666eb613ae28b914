// A small grouped report over a table of 60 clients: three regions of 20
// rows, agents of 7 rows inside them, a page header whose filter memo makes it
// taller, a detail band whose observation memo grows, a page footer with the
// page number and a summary.
#pragma once

#include "DbFixture.h"
#include "report/Report.h"

namespace reporttest {

// Fills a database table with 60 numbered clients and builds a grouped report over it, so that
// tests can look for known rows, groups and pages. SetUp creates and fills the table, gives the
// query its text and then has build() lay out the bands and point the report at the query. Neither
// step opens the query, so reading starts when a test runs the report. Band positions and heights
// are in millimetres, and the tests rely on the resulting split into two pages.
class SampleReport : public dbtest::DbFixture {
protected:
    // Exactly three regions come out of 60 rows; a 61st row would open region 4 and move the last
    // client that tests look for, Cli60.
    static constexpr int kRows = 60;
    static constexpr int kLongRow = 5; // its observation wraps to three lines

    void SetUp() override {
        DbFixture::SetUp();
        exec("CREATE TABLE ZANTO.ITEM (CODIGO NUMBER(10), NOME VARCHAR2(40), REGIAO NUMBER(4),"
             " AGENTE NUMBER(4), VALOR NUMBER(12,2), OBS VARCHAR2(400))");
        for (int i = 1; i <= kRows; ++i) {
            const int regiao = 1 + (i - 1) / 20;
            exec("INSERT INTO ZANTO.ITEM VALUES (:c, :n, :r, :a, :v, :o)",
                 {{"c", db::Value::integer(1000 + i)},
                  {"n", db::Value::text(QStringLiteral("Cli%1").arg(i))},
                  {"r", db::Value::integer(regiao)},
                  {"a", db::Value::integer(regiao * 10 + ((i - 1) % 20) / 7)},
                  {"v", db::Value::fromDouble(i * 1000.5)},
                  {"o",
                   db::Value::text(i == kLongRow ? QStringLiteral("alfa beta gama delta epsilon zeta eta "
                                                                  "teta iota capa lambda mi ni csi omicron "
                                                                  "pi ro sigma tau ipsilon fi")
                                                 : QString())}});
        }
        // Grouped rows must arrive together, so the sort follows the nesting of the groups; CODIGO
        // is unique and fixes the order inside an agent.
        query.sql().setText("SELECT CODIGO, NOME, REGIAO, AGENTE, VALOR, OBS FROM ZANTO.ITEM\n"
                            "ORDER BY REGIAO, AGENTE, CODIGO");
        build();
    }
    void TearDown() override {
        query.close();
        DbFixture::TearDown();
    }

    void build() {
        using namespace report;
        r.paper.margins = QMarginsF(10, 10, 10, 10);
        r.dataPipeline = &query;

        Font title;
        title.size = 12;
        title.bold = true;
        r.header.height = 20;
        r.header.dynamicHeight = true;
        r.header.add<Label>("lbTitulo", 0, 0, 100, 6).caption = "Cabecalho";
        r.header.find("lbTitulo")->tag = 0;
        static_cast<Label*>(r.header.find("lbTitulo"))->font = title;
        auto& filtro = r.header.add<Memo>("mmFiltro", 0, 8, 150, 4);
        filtro.stretch = true;
        filtro.font.size = 8;
        // The memo gets its text only at print time. Three lines of 8 point type need at least 24
        // pt, about 8.5 mm, so the 4 mm box has to stretch.
        r.header.beforePrint = [&filtro] { filtro.lines = {"FiltroA", "FiltroB", "FiltroC"}; };
        r.header.add<Label>("lbColunas", 0, 14, 40, 4).caption = "Colunas";
        r.header.add<Line>("lnCabecalho", 0, 19, r.paper.printableWidth(), 1).weight = 0.75;

        Group& regiao = r.addGroup("REGIAO");
        regiao.header.height = 8;
        regiao.header.add<Label>("lbRegiao", 0, 1, 20, 5).caption = "Regiao:";
        regiao.header.add<DBText>("dbRegiao", 20, 1, 10, 5).dataField = "REGIAO";
        Group& agente = r.addGroup("AGENTE");
        agente.header.height = 6;
        agente.header.add<Label>("lbAgente", 5, 1, 20, 4).caption = "Agente:";
        agente.header.add<DBText>("dbAgente", 25, 1, 10, 4).dataField = "AGENTE";
        agente.footer.height = 5;
        agente.footer.add<Label>("lbFimAgente", 5, 0, 20, 4).caption = "FimAgente";
        agente.footer.add<DBText>("dbFimAgente", 25, 0, 10, 4).dataField = "AGENTE";

        // Sixty rows of 5 mm, nine agents of 11 mm, three regions of 8 mm and the 10 mm summary
        // make 433 mm before any growth. An A4 page has 277 mm between these margins, so the
        // report needs a second page.
        r.detail.height = 5;
        r.detail.dynamicHeight = true;
        auto& codigo = r.detail.add<DBText>("dbCodigo", 0, 0, 15, 4);
        codigo.dataField = "CODIGO";
        codigo.alignment = Alignment::Right;
        r.detail.add<DBText>("dbNome", 20, 0, 40, 4).dataField = "NOME";
        auto& valor = r.detail.add<DBText>("dbValor", 100, 0, 30, 4);
        valor.dataField = "VALOR";
        valor.alignment = Alignment::Right;
        valor.displayFormat = ",0.00";
        auto& obs = r.detail.add<DBMemo>("dbObs", 135, 0, 50, 4);
        obs.dataField = "OBS";
        obs.stretch = true;
        obs.font.size = 8;

        r.footer.height = 8;
        auto& pagina = r.footer.add<SystemVariable>("svPagina", 0, 2, 40, 5);
        pagina.kind = SystemVariable::Kind::PageText;

        r.summary.height = 10;
        r.summary.add<Label>("lbTotal", 0, 2, 60, 5).caption = "TotalGeral";
    }

    // Declared before the report, which keeps a pointer to it, so the query is destroyed after the
    // report.
    db::Query query;
    report::Report r;
};

constexpr double mmToPt(double mm) {
    return mm * 72.0 / 25.4;
}

} // namespace reporttest
