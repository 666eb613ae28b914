// A small host database for the clients-per-agent report, bound to
// "Data_Base": two regions, two teams, three agents (the third without a
// person entity), four clients and one user per visibility case.
//
//   client 100 Beta   region 1  type 10  situation Normal  agents 1 and 2  last entry a block
//   client 101 Alfa   region 1  no type  no situation      agent 1         last entry a release; never bought
//   client 102 Gama   region 2  type 20  situation Normal  agent 2 (agent 1 removed)  no entry
//   client 103 Delta  region 2  type 10  situation Normal  agent 3
//   team 10 "101": agents 1 and 2; team 20 "102": agents 2 and 3
//   TODOS      VISUALIZAR_REGIOES 1, both teams seeing everything
//   RESTRITO   VISUALIZAR_REGIOES 0 with region 2; team 10 seeing only himself (agent 2)
//   OUTRO      VISUALIZAR_REGIOES 2
//   SEMFUNC    no employee row
//   SEMEQUIPE  VISUALIZAR_REGIOES 1, in no team
//   company 1 groups by region, company 2 by team, company 3 has no sales parameters
#pragma once

#include "MemoryHostDb.h"
#include "QtPrinting.h"

#include <gtest/gtest.h>
#include <memory>

// GoogleTest builds a new fixture object for each test and runs SetUp on it. The session and
// setCompany come from MemoryHostDb. The expected rows in the tests are worked out by hand from
// the data below, so a changed or added row usually means changing expectations in more than one
// test.
class ReportFixture : public ::testing::Test, public testsupport::MemoryHostDb {
protected:
    // Today in the fixture: 30 November 2026, noon.
    static constexpr double hoje = 46356.5;

    void SetUp() override {
        // The day counts that tests expect hold only for a fixed clock. Client 100 last bought
        // 10.1 days before this noon and is expected with 10 days, client 102 bought 100.1 days
        // before and is expected with 100.
        session->setClock(hoje);
        // The statements run one by one in array order, and a row that refers to another stands
        // after it: companies before their parameters, people before agents and employees, agents
        // and clients before their links. Keep that order when adding rows. The text holds
        // accented names, so it is read as UTF-8; as Latin-1 'Região' would be stored garbled.
        for (const char* sql : rows)
            session->execute(QString::fromUtf8(sql));
        // Company 1 is the one that groups by region, and all the sales below are recorded under
        // it.
        setCompany(1);
        session->setUser(QStringLiteral("TODOS"));
    }

    // Changes only the user of the running session; the rows stay as loaded. The visibility
    // statements depend on the session's user, so call this before opening the query whose result
    // should change.
    void as(const char* user) { session->setUser(QString::fromLatin1(user)); }

