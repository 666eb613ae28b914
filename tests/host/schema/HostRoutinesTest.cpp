/*
 * Exercises the host database's tables and PL/SQL routines through SQL text and checks the values,
 * error codes and messages that come back. Except for the company test, which opens two sessions
 * on one folder, the tests work on the fixture's session through its exec, scalar and count
 * helpers. Rows go in first, parents before children, then a routine is called and its answer is
 * compared with figures worked out by hand from those rows. Several routines keep state in the
 * session (current company, pending inconsistencies, purchase cache, NLS settings), so the order
 * of calls inside a test is part of what it checks.
 */
#include "HostDbFixture.h"

#include <QTemporaryDir>
#include <cstdint>
#include <iterator>
#include <span>

using db::Value;

namespace {

// Reduces the outcome of a call to a number that EXPECT_EQ can compare: the code of the
// DatabaseError it throws, or 0 when it returns normally. Exceptions of another type are not
// caught here and fail the test by themselves.
int errorCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const db::DatabaseError& e) {
        return e.code();
    }
    return 0;
}

} // namespace

using HostSchema = HostDbFixture;

TEST_F(HostSchema, EveryTableTheModuleReadsExists) {
    const char* tables[] = {"ZANTO.ZANTO_SESSION",
                            "ZANTO.CONFIG_ZANTO",
                            "ZANTO.CLAUSULA_IN",
                            "ZANTO.ESTADO",
                            "ZANTO.MUNICIPIO",
                            "ZANTO.USUARIO",
                            "ZANTO.USUARIO_EMPRESA",
                            "ZANTO.MENSAGEM_ERRO_RESTRICAO",
                            "ZANTO_FIS.EMPRESA",
                            "ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO",
                            "ZANTO_VEN.ENTIDADE",
                            "ZANTO_VEN.V_ENTIDADE",
                            "ZANTO_FIN.REGIAO_VENDA",
                            "ZANTO_FIN.REGIAO_USUARIO",
                            "ZANTO_FIN.TIPO_CLIENTE",
                            "ZANTO_FIN.SITUACAO_CLIENTE",
                            "ZANTO_FIN.REPRESENTANTE",
                            "ZANTO_FIN.REGIAO_REPRESENTANTE",
                            "ZANTO_FIN.CLIENTE",
                            "ZANTO_FIN.CLIENTE_REPRESENTANTE",
                            "ZANTO_FIN.HISTORICO_BLOQUEIO_CLIENTE",
                            "ZANTO_VEN.EQUIPE_VENDA",
                            "ZANTO_VEN.EQUIPE_VENDA_USUARIO",
                            "ZANTO_VEN.EQUIPE_VENDA_MEMBRO",
                            "ZANTO_VEN.HISTORICO_VENDA_CLIENTE",
                            "ZANTO_RH.FUNCIONARIO"};
    // A missing table surfaces as an exception from count, and the name is streamed so that the
    // failure tells which one. EXPECT rather than ASSERT lets the loop go on and report every
    // missing table in one run.
    for (const char* t : tables)
        EXPECT_NO_THROW(count(QString::fromLatin1(t))) << t;
    // These two tables are already filled when the test body starts, since nothing here inserts
    // into them. Other tests lean on that: the NLS test updates CONFIG_ZANTO without a WHERE
    // clause, and the state of a client is checked against ESTADO.
    EXPECT_EQ(count(QStringLiteral("ZANTO.CONFIG_ZANTO")), 1);
    EXPECT_EQ(count(QStringLiteral("ZANTO.ESTADO")), 28);
}

