// The clients-per-agent report's shape for the benchmark: its data (regions,
// agents, clients and their links, grouped and ordered as the report reads
// them) and its layout (A4 landscape, a 44.7 mm page header, two group
// headers, a 14-column detail of 4.3 mm in 6 pt).
#pragma once

#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "report/Report.h"
#include "sqlite/Connection.h"
#include "sqlite/SessionImpl.h"

#include <sqlite3.h>

#include <memory>
#include <string>

namespace agentreport {

// The report's statement: agents' clients, grouped so each pair comes once.
inline const char* const kStatement =
    "SELECT TMP.CODIGO_REPRESENTANTE, TMP.RAZAO_SOCIAL_REPRESENTANTE, TMP.CODIGO_CLIENTE, TMP.CGC,\n"
    "       TMP.INSCRICAO_ESTADUAL, TMP.RAZAO_SOCIAL_CLIENTE, TMP.NOME_FANTAZIA, TMP.ENDERECO, TMP.BAIRRO,\n"
    "       TMP.FONE, TMP.FAX, TMP.CIDADE, TMP.UF, TMP.CEP, TMP.LIMITE_CREDITO, "
    "TMP.SEQUENCIAL_REGIAO_VENDA,\n"
    "       TMP.NOME, TMP.DESC_SITUACAO_CLIENTE, 'Venda ' || TMP.CODIGO_CLIENTE ULTIMA_VENDA, 'ATIVO' TIPO,\n"
    "       MOD(TMP.CODIGO_CLIENTE, 90) DIAS_SEM_COMPRA\n"
    "  FROM (SELECT R.CODIGO_REPRESENTANTE, R.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE, C.CODIGO_CLIENTE, "
    "C.CGC,\n"
    "               C.INSCRICAO_ESTADUAL, C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, C.NOME_FANTAZIA,\n"
    "               C.ENDERECO ||' '|| C.NUMERO ENDERECO, C.BAIRRO, C.FONE, C.FAX, C.CIDADE, C.UF, C.CEP,\n"
    "               C.LIMITE_CREDITO, C.SEQUENCIAL_REGIAO_VENDA, RV.NOME, SC.DESCRICAO "
    "DESC_SITUACAO_CLIENTE\n"
    "          FROM ZANTO_FIN.REPRESENTANTE R, ZANTO_FIN.SITUACAO_CLIENTE SC, ZANTO_FIN.REGIAO_VENDA RV,\n"
    "               ZANTO_FIN.CLIENTE_REPRESENTANTE CR, ZANTO_FIN.CLIENTE C\n"
    "         WHERE C.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA\n"
    "           AND CR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
    "           AND CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE\n"
    "           AND C.SEQUENCIAL_SITUACAO_CLIENTE = SC.SEQUENCIAL_SITUACAO_CLIENTE (+)\n"
    "         GROUP BY R.CODIGO_REPRESENTANTE, R.RAZAO_SOCIAL, C.CODIGO_CLIENTE, C.CGC, "
    "C.INSCRICAO_ESTADUAL,\n"
    "               C.RAZAO_SOCIAL, C.NOME_FANTAZIA, C.ENDERECO ||' '|| C.NUMERO, C.BAIRRO, C.FONE, C.FAX,\n"
    "               C.CIDADE, C.UF, C.CEP, C.LIMITE_CREDITO, C.SEQUENCIAL_REGIAO_VENDA, RV.NOME, "
    "SC.DESCRICAO) TMP\n"
    " ORDER BY TMP.SEQUENCIAL_REGIAO_VENDA, TMP.CODIGO_REPRESENTANTE, TMP.RAZAO_SOCIAL_CLIENTE";

// The same rows already in report order, read without sorting: what the
// engine costs before the first page when the database streams the rows.
inline const char* const kStreamedStatement = "SELECT * FROM ZANTO_FIN.REL_AGENTE";

// Builds the whole data set in its constructor: tables, generated rows, indexes, then the
// pre-sorted copy. The values come from the client number alone, so two runs with the same count
// hold the same rows.
struct Data {
    // In memory, or in a folder on disk (the memory runs, so the rows are not
    // counted as the process's memory).
    explicit Data(int clients, const QString& folder = {}) {
        session = folder.isEmpty() ? db::Session::openMemory() : db::Session::openFolder(folder, true);
        auto run = [this](const char* sql) { session->execute(QString::fromLatin1(sql)); };
        run("CREATE TABLE ZANTO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA NUMBER(6), NOME VARCHAR2(40))");
        run("CREATE TABLE ZANTO_FIN.SITUACAO_CLIENTE (SEQUENCIAL_SITUACAO_CLIENTE NUMBER(6),"
            " DESCRICAO VARCHAR2(40))");
        run("CREATE TABLE ZANTO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE NUMBER(6), RAZAO_SOCIAL "
            "VARCHAR2(60))");
        run("CREATE TABLE ZANTO_FIN.CLIENTE (CODIGO_CLIENTE NUMBER(10), CGC VARCHAR2(20),"
            " INSCRICAO_ESTADUAL VARCHAR2(20), RAZAO_SOCIAL VARCHAR2(60), NOME_FANTAZIA VARCHAR2(40),"
            " ENDERECO VARCHAR2(60), NUMERO VARCHAR2(10), BAIRRO VARCHAR2(30), FONE VARCHAR2(20),"
            " FAX VARCHAR2(20), CIDADE VARCHAR2(30), UF VARCHAR2(2), CEP VARCHAR2(9), LIMITE_CREDITO "
            "NUMBER(14,2),"
            " SEQUENCIAL_REGIAO_VENDA NUMBER(6), SEQUENCIAL_SITUACAO_CLIENTE NUMBER(6))");
        run("CREATE TABLE ZANTO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE NUMBER(10), CODIGO_REPRESENTANTE "
            "NUMBER(6))");
        // Ends the session's own transaction. The script below opens one with BEGIN, which SQLite
        // refuses while another is active on the connection.
        session->commit();
        // The count becomes the limit of the recursive counter that numbers the clients. That
        // counter emits 1 before it tests the limit, so a count of 0 still yields one client.
        const std::string n = std::to_string(clients);
        // Client 5 gets region 6, status 2, agent 156 and a limit of 52.50; client 6 has no
        // status, which exercises the statement's outer join. As 31 and 300 share no factor, any
        // 300 consecutive clients reach each agent once, and as 12 divides 300, an agent's clients
        // all fall in one region. 100,000 clients thus give 300 agent groups of about 333 rows.
        // One transaction covers the load, and the indexes follow the inserts so they are not
        // updated row by row.
        const std::string load =
            "BEGIN;"
            "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 12)"
            " INSERT INTO ZANTO_FIN.REGIAO_VENDA SELECT n, 'REGIAO ' || n FROM c;"
            "INSERT INTO ZANTO_FIN.SITUACAO_CLIENTE VALUES (1, 'NORMAL'), (2, 'ESPECIAL');"
            "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 300)"
            " INSERT INTO ZANTO_FIN.REPRESENTANTE SELECT n, 'REPRESENTACOES COMERCIAIS ' || n || ' LTDA' "
            "FROM c;"
            "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < " +
            n +
            ")"
            " INSERT INTO ZANTO_FIN.CLIENTE SELECT n, printf('%014d', n * 7919), printf('%09d', n),"
            " 'CLIENTE EXEMPLO DE RAZAO SOCIAL ' || n, 'FANTASIA ' || n, 'RUA DAS PALMEIRAS', n % 2000,"
            " 'CENTRO', '(54) 3333-' || printf('%04d', n % 10000), NULL, 'CIDADE ' || (n % 400), 'RS',"
            " printf('%05d-%03d', n % 99999, n % 1000), (n % 5000) * 10.5, 1 + n % 12,"
            " CASE WHEN n % 3 = 0 THEN NULL ELSE 1 + n % 2 END FROM c;"
            "INSERT INTO ZANTO_FIN.CLIENTE_REPRESENTANTE SELECT CODIGO_CLIENTE, 1 + (CODIGO_CLIENTE * 31) % "
            "300"
            " FROM ZANTO_FIN.CLIENTE;"
            "CREATE INDEX ZANTO_FIN.CLI_PK ON CLIENTE (CODIGO_CLIENTE);"
            "CREATE INDEX ZANTO_FIN.REP_PK ON REPRESENTANTE (CODIGO_REPRESENTANTE);"
            "CREATE INDEX ZANTO_FIN.REG_PK ON REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA);"
            "COMMIT;";
        sqlite3_exec(db::sqlite::connectionOf(*session), load.c_str(), nullptr, nullptr, nullptr);
        database = std::make_unique<db::Database>();
        database->attach(session->handle());
        // the streamed copy, in report order
        std::string copy = "CREATE TABLE ZANTO_FIN.REL_AGENTE AS ";
        // This text goes straight to SQLite, which does not know the (+) join, so the statement is
        // translated first. The last translated statement is the SELECT that completes the CREATE
        // TABLE. It must run after the load, since the copy holds only the rows present at that
        // moment, and its ORDER BY sets the order in which they are stored.
        copy += db::detail::SessionAccess::impl(*session)
                    .translate(QString::fromLatin1(kStatement))
                    ->statements.back();
        sqlite3_exec(db::sqlite::connectionOf(*session), copy.c_str(), nullptr, nullptr, nullptr);
    }
    // Declared before the database that is attached to it: members are destroyed in reverse order,
    // so the database goes first and its session is still alive then.
    std::unique_ptr<db::Session> session;
    std::unique_ptr<db::Database> database;
};

// The layout: positions in mm as the report designs them.
inline void build(report::Report& r, db::Query& query) {
    using namespace report;
    r.paper.orientation = Paper::Orientation::Landscape;
    r.paper.margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
    // The report keeps a pointer to the caller's query, which therefore has to outlive every run
    // of the report.
    r.dataPipeline = &query;
    // The printable width: 297 mm of A4 landscape less two margins of 6.35 mm. Full-width lines
    // and right-aligned items end at this edge, so a change of margin means recomputing their
    // positions.
    const double width = 284.3;
    auto font = [](double size, bool bold, bool italic) {
        Font f;
        f.size = size;
        f.bold = bold;
        f.italic = italic;
        return f;
    };

    Band& h = r.header;
    h.height = 44.7;
    h.dynamicHeight = true;
    auto& logo = h.add<Image>("ppImageLogo", 0, 0, 42.3, 16.4);
    logo.stretch = true;
    logo.maintainAspectRatio = false;
    h.add<Line>("ppLine1", 0, 16.9, width, 1);
    // 150 + 134.3 = 284.3, so the right-aligned title ends exactly at the printable edge, as does
    // the subtitle below it.
    auto& titulo = h.add<Label>("ppLabelClientes", 150, 2, 134.3, 8);
    titulo.caption = "Clientes por Agente - Razão Social";
    titulo.font = font(18, true, true);
    titulo.alignment = Alignment::Right;
    auto& sub = h.add<Label>("ppLabelPermissao", 150, 10, 134.3, 4);
    sub.caption = "Resultado considerando Permissão de Região de Venda";
    sub.font = font(8, false, true);
    sub.alignment = Alignment::Right;
    const char* captions[] = {"Região Venda:", "Agente:", "Cliente:", "Tipo Cliente:", "Classificação:"};
    // The bound must match the number of captions. Rows are 4 mm apart from 18 mm down; the fifth
    // starts at 34 and ends at 38, just above the line at 38.6.
    for (int i = 0; i < 5; ++i) {
        auto& c = h.add<Label>(QStringLiteral("ppCaption%1").arg(i), 0, 18 + i * 4, 34, 4);
        c.caption = QString::fromUtf8(captions[i]);
        c.font = font(8, false, true);
        c.alignment = Alignment::Right;
        auto& v = h.add<Label>(QStringLiteral("ppLbl%1").arg(i), 35.5, 18 + i * 4, 100, 4);
        v.caption = "0 - < Todos >";
        v.font = font(8, false, true);
    }
    auto& box = h.add<Shape>("ppShape1", 262, 20, 22, 6);
    box.brushColor = QColor(215, 215, 215);
    box.border = false;
    // Same left edge and width as the grey box, so centring the text in the label also centres it
    // in the box.
    auto& code = h.add<Label>("ppLabelCodigo", 262, 21, 22, 5);
    code.caption = "VEN113";
    code.font = font(9, true, false);
    code.alignment = Alignment::Center;
    // This line and the next enclose the column headings, which run from 39.5 to 43.5 mm, and the
    // second lies just inside the 44.7 mm header.
    h.add<Line>("ppLine2", 0, 38.6, width, 1);
    h.add<Line>("ppLine3", 0, 44.5, width, 1);

    // One entry describes both the heading and the detail field below it, so the two cannot drift
    // apart in position, width or alignment.
    struct Column {
        const char* heading;
        const char* field;
        double left, width;
        bool right;
        const char* format;
    };
    // Each column starts after the previous one ends (0.3 + 9.3 = 9.6, next at 10.3) and the last
    // ends at 283.2, inside the width. Widening one means moving those to its right. The field
    // names must be columns of the query; the streamed table has the same ones, being created from
    // the main statement.
    const Column columns[] = {
        {"Código", "CODIGO_CLIENTE", 0.3, 9.3, true, ""},
        {"Razão Social do Cliente", "RAZAO_SOCIAL_CLIENTE", 10.3, 36.5, false, ""},
        {"Fantasia", "NOME_FANTAZIA", 48.2, 27.8, false, ""},
        {"Endereço", "ENDERECO", 77.3, 36.5, false, ""},
        {"Bairro", "BAIRRO", 116.2, 22.0, false, ""},
        {"Município", "CIDADE", 138.9, 23.3, false, ""},
        {"Cep", "CEP", 163.0, 12.2, false, ""},
        {"UF", "UF", 176.2, 3.4, false, ""},
        {"Fone", "FONE", 180.7, 16.7, false, ""},
        {"Última Venda", "ULTIMA_VENDA", 198.4, 11.9, false, ""},
        {"Limite Crédito", "LIMITE_CREDITO", 211.1, 15.1, true, ",0.00"},
        {"Situação", "DESC_SITUACAO_CLIENTE", 228.6, 18.5, false, ""},
        {"Dias Sem Compra", "DIAS_SEM_COMPRA", 248.4, 6.4, true, ""},
        {"Situação Cliente", "TIPO", 256.9, 26.3, false, ""},
    };
    r.detail.height = 4.3;
    for (const Column& c : columns) {
        // The field name completes the component name, so a field listed twice would produce two
        // components with the same name.
        auto& head = h.add<Label>(QStringLiteral("ppHead_%1").arg(c.field), c.left, 39.5, c.width, 4);
        head.caption = QString::fromUtf8(c.heading);
        head.font = font(7, true, false);
        head.alignment = c.right ? Alignment::Right : Alignment::Left;
        auto& f = r.detail.add<DBText>(QStringLiteral("ppDB_%1").arg(c.field), c.left, 0.5, c.width, 3.5);
        f.dataField = c.field;
        f.font = font(6, false, false);
        f.alignment = c.right ? Alignment::Right : Alignment::Left;
        f.displayFormat = c.format;
    }

    // Groups go from outer to inner, region and then agent, in step with the first two ORDER BY
    // keys of the statement. Rows in another order would scatter a group over several headers.
    Group& regiao = r.addGroup("SEQUENCIAL_REGIAO_VENDA");
    regiao.header.height = 5.8;
    auto bold9 = font(9, true, false);
    auto& lr = regiao.header.add<Label>("ppLabelRegiaoVenda", 0, 0.5, 30, 4.5);
    lr.caption = "Região de Venda: ";
    lr.font = bold9;
    // Code, dash and name form one run: the right-aligned code ends at 37 + 14.3 = 51.3, where the
    // dash starts, and the name follows at 54.0.
    auto& c12 = regiao.header.add<DBText>("ppDBText12", 37, 0.5, 14.3, 4.5);
    c12.dataField = "SEQUENCIAL_REGIAO_VENDA";
    c12.font = bold9;
    c12.alignment = Alignment::Right;
    auto& d1 = regiao.header.add<Label>("ppLabelTraco2", 51.3, 0.5, 2.7, 4.5);
    d1.caption = "-";
    d1.font = bold9;
    d1.alignment = Alignment::Center;
    auto& c13 = regiao.header.add<DBText>("ppDBText13", 54.0, 0.5, 100, 4.5);
    c13.dataField = "NOME";
    c13.font = bold9;
    regiao.header.add<Line>("ppLineRegiao", 0, 5.3, width, 0.5).position = Line::Position::Top;

    Group& agente = r.addGroup("CODIGO_REPRESENTANTE");
    // The closing line fills the last half millimetre, 5.85 + 0.5 = 6.35, so the height and the
    // line have to be changed together.
    agente.header.height = 6.35;
    auto& la = agente.header.add<Label>("ppLabelAgente", 0, 1, 30, 4.5);
    la.caption = "Agente:";
    la.font = bold9;
    // Uses the same left edges and widths as the region header, so codes, dashes and names line up
    // between the two group levels.
    auto& ca = agente.header.add<DBText>("ppDBTextAgente", 37, 1, 14.3, 4.5);
    ca.dataField = "CODIGO_REPRESENTANTE";
    ca.font = bold9;
    ca.alignment = Alignment::Right;
    auto& d2 = agente.header.add<Label>("ppLabelTraco1", 51.3, 1, 2.7, 4.5);
    d2.caption = "-";
    d2.font = bold9;
    d2.alignment = Alignment::Center;
    auto& na = agente.header.add<DBText>("ppDBTextNomeAgente", 54.0, 1, 120, 4.5);
    na.dataField = "RAZAO_SOCIAL_REPRESENTANTE";
    na.font = bold9;
    agente.header.add<Line>("ppLineAgente", 0, 5.85, width, 0.5);

    r.footer.height = 6;
    auto& user = r.footer.add<Label>("ppNomeUsuario", 0, 1, 100, 4);
    user.caption = "Usuário: BENCH";
    user.font = font(7, false, false);
    // 200 + 84.3 again reaches the right edge, while the user label stops at 100, so the two
    // footer texts cannot meet.
    auto& pagina = r.footer.add<SystemVariable>("ppPagina", 200, 1, 84.3, 4);
    pagina.kind = SystemVariable::Kind::PageText;
    pagina.font = font(7, false, false);
    pagina.alignment = Alignment::Right;
}

} // namespace agentreport