    // A comma ends a statement, while adjacent literals without one are joined, so a continued
    // piece must keep its blank at the break. Inserts without a column list depend on the table's
    // column order: REGIAO_REPRESENTANTE takes the agent and then the region. Agent 3 belongs to
    // region 1 but his client Delta to region 2, and Beta of region 1 is also linked to agent 2 of
    // region 2. These crossings show that the report groups by the client's region, not the
    // agent's. Client 100 has a release followed by a block, so the later entry must win.
    static constexpr const char* rows[] = {
        "insert into ZANTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) values (1, 'Indústria Região')",
        "insert into ZANTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) values (2, 'Comércio Equipe')",
        "insert into ZANTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) values (3, 'Sem Parâmetros')",
        "insert into ZANTO_VEN.PARAMETROS (CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO) values (1, 'R')",
        "insert into ZANTO_VEN.PARAMETROS (CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO) values (2, 'E')",
        "insert into ZANTO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) values (1, 'Norte')",
        "insert into ZANTO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) values (2, 'Sul')",
        "insert into ZANTO_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE, CODIGO_TIPO_CLIENTE, DESCRICAO) "
        "values (1, 10, 'Varejo')",
        "insert into ZANTO_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE, CODIGO_TIPO_CLIENTE, DESCRICAO) "
        "values (2, 20, 'Atacado')",
        "insert into ZANTO_FIN.SITUACAO_CLIENTE (SEQUENCIAL_SITUACAO_CLIENTE, DESCRICAO) values (1, "
        "'Normal')",
        "insert into ZANTO_VEN.ENTIDADE (ID_ENTIDADE, NOME, TIPO_PESSOA) values (501, 'Ana Agente', 'F')",
        "insert into ZANTO_VEN.ENTIDADE (ID_ENTIDADE, NOME, TIPO_PESSOA) values (502, 'Bruno Agente', 'F')",
        "insert into ZANTO_VEN.ENTIDADE (ID_ENTIDADE, NOME, TIPO_PESSOA) values (900, 'Chefe', 'F')",
        "insert into ZANTO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE, RAZAO_SOCIAL, "
        "NOME_FANTASIA) "
        "values (1, 501, 'Zeta Representações', 'Zeta')",
        "insert into ZANTO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE, RAZAO_SOCIAL, "
        "NOME_FANTASIA) "
        "values (2, 502, 'Bruno Agente', 'Bruno')",
        "insert into ZANTO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, NOME_FANTASIA) "
        "values (3, 'Agente Sem Entidade', 'Sem')",
        "insert into ZANTO_FIN.REGIAO_REPRESENTANTE values (1, 1)",
        "insert into ZANTO_FIN.REGIAO_REPRESENTANTE values (2, 2)",
        "insert into ZANTO_FIN.REGIAO_REPRESENTANTE values (3, 1)",
        "insert into ZANTO_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) "
        "values (10, '101', 'Equipe A')",
        "insert into ZANTO_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) "
        "values (20, '102', 'Equipe B')",
        "insert into ZANTO_VEN.EQUIPE_VENDA_MEMBRO values (10, 1)",
        "insert into ZANTO_VEN.EQUIPE_VENDA_MEMBRO values (10, 2)",
        "insert into ZANTO_VEN.EQUIPE_VENDA_MEMBRO values (20, 2)",
        "insert into ZANTO_VEN.EQUIPE_VENDA_MEMBRO values (20, 3)",
        "insert into ZANTO_FIN.CLIENTE (CODIGO_CLIENTE, TIPO_PESSOA, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, "
        "CGC_BASE, "
        "ENDERECO, NUMERO, CIDADE, UF, LIMITE_CREDITO, SEQUENCIAL_REGIAO_VENDA, SEQUENCIAL_TIPO_CLIENTE, "
        "SEQUENCIAL_SITUACAO_CLIENTE) values (100, 'J', 'Beta Comércio', 'Beta', '11222333000181', "
        "'11222333', "
        "'Rua A', '10', 'Londrina', 'PR', 1500.5, 1, 1, 1)",
        "insert into ZANTO_FIN.CLIENTE (CODIGO_CLIENTE, TIPO_PESSOA, RAZAO_SOCIAL, CGC_BASE, ENDERECO, "
        "NUMERO, "
        "CIDADE, UF, SEQUENCIAL_REGIAO_VENDA) values (101, 'F', 'Alfa Silva', '123456789', 'Rua B', '20', "
        "'Maringá', 'PR', 1)",
        "insert into ZANTO_FIN.CLIENTE (CODIGO_CLIENTE, TIPO_PESSOA, RAZAO_SOCIAL, CGC_BASE, CIDADE, UF, "
        "SEQUENCIAL_REGIAO_VENDA, SEQUENCIAL_TIPO_CLIENTE, SEQUENCIAL_SITUACAO_CLIENTE) values (102, 'J', "
        "'Gama Ltda', '44555666', 'Cascavel', 'PR', 2, 2, 1)",
        "insert into ZANTO_FIN.CLIENTE (CODIGO_CLIENTE, TIPO_PESSOA, RAZAO_SOCIAL, CGC_BASE, CIDADE, UF, "
        "SEQUENCIAL_REGIAO_VENDA, SEQUENCIAL_TIPO_CLIENTE, SEQUENCIAL_SITUACAO_CLIENTE) values (103, 'J', "
        "'Delta S.A.', '77888999', 'Apucarana', 'PR', 2, 1, 1)",
        "insert into ZANTO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) values (100, 1)",
        "insert into ZANTO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) values (100, 2)",
        "insert into ZANTO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) values (101, 1)",
        "insert into ZANTO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) values (102, 2)",
        "insert into ZANTO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE, DATA_EXCLUSAO) "
        "values (102, 1, DATE '2025-12-09')",
        "insert into ZANTO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) values (103, 3)",
        "insert into ZANTO_FIN.HISTORICO_BLOQUEIO_CLIENTE (SEQUENCIAL_HISTORICO, CODIGO_CLIENTE, DATA, TIPO, "
        "MOTIVO) values (1, 100, DATE '2026-10-05', 'D', 'Regularizado')",
        "insert into ZANTO_FIN.HISTORICO_BLOQUEIO_CLIENTE (SEQUENCIAL_HISTORICO, CODIGO_CLIENTE, DATA, TIPO, "
        "MOTIVO) values (2, 100, DATE '2026-11-24', 'B', 'Cheque devolvido')",
        "insert into ZANTO_FIN.HISTORICO_BLOQUEIO_CLIENTE (SEQUENCIAL_HISTORICO, CODIGO_CLIENTE, DATA, TIPO, "
        "MOTIVO) values (3, 101, DATE '2026-11-14', 'D', 'Regularizado')",
        "insert into ZANTO_VEN.HISTORICO_VENDA_CLIENTE (SEQUENCIAL_VENDA, CODIGO_EMPRESA, CODIGO_CLIENTE, "
        "DATA_VENDA, ESPECIE, NUMERO_DOCUMENTO, VALOR_TOTAL) values (1, 1, 100, TO_DATE('2026-11-20 "
        "09:36:00', 'YYYY-MM-DD HH24:MI:SS'), 'NF', 77, 10)",
        "insert into ZANTO_VEN.HISTORICO_VENDA_CLIENTE (SEQUENCIAL_VENDA, CODIGO_EMPRESA, CODIGO_CLIENTE, "
        "DATA_VENDA, ESPECIE, NUMERO_DOCUMENTO, VALOR_TOTAL) values (2, 1, 102, TO_DATE('2026-08-22 "
        "09:36:00', 'YYYY-MM-DD HH24:MI:SS'), 'NF', 78, 10)",
        "insert into ZANTO_VEN.HISTORICO_VENDA_CLIENTE (SEQUENCIAL_VENDA, CODIGO_EMPRESA, CODIGO_CLIENTE, "
        "DATA_VENDA, ESPECIE, NUMERO_DOCUMENTO, VALOR_TOTAL) values (3, 1, 103, TO_DATE('2026-11-29 "
        "09:36:00', 'YYYY-MM-DD HH24:MI:SS'), 'NF', 79, 10)",
        "insert into ZANTO_RH.FUNCIONARIO (MATRICULA, USERNAME, NOME, ID_ENTIDADE, VISUALIZAR_REGIOES) "
        "values (1, 'TODOS', 'Chefe', 900, 1)",
        "insert into ZANTO_RH.FUNCIONARIO (MATRICULA, USERNAME, NOME, ID_ENTIDADE, VISUALIZAR_REGIOES) "
        "values (2, 'RESTRITO', 'Bruno Agente', 502, 0)",
        "insert into ZANTO_RH.FUNCIONARIO (MATRICULA, USERNAME, NOME, VISUALIZAR_REGIOES) "
        "values (3, 'OUTRO', 'Outro', 2)",
        "insert into ZANTO_RH.FUNCIONARIO (MATRICULA, USERNAME, NOME, VISUALIZAR_REGIOES) "
        "values (4, 'SEMEQUIPE', 'Sem Equipe', 1)",
        "insert into ZANTO_FIN.REGIAO_USUARIO values ('RESTRITO', 2)",
        "insert into ZANTO_VEN.EQUIPE_VENDA_USUARIO values (10, 'TODOS', 1)",
        "insert into ZANTO_VEN.EQUIPE_VENDA_USUARIO values (20, 'TODOS', 1)",
        "insert into ZANTO_VEN.EQUIPE_VENDA_USUARIO values (10, 'RESTRITO', 0)",
    };
};