// Two sessions on the same data each set a different company, and neither may see the other's
// choice. A refused SET_EMPRESA must also leave the earlier choice in place.
TEST_F(HostSchema, CurrentCompanyIsPerSessionAndMustExistAndBeActive) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Both sessions are declared after the temporary folder, so they are destroyed, and the
    // database closed, before the folder is removed. Only this first one creates the tables; the
    // second finds them in the folder and installs just the routines, which each session needs for
    // itself.
    auto a = db::Session::openFolder(dir.path() + "/db", true);
    hostdb::createHostSchema(*a);
    hostdb::installHostObjects(*a);
    for (int c : {1, 2})
        a->execute(
            QStringLiteral("INSERT INTO ZANTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (:c, 'X')"),
            {{QStringLiteral("c"), Value::integer(c)}});
    a->execute(QStringLiteral(
        "INSERT INTO ZANTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, ATIVA) VALUES (3, 'Y', 0)"));
    // Without this commit the second session could not see the three companies, and its
    // SET_EMPRESA(2) would be refused as an unknown company.
    a->commit();
    auto b = db::Session::openFolder(dir.path() + "/db");
    hostdb::installHostObjects(*b);

    // Asks the package itself for the company, through a fresh Database attached to the given
    // session's handle. The raw Value is returned, not a number, so that a caller can tell "no
    // company set yet" (null) from a company code.
    const auto current = [](db::Session& s) {
        db::Database d(QStringLiteral("HOSTDB_COMPANY"));
        d.attach(s.handle());
        db::Query q(d);
        q.sql().setText(QStringLiteral("select ZANTO.PKG_ZANTO.Get_Empresa EMPRESA from dual"));
        q.open();
        return q.fieldByName(QStringLiteral("EMPRESA")).value();
    };
    EXPECT_TRUE(current(*a).isNull());
    a->execute(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(:empresa); END;"),
               {{QStringLiteral("empresa"), Value::fromDouble(1)}});
    b->execute(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(:empresa); END;"),
               {{QStringLiteral("empresa"), Value::fromDouble(2)}});
    EXPECT_EQ(current(*a).asInteger(), 1);
    EXPECT_EQ(current(*b).asInteger(), 2);

    // The two refusals have different codes: company 99 was never inserted and gives 20002, while
    // company 3 exists but has ATIVA 0 and gives 20003.
    EXPECT_EQ(errorCode([&] { a->execute(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(99); END;")); }),
              20002);
    EXPECT_EQ(errorCode([&] { a->execute(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(3); END;")); }),
              20003);
    EXPECT_EQ(current(*a).asInteger(), 1) << "a refused company leaves the current one";

    // The current company works in a where clause, as the logo lookup uses it.
    db::Database d(QStringLiteral("HOSTDB_WHERE"));
    // Session b chose company 2, so of the three companies stored only row 2 may come back. A
    // function that answered null here, or took the choice of session a, would give no row or row
    // 1.
    d.attach(b->handle());
    db::Query q(d);
    q.sql().setLines({QStringLiteral("SELECT CODIGO_EMPRESA FROM ZANTO_FIS.EMPRESA"),
                      QStringLiteral(" WHERE CODIGO_EMPRESA = ZANTO.PKG_ZANTO.GET_EMPRESA")});
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(0).asInteger(), 2);
}

TEST_F(HostSchema, PermissaoEmpresaFollowsTheUsersCompanies) {
    company(1);
    company(2);
    company(3, 0);
    exec(QStringLiteral("INSERT INTO ZANTO.USUARIO (USERNAME, NOME, ATIVO, ACESSA_TODAS_EMPRESAS) VALUES "
                        "('TODAS', 'T', 1, 1)"));
    exec(QStringLiteral("INSERT INTO ZANTO.USUARIO (USERNAME, NOME, ATIVO, ACESSA_TODAS_EMPRESAS) VALUES "
                        "('UMA', 'U', 1, 0)"));
    exec(QStringLiteral("INSERT INTO ZANTO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('UMA', 2)"));
    exec(QStringLiteral("INSERT INTO ZANTO.USUARIO (USERNAME, NOME, ATIVO, ACESSA_TODAS_EMPRESAS) VALUES "
                        "('DESLIGADO', 'D', 0, 1)"));
    // TODAS has access to all companies, yet is refused 3, which was set up with 0, and 9, which
    // does not exist. UMA gets only company 2, the one linked in USUARIO_EMPRESA. DESLIGADO has
    // the same access flag as TODAS but ATIVO 0, which outweighs it, and NINGUEM has no USUARIO
    // row at all.
    struct Case {
        const char* user;
        int empresa;
        int expected;
    } cases[] = {
        {"TODAS", 1, 1}, {"TODAS", 2, 1}, {"TODAS", 3, 0},     {"TODAS", 9, 0},
        {"UMA", 1, 0},   {"UMA", 2, 1},   {"DESLIGADO", 1, 0}, {"NINGUEM", 1, 0},
    };
    for (const Case& c : cases) {
        // PERMISSAO_EMPRESA receives only the company; the user comes from the session. The user
        // therefore has to be switched before each query, or the case would be answered for the
        // previous user.
        session->setUser(QString::fromLatin1(c.user));
        EXPECT_EQ(scalar(QStringLiteral("SELECT ZANTO.PERMISSAO_EMPRESA(:e) FROM DUAL"),
                         {{QStringLiteral("e"), Value::integer(c.empresa)}})
                      .asInteger(),
                  c.expected)
            << c.user << " " << c.empresa;
    }
}

TEST_F(HostSchema, MensagemErroTranslatesARealFailureAndUsesConstraintTexts) {
    // Runs a statement that is expected to fail and hands back the raw error text. If it succeeds,
    // the empty string returned cannot match the expected error, so the case fails instead of
    // passing unnoticed.
    const auto failure = [this](const QString& sql) {
        try {
            exec(sql);
        } catch (const db::DatabaseError& e) {
            return e.message();
        }
        return QString();
    };
    const QString sql = QStringLiteral("select zanto.pkg_erro.mensagem_erro(:1) mensagem from dual");
    const auto mensagem = [&](const QString& raw) {
        return scalar(sql, {{QStringLiteral("1"), Value::text(raw)}}).asString();
    };
    // The seed gives every later statement something to collide with: region 1 and client 7 for
    // the duplicate keys, and the link between client 7 and agent 3 for the refused delete. The
    // region comes first because the client refers to it.
    exec(QStringLiteral(
        "INSERT INTO ZANTO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (1, 'Sul')"));
    exec(QStringLiteral("INSERT INTO ZANTO_FIN.CLIENTE (CODIGO_CLIENTE, TIPO_PESSOA, RAZAO_SOCIAL, "
                        "SEQUENCIAL_REGIAO_VENDA) VALUES (7, 'J', 'Cliente', 1)"));
    exec(QStringLiteral(
        "INSERT INTO ZANTO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (3, 'Agente')"));
    exec(QStringLiteral(
        "INSERT INTO ZANTO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES (7, 3)"));
    // Adds a text for one constraint only. The messages expected for PK_CLIENTE, FK_CLIENTE_REGIAO
    // and FK_CLIENTE_REPR_CLIENTE are not inserted here, and PK_REGIAO_VENDA shows the fallback: a
    // general sentence followed by the name of the constraint.
    exec(QStringLiteral("INSERT INTO ZANTO.MENSAGEM_ERRO_RESTRICAO (NOME_RESTRICAO, MENSAGEM) "
                        "VALUES ('ZANTO_FIN.FK_CLIENTE_ESTADO', 'UF do cliente não cadastrada.')"));

    // Each failure names its constraint as Oracle does, and the
    // installation's text for that constraint is the message.
    const struct {
        const char* statement;
        const char* error;
        const char* message;
    } cases[] = {
        {"INSERT INTO ZANTO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (1, 'Sul de novo')",
         "ORA-00001: unique constraint (ZANTO_FIN.PK_REGIAO_VENDA) violated",
         "Registro duplicado: já existe um cadastro com estes dados.\nRestrição: ZANTO_FIN.PK_REGIAO_VENDA"},
        {"INSERT INTO ZANTO_FIN.CLIENTE (CODIGO_CLIENTE, TIPO_PESSOA, RAZAO_SOCIAL) VALUES (7, 'F', 'Outro')",
         "ORA-00001: unique constraint (ZANTO_FIN.PK_CLIENTE) violated",
         "Já existe um cliente com este código."},
        {"UPDATE ZANTO_FIN.CLIENTE SET SEQUENCIAL_REGIAO_VENDA = 9",
         "ORA-02291: integrity constraint (ZANTO_FIN.FK_CLIENTE_REGIAO) violated - parent key not found",
         "A região de venda informada não está cadastrada."},
        {"UPDATE ZANTO_FIN.CLIENTE SET UF = 'XX'",
         "ORA-02291: integrity constraint (ZANTO_FIN.FK_CLIENTE_ESTADO) violated - parent key not found",
         "UF do cliente não cadastrada."},
        {"DELETE FROM ZANTO_FIN.CLIENTE",
         "ORA-02292: integrity constraint (ZANTO_FIN.FK_CLIENTE_REPR_CLIENTE) violated - child record found",
         "O cliente tem agentes de vendas vinculados e não pode ser excluído."},
        {"UPDATE ZANTO_FIN.CLIENTE SET RAZAO_SOCIAL = NULL",
         "ORA-01407: cannot update (\"ZANTO_FIN\".\"CLIENTE\".\"RAZAO_SOCIAL\") to NULL",
         "Preenchimento obrigatório: o campo RAZAO_SOCIAL (ZANTO_FIN.CLIENTE) não pode ficar vazio."},
        {"UPDATE ZANTO_FIN.CLIENTE SET UF = 'SPX'",
         "ORA-12899: value too large for column \"ZANTO_FIN\".\"CLIENTE\".\"UF\" (actual: 3, maximum: 2)",
         "Valor muito longo para o campo UF (ZANTO_FIN.CLIENTE): informados 3 caracteres, máximo 2."},
    };
    // The cases share one set of rows, so each statement must fail without changing anything. If
    // the DELETE went through, for instance, the two updates after it would touch no row, raise no
    // error and fail as well. The raw text is compared first because the translation is made from
    // it.
    for (const auto& c : cases) {
        const QString raw = failure(QString::fromUtf8(c.statement));
        EXPECT_EQ(raw, QString::fromUtf8(c.error)) << c.statement;
        EXPECT_EQ(mensagem(raw), QString::fromUtf8(c.message)) << c.statement;
    }
    // A stacked error is translated line by line. The ORA-01400 line becomes a sentence that names
    // the column and table, while the ORA-20001 line already carries a text for the user and only
    // loses its code.
    EXPECT_EQ(
        mensagem(QStringLiteral("ORA-01400: cannot insert NULL into (\"ZANTO_FIN\".\"CLIENTE\".\"UF\")\n"
                                "ORA-20001: Verifique o cadastro.")),
        QStringLiteral(
            "Preenchimento obrigatório: informe o campo UF (ZANTO_FIN.CLIENTE).\nVerifique o cadastro."));
    // A null error text gives a null message, not a general sentence.
    EXPECT_TRUE(scalar(sql, {{QStringLiteral("1"), Value()}}).isNull());
}

namespace {

// Inserts a client whose name is made from its code. With withRegion the row points to region 1,
// which must already exist because the foreign key is enforced; otherwise the region is null.
void insertClient(HostDbFixture& f, std::int64_t codigo, const char* tipo, const char* cgc, const char* base,
                  bool withRegion) {
    f.session->execute(QStringLiteral("INSERT INTO ZANTO_FIN.CLIENTE (CODIGO_CLIENTE, TIPO_PESSOA, "
                                      "RAZAO_SOCIAL, CGC, CGC_BASE, SEQUENCIAL_REGIAO_VENDA) "
                                      "VALUES (:c, :t, :r, :cgc, :base, :reg)"),
                       {{QStringLiteral("c"), Value::integer(codigo)},
                        {QStringLiteral("t"), Value::text(QString::fromLatin1(tipo))},
                        {QStringLiteral("r"), Value::text(QStringLiteral("Cliente %1").arg(codigo))},
                        {QStringLiteral("cgc"), Value::text(QString::fromLatin1(cgc))},
                        {QStringLiteral("base"), Value::text(QString::fromLatin1(base))},
                        {QStringLiteral("reg"), withRegion ? Value::integer(1) : Value()}});
}

// Inserts one sale of kind NF. The document number is 1000 plus the sequence, so sale 2 shows up
// later as "NF 1002". The date is a day number whose fraction is the time of day, 46010.75 being
// 18:00 on day 46010, and cancelada 1 marks a sale that the purchase routines must ignore.
void insertSale(HostDbFixture& f, int seq, std::int64_t cliente, double data, double valor, int cancelada = 0,
                int empresa = 1) {
    f.session->execute(
        QStringLiteral("INSERT INTO ZANTO_VEN.HISTORICO_VENDA_CLIENTE (SEQUENCIAL_VENDA, CODIGO_EMPRESA, "
                       "CODIGO_CLIENTE, DATA_VENDA, ESPECIE, NUMERO_DOCUMENTO, VALOR_TOTAL, CANCELADA) "
                       "VALUES (:s, :e, :c, :d, 'NF', :n, :v, :x)"),
        {{QStringLiteral("s"), Value::integer(seq)},
         {QStringLiteral("e"), Value::integer(empresa)},
         {QStringLiteral("c"), Value::integer(cliente)},
         {QStringLiteral("d"), Value::dateTime(data)},
         {QStringLiteral("n"), Value::integer(1000 + seq)},
         {QStringLiteral("v"), Value::fromDouble(valor)},
         {QStringLiteral("x"), Value::integer(cancelada)}});
}

} // namespace

// Follows the findings of a refused posting through their whole life: collected in the session
// while VALIDA_VENDA fails, written to the table by grava_inconsistencia, not written twice, and
// dropped by zera_inconsistencia.
TEST_F(HostSchema, FailedPostingKeepsItsInconsistenciesUntilWrittenAndCleared) {
    company(1);
    exec(QStringLiteral(
        "INSERT INTO ZANTO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (1, 'Sul')"));
    insertClient(*this, 10, "J", "11222333000181", "11222333", true);
    insertClient(*this, 11, "J", "11222333000182", "11222333", false); // wrong check digit, no region
    insertSale(*this, 1, 10, 46000.5, 500.0);
    // Sale 2 has a total of zero and belongs to the client with the wrong check digit and no
    // region. That makes three faults in one sale, and three rows are expected once they are
    // written.
    insertSale(*this, 2, 11, 46001.5, 0.0);

    const QString post = QStringLiteral("BEGIN ZANTO_FIS.PKG_CTB_ONLINE.VALIDA_VENDA(:v); END;");
    EXPECT_NO_THROW(exec(post, {{QStringLiteral("v"), Value::integer(1)}}));
    // Stays empty when the call does not throw, so the check on its content after the catch also
    // fails if the posting is accepted. The code comparison inside the catch would simply be
    // skipped in that case.
    QString raw;
    try {
        exec(post, {{QStringLiteral("v"), Value::integer(2)}});
    } catch (const db::DatabaseError& e) {
        raw = e.message();
        EXPECT_EQ(e.code(), 20100);
    }
    EXPECT_TRUE(raw.contains(QLatin1String("CTB_ONLINE"))) << qPrintable(raw);
    EXPECT_EQ(count(QStringLiteral("ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO")), 0)
        << "nothing is written before grava";

    const QString grava =
        QStringLiteral("BEGIN  ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    exec(grava);
    EXPECT_EQ(count(QStringLiteral("ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO")), 3);
    // All three rows must carry the identity of the failed sale: its sequence 2 as CHAVE, 1000 + 2
    // as DOCUMENTO, and the user of the session, which this test does not set and so takes from
    // the fixture.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO "
                                    "WHERE USUARIO = 'ANA' AND CODIGO_EMPRESA = 1 AND CHAVE = '2' AND "
                                    "DOCUMENTO = '1002' AND ESPECIE = 'NF'"))
                  .asInteger(),
              3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO WHERE "
                                    "DESCRICAO_ERRO LIKE '%CNPJ/CPF inválido%'"))
                  .asInteger(),
              1);
    exec(grava);
    EXPECT_EQ(count(QStringLiteral("ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO")), 3) << "written once";

    // The block clears both places: zera_inconsistencia the findings held in the session, DELETE
    // the rows already written. The grava that follows proves that nothing is left over to bring
    // the rows back.
    exec(QStringLiteral("BEGIN  ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
                        "ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
    EXPECT_EQ(count(QStringLiteral("ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO")), 0);
    exec(grava);
    EXPECT_EQ(count(QStringLiteral("ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO")), 0)
        << "cleared state writes nothing";

    // Findings can also be registered directly, without a failed posting, and the session accepts
    // new ones after a clear. The table is empty before this grava, so the query below reads
    // exactly this row.
    exec(QStringLiteral("BEGIN ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA(1, :d, 'K', "
                        "'LC', '77', 'Conta inexistente'); END;"),
         {{QStringLiteral("d"), Value::dateTime(46002)}});
    exec(grava);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DESCRICAO_ERRO FROM ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO"))
                  .asString(),
              QStringLiteral("Conta inexistente"));
}

// Clients that share a CGC_BASE share their last purchase. The same table of answers is checked
// before and after the cache is built, since the cache may change how the date is found but not
// the date.
TEST_F(HostSchema, LastPurchaseAccumulatesBranchesWithAndWithoutCache) {
    company(1);
    exec(QStringLiteral(
        "INSERT INTO ZANTO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (1, 'Sul')"));
    insertClient(*this, 1, "J", "11222333000181", "11222333", true);
    insertClient(*this, 2, "J", "11222333000262", "11222333", true); // branch, never bought itself
    insertClient(*this, 3, "F", "52998224725", "529982247", true);
    insertClient(*this, 4, "E", "", "", true); // never bought, no base
    insertSale(*this, 1, 1, 46000.25, 100);
    insertSale(*this, 2, 1, 46010.75, 100);
    insertSale(*this, 3, 1, 46020.5, 100, 1); // cancelled: does not count
    insertSale(*this, 4, 3, 45900.5, 100);
    // A fixed clock makes the day counts predictable. For client 1 the difference is 46030.4 -
    // 46010.75 = 19.65, cut to 19; had the cancelled sale of 46020.5 counted, it would be 9.
    // Client 3 gives 129.9, cut to 129.
    session->setClock(46030.4);

    const QString get = QStringLiteral(
        "SELECT ZANTO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.GET_DATA_ULTIMA_COMPRA_CLIENTE(C.CODIGO_CLIENTE, "
        "C.CGC_BASE) D, "
        "TRUNC(SYSDATE - "
        "NVL(ZANTO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.GET_DATA_ULTIMA_COMPRA_CLIENTE(C.CODIGO_CLIENTE,C.CGC_BASE)"
        ",SYSDATE)) DIAS "
        "FROM ZANTO_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :c");
    struct Case {
        int cliente;
        double date; // 0: null
        // Client 2 has no sale of its own and takes the date of client 1 through the shared root.
        // For client 4 the date is null, NVL puts SYSDATE in its place, and the count becomes 0
        // days.
        int dias;
    } cases[] = {{1, 46010.75, 19}, {2, 46010.75, 19}, {3, 45900.5, 129}, {4, 0, 0}};
    const auto check = [&](const char* when) {
        for (const Case& c : cases) {
            db::Query q(database);
            q.sql().setText(get);
            q.paramByName(QStringLiteral("c")).setAsInteger(c.cliente);
            q.open();
            if (c.date == 0)
                EXPECT_TRUE(q.field(0).isNull()) << when << " client " << c.cliente;
            else
                EXPECT_DOUBLE_EQ(q.field(0).asDateTime(), c.date) << when << " client " << c.cliente;
            EXPECT_EQ(q.field(1).asInteger(), c.dias) << when << " client " << c.cliente;
        }
    };
    check("without cache");
    exec(QStringLiteral("BEGIN\nZANTO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CACHE_DATA_ULTIMA_COMPRA;\nEND;"));
    check("with cache");

    // The cache is a snapshot: a later sale shows after the next CACHE call.
    insertSale(*this, 5, 2, 46025.5, 100);
    // Sale 5 belongs to client 2 but, through the shared root, is also the newest for client 1.
    // The old date 46010.75 must still be answered here, and 46025.5 only after the cache has been
    // rebuilt.
    EXPECT_DOUBLE_EQ(scalar(get, {{QStringLiteral("c"), Value::integer(1)}}).asDateTime(), 46010.75);
    exec(QStringLiteral("BEGIN ZANTO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CACHE_DATA_ULTIMA_COMPRA; END;"));
    EXPECT_DOUBLE_EQ(scalar(get, {{QStringLiteral("c"), Value::integer(1)}}).asDateTime(), 46025.5);

    // ULTIMA_VENDA looks at the client's own sales, not at those of the root. Client 1 therefore
    // still shows NF 1002 of day 46010, although its branch, client 2, bought on day 46025, which
    // is 3 January 2026.
    const QString ultima =
        QStringLiteral("SELECT SUBSTR(ZANTO_VEN.ULTIMA_VENDA(:c), 1,30) ULTIMA_VENDA FROM DUAL");
    // Day 46010 is 19 December 2025.
    EXPECT_EQ(scalar(ultima, {{QStringLiteral("c"), Value::integer(1)}}).asString(),
              QStringLiteral("19/12/2025 - NF 1002"));
    EXPECT_EQ(scalar(ultima, {{QStringLiteral("c"), Value::integer(2)}}).asString(),
              QStringLiteral("03/01/2026 - NF 1005"));
    EXPECT_TRUE(scalar(ultima, {{QStringLiteral("c"), Value::integer(4)}}).isNull());

    // The function keeps its statement for the session: in one statement over
    // every client each row still reads its own client, and a sale recorded
    // since the last call shows on the next.
    const auto todas = [&] {
        db::Query q(database);
        q.sql().setText(
            QStringLiteral("SELECT ZANTO_VEN.ULTIMA_VENDA(C.CODIGO_CLIENTE) U FROM ZANTO_FIN.CLIENTE C "
                           "ORDER BY C.CODIGO_CLIENTE"));
        QStringList rows;
        // Null is turned into a visible marker so that a client without sales keeps its place in
        // the list. With the rows ordered by code, position n always belongs to the n-th client.
        for (q.open(); !q.eof(); q.next())
            rows << (q.field(0).isNull() ? QStringLiteral("<null>") : q.field(0).asString());
        return rows;
    };
    EXPECT_EQ(todas(),
              (QStringList{QStringLiteral("19/12/2025 - NF 1002"), QStringLiteral("03/01/2026 - NF 1005"),
                           QStringLiteral("31/08/2025 - NF 1004"), QStringLiteral("<null>")}));
    // Gives client 4 its first sale, so its entry must change from null to NF 1006 in the next
    // call. A result remembered from the first pass would still show null.
    insertSale(*this, 6, 4, 46001.5, 100);
    insertSale(*this, 7, 1, 46010.75, 100, 1); // a later document of the day, cancelled
    EXPECT_EQ(todas(),
              (QStringList{QStringLiteral("19/12/2025 - NF 1002"), QStringLiteral("03/01/2026 - NF 1005"),
                           QStringLiteral("31/08/2025 - NF 1004"), QStringLiteral("10/12/2025 - NF 1006")}));
}

// Called with any code and root, not only a client's own pair; the cache
// must answer as the ledger does, whatever order CLIENTE keeps its rows in,
// with codes close together and with codes far apart.
TEST_F(HostSchema, LastPurchaseFromTheCacheAnswersAsTheLedgerForAnyCodeAndRoot) {
    // stored out of code order
    insertClient(*this, 5, "E", "", "X1234", false);
    // None of the clients in this test has a region, so no REGIAO_VENDA row is needed first.
    // Clients 1 and 2 have roots that are equal as numbers but different as text, and they must
    // stay separate groups.
    insertClient(*this, 2, "J", "01234567000190", "1234567", false);
    insertClient(*this, 3, "J", "01234567000190", "1234567", false);  // never bought
    insertClient(*this, 1, "J", "01234567000190", "01234567", false); // same digits, leading zero
    insertClient(*this, 4, "E", "", "", false);                       // bought, no root
    insertClient(*this, 6, "E", "", "X1234", false);                  // never bought
    insertSale(*this, 1, 1, 46100.5, 100);
    insertSale(*this, 2, 2, 46050.5, 100);
    // Older than the sale inserted just before it, so the answer for client 2 must come from the
    // greatest date, 46050.5, and not from the last row stored.
    insertSale(*this, 3, 2, 46040.5, 100);
    insertSale(*this, 4, 5, 46080.5, 100);
    insertSale(*this, 5, 4, 46070.25, 100);
    insertSale(*this, 6, 9, 46090.5, 100);    // a client missing from CLIENTE
    insertSale(*this, 7, 3, 46200.5, 100, 1); // cancelled

    // Roots are compared as exact text: "0001234567" and "x1234" match nobody, although "1234567"
    // and "X1234" exist. An unknown code such as 77 is still answered by the root it is given, and
    // client 4 asked with the root of client 1 gets 46100.5, not its own 46070.25. Client 3 has
    // only a cancelled sale, so its 46200.5 never appears.
    struct Case {
        std::int64_t cliente;
        const char* base;
        double date; // 0: null
    } cases[] = {
        {1, "01234567", 46100.5},
        {2, "1234567", 46050.5},
        {3, "1234567", 46050.5},
        {5, "X1234", 46080.5},
        {6, "X1234", 46080.5},
        {4, "", 46070.25},
        {9, "", 46090.5},
        {4, "01234567", 46100.5},
        {77, "1234567", 46050.5},
        {2, "01234567", 46100.5},
        {77, "0001234567", 0},
        {77, "x1234", 0},
        {3, "", 0},
        {8, "", 0},
        {0, "", 0},
        {77, "", 0},
        {9999999999, "7", 46300.5},
    };
    const QString get = QStringLiteral(
        "SELECT ZANTO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.GET_DATA_ULTIMA_COMPRA_CLIENTE(:c, :b) D FROM DUAL");
    const auto check = [&](const char* when, std::size_t caseCount) {
        // Walks only the first caseCount entries, so a case that needs rows inserted later has to
        // stand at the end of the table.
        for (const Case& c : std::span(cases, caseCount)) {
            const Value d = scalar(get, {{QStringLiteral("c"), Value::integer(c.cliente)},
                                         {QStringLiteral("b"), Value::text(QString::fromLatin1(c.base))}});
            if (c.date == 0)
                EXPECT_TRUE(d.isNull()) << when << " " << c.cliente << " " << c.base;
            else
                EXPECT_DOUBLE_EQ(d.asDateTime(), c.date) << when << " " << c.cliente << " " << c.base;
        }
    };
    const QString cache =
        QStringLiteral("BEGIN ZANTO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CACHE_DATA_ULTIMA_COMPRA; END;");
    // Leaves out the last case, whose client and sale do not exist yet. The pass without the cache
    // has to run first, because later calls in this session are answered from the snapshot.
    const std::size_t close = std::size(cases) - 1;
    check("without cache", close);
    exec(cache);
    check("with cache", close);

    // one code far from the others
    insertClient(*this, 9999999999, "J", "", "7", false);
    // The code 9999999999 does not fit in 32 bits, and it stretches the range of codes from single
    // digits to ten digits. The cache is rebuilt afterwards so that it holds this sale, and all
    // the earlier cases are checked again beside it.
    insertSale(*this, 8, 9999999999, 46300.5, 100);
    exec(cache);
    check("with cache, codes apart", std::size(cases));
}

TEST_F(HostSchema, NlsParametersComeFromConfigurationAndTheUsersLanguage) {
    // No WHERE clause is needed, as CONFIG_ZANTO holds a single row. The new format reaches the
    // session state only through the SET_NLS_PARAMETERS call that follows.
    exec(QStringLiteral("UPDATE ZANTO.CONFIG_ZANTO SET NLS_DATE_FORMAT = 'DD/MM/RRRR'"));
    exec(QStringLiteral("BEGIN ZANTO.SET_NLS_PARAMETERS; END;"));
    EXPECT_EQ(session->state(QStringLiteral("NLS_DATE_FORMAT")).asString(), QStringLiteral("DD/MM/RRRR"));
    EXPECT_EQ(session->state(QStringLiteral("NLS_LANGUAGE")).asString(),
              QStringLiteral("BRAZILIAN PORTUGUESE"));
    // The first character is the decimal separator and the second the group separator, so numbers
    // are written as 1.234,56.
    EXPECT_EQ(session->state(QStringLiteral("NLS_NUMERIC_CHARACTERS")).asString(), QStringLiteral(",."));
    // Until this row exists the user ANA has no language of her own and Brazilian Portuguese
    // applies. With IDIOMA 3 stored, a second call must replace the language already set in the
    // session.
    exec(QStringLiteral("INSERT INTO ZANTO.USUARIO (USERNAME, NOME, IDIOMA) VALUES ('ANA', 'Ana', 3)"));
    exec(QStringLiteral("BEGIN ZANTO.SET_NLS_PARAMETERS; END;"));
    EXPECT_EQ(session->state(QStringLiteral("NLS_LANGUAGE")).asString(), QStringLiteral("AMERICAN"));
}

// The error texts are not typed in by hand: each statement really fails, and whatever the database
// layer raises is passed to the translator. A change in the raw wording that the translator no
// longer recognises therefore shows up here.
TEST_F(HostSchema, RealFailuresOfEachFamilyReachTheUserInPortuguese) {
    exec(QStringLiteral(
        "INSERT INTO ZANTO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (1, 'Sul')"));
    struct Case {
        const char* statement;
        const char* translation;
    } cases[] = {
        {"INSERT INTO ZANTO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (2, NULL)",
         "Preenchimento obrigatório: informe o campo NOME"},
        {"SELECT * FROM ZANTO_FIN.TABELA_QUE_NAO_EXISTE", "Tabela ou visão inexistente"},
        {"SELECT NOME_ERRADO FROM ZANTO_FIN.REGIAO_VENDA", "Campo inexistente: NOME_ERRADO"},
        {"SELECT TO_NUMBER('doze') FROM DUAL", "Número inválido"},
        {"BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(77); END;", "Empresa 77 não cadastrada."},
    };
    const QString sql = QStringLiteral("select zanto.pkg_erro.mensagem_erro(:1) mensagem from dual");
    for (const Case& c : cases) {
        QString raw;
        try {
            db::Query q(database);
            q.sql().setText(QString::fromUtf8(c.statement));
            // A query has to be opened and any other statement executed, so the first word
            // decides. All the SELECT errors, including the failed conversion of 'doze', are
            // expected to be raised by open itself, as nothing reads a field afterwards.
            if (QString::fromUtf8(c.statement).startsWith(QLatin1String("SELECT")))
                q.open();
            else
                q.execSQL();
        } catch (const db::DatabaseError& e) {
            raw = e.message();
        }
        // Stops the test when a statement did not fail, because there would be no error to
        // translate.
        ASSERT_FALSE(raw.isEmpty()) << c.statement;
        const QString shown = scalar(sql, {{QStringLiteral("1"), Value::text(raw)}}).asString();
        // Only the beginning is compared, since the text may go on with details such as the table
        // name. For SET_EMPRESA(77) the message must begin with the package's own sentence,
        // without an ORA code in front.
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.translation)))
            << c.statement << "\n  raw: " << qPrintable(raw) << "\n  shown: " << qPrintable(shown);
    }
}
