// The invoice-mirror run over 1,000 invoices of 20 items, in the morvane and
// dravolin layouts, to the text grid and to PDF, against the same statements
// run alone (opened and read through, nothing printed). Prints the ratios.
#include "common/BestTimes.h"
#include "zanto/Espelho_Nota_Saida.h"

#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "hostdb/HostSchema.h"
#include "hostdb/RowWriter.h"
#include "invoice_mirror/Layouts.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kNotas = 1000;
constexpr int kItens = 20;
constexpr double kEmissao = 45000;

struct Ambiente {
    std::unique_ptr<db::Session> session;
    std::unique_ptr<db::Database> dataBase;
    std::unique_ptr<db::Database> host;
    QTemporaryDir saida;

    Ambiente() {
        session = db::Session::openMemory();
        session->setUser(QStringLiteral("bench"));
        hostdb::createHostSchema(*session);
        hostdb::installHostObjects(*session);
        auto run = [this](const char* sql) { session->execute(QString::fromUtf8(sql)); };
        run("INSERT INTO ZANTO.USUARIO (USERNAME, NOME, ATIVO, ACESSA_TODAS_EMPRESAS) VALUES ('BENCH', "
            "'Bench', 1, 1)");
        run("UPDATE ZANTO.CONFIG_ZANTO SET CALCULO_FATURAMENTO = 'METODO_C', TABELA_PAUTA = 1");
        run("INSERT INTO ZANTO.MUNICIPIO (CODIGO_MUNICIPIO, NOME, UF) VALUES (3550308, 'SAO PAULO', 'SP')");
        run("INSERT INTO ZANTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CNPJ, INSCRICAO_ESTADUAL, "
            "ENDERECO, NUMERO, "
            "BAIRRO, CIDADE, UF, CEP, RAMO_ATIVIDADE) VALUES (1, 'MORVANE ALIMENTOS LTDA', '11222333000181', "
            "'110042490114', 'RUA DAS INDUSTRIAS', '100', 'DISTRITO', 'SAO PAULO', 'SP', '01001000', "
            "'ALIMENTOS')");
        run("INSERT INTO ZANTO_VEN.PARAMETROS (CODIGO_EMPRESA, UTILIZA_SELO_FISCAL, IMPRIME_IPI_NOTA, "
            "PERCENTUAL_BASE, "
            "IMPRIME_FRETE_NOTA) VALUES (1, 1, 1, 0, 1)");
        run("INSERT INTO ZANTO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (1, 'CAPITAL')");
        run("INSERT INTO ZANTO_VEN.ENTIDADE (ID_ENTIDADE, NOME, TIPO_PESSOA, ENDERECO, NUMERO, BAIRRO, "
            "CIDADE, UF, CEP, "
            "FONE, INSCRICAO_ESTADUAL) VALUES (100, 'SUPERMERCADO BOA VISTA LTDA', 'J', 'AV PAULISTA', "
            "'1500', "
            "'BELA VISTA', 'SAO PAULO', 'SP', '01310200', '1133334444', '111222333444')");
        run("INSERT INTO ZANTO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, TIPO_PESSOA, RAZAO_SOCIAL, "
            "NOME_FANTAZIA, CGC, "
            "UF, CODIGO_MUNICIPIO) VALUES (500, 100, 'J', 'SUPERMERCADO BOA VISTA LTDA', 'BOA VISTA', "
            "'12345678000195', 'SP', 3550308)");
        run("INSERT INTO ZANTO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, NOME_FANTASIA) "
            "VALUES (7, 'JOAO REPRESENTACOES LTDA', 'JOAO')");
        run("INSERT INTO ZANTO_VEN.CATEGORIA_PEDIDO (CODIGO_CATEGORIA_PEDIDO, DESCRICAO, VALIDA_SUFRAMA) "
            "VALUES (1, 'VENDA', 1)");
        run("INSERT INTO ZANTO_VEN.CONDICAO_PAGAMENTO (CODIGO_CONDICAO_PAGAMENTO, DESCRICAO, PARCELAS, "
            "DIAS_PRIMEIRA, "
            "INTERVALO) VALUES (1, '30/60/90', 3, 30, 30)");
        run("INSERT INTO ZANTO_VEN.TRANSPORTADORA (CODIGO_TRANSPORTADORA, RAZAO_SOCIAL, CGC, "
            "INSCRICAO_ESTADUAL, "
            "ENDERECO, CIDADE, UF) VALUES (1, 'TRANSPORTES RAPIDO LTDA', '44555666000172', '222333444555', "
            "'ROD ANHANGUERA KM 20', 'JUNDIAI', 'SP')");
        run("INSERT INTO ZANTO_RH.FUNCIONARIO (MATRICULA, NOME, CODIGO_FUNCIONARIO) VALUES (1, 'CARLOS DA "
            "SILVA', 55)");
        run("INSERT INTO ZANTO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA_ROMANEIO, "
            "CODIGO_MOTORISTA, "
            "PLACA_VEICULO) VALUES (900, 1, 45000, 55, 'ABC1234')");
        run("INSERT INTO ZANTO_VEN.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, DESCRICAO) VALUES (5101, "
            "'VENDA')");
        run("INSERT INTO ZANTO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_CLASSIFICACAO, "
            "CODIGO_NCM) "
            "VALUES (1, 'A', '19053100')");
        run("INSERT INTO ZANTO_VEN.GRUPO_ICMS_REGRA (CODIGO_GRUPO_ICMS, CODIGO_CATEGORIA_PEDIDO, REGIAO, "
            "ALIQUOTA_ICMS, "
            "OBSERVACAO) VALUES (1, 1, 'Sudeste', 18, 'ICMS CONFORME RICMS/SP')");

        hostdb::RowWriter produto(*session, QStringLiteral("ZANTO_VEN.PRODUTO"),
                                  {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO",
                                   "CODIGO_UNIDADE_MEDIDA", "PESO_EMBALAGEM", "NCM",
                                   "ID_CLASSIFICACAO_FISCAL", "CODIGO_GRUPO_ICMS"});
        for (int p = 1; p <= kItens; ++p)
            produto.insert({db::Value::integer(p), db::Value::integer(1000 + p),
                            db::Value::text(QStringLiteral("PRODUTO DE PADARIA %1").arg(p)),
                            db::Value::text("CX"), db::Value::fromDouble(0.5), db::Value::text("19059090"),
                            db::Value::integer(1), db::Value::integer(1)});
        hostdb::RowWriter pedido(*session, QStringLiteral("ZANTO_VEN.PEDIDO"),
                                 {"SEQUENCIAL_PEDIDO", "NUMERO_PEDIDO", "CODIGO_EMPRESA", "CODIGO_CLIENTE",
                                  "CODIGO_REPRESENTANTE", "DATA_PEDIDO", "CODIGO_CATEGORIA_PEDIDO",
                                  "CODIGO_CONDICAO_PAGAMENTO", "SEQUENCIAL_REGIAO_VENDA",
                                  "SEQUENCIAL_ROMANEIO"});
        hostdb::RowWriter nota(*session, QStringLiteral("ZANTO_MAT.NOTA_SAIDA"),
                               {"SEQUENCIAL_NOTA_SAIDA",
                                "NOTA_SAIDA",
                                "CODIGO_EMPRESA",
                                "CODIGO_CLIENTE",
                                "SEQUENCIAL_PEDIDO",
                                "SEQUENCIAL_ROMANEIO",
                                "ORDEM_CARREGAMENTO",
                                "CODIGO_TRANSPORTADORA",
                                "ORIGEM",
                                "DATA_EMISSAO",
                                "DATA_SAIDA",
                                "UF",
                                "FRETE",
                                "ALIQUOTA_FRETE",
                                "TIPO_FRETE",
                                "TOTAL_PRODUTOS",
                                "VALOR_TOTAL",
                                "DESTACA_ICMS",
                                "QUANTIDADE_VOLUMES",
                                "ESPECIE_VOLUMES",
                                "PESO_BRUTO",
                                "PESO_LIQUIDO",
                                "OBSERVACOES_CORPO"});
        hostdb::RowWriter item(*session, QStringLiteral("ZANTO_VEN.ITEM_SAIDA_PRODUTO"),
                               {"SEQUENCIAL_ITEM", "SEQUENCIAL_NOTA_SAIDA", "SEQUENCIAL_PRODUTO",
                                "QUANTIDADE", "PESO_LIQUIDO", "VALOR_UNITARIO", "VALOR_TOTAL",
                                "ALIQUOTA_ICMS", "ALIQUOTA_IPI", "VALOR_IPI", "CODIGO_SITUACAO_TRIBUTARIA",
                                "ID_CLASSIFICACAO_FISCAL", "CODIGO_NATUREZA_OPERACAO"});
        hostdb::RowWriter tributacao(*session, QStringLiteral("ZANTO_FIS.TRIBUTACAO_SAIDA"),
                                     {"SEQUENCIAL_NOTA_SAIDA", "TIPO_IMPOSTO", "TIPO_TRIBUTACAO",
                                      "CODIGO_NATUREZA_OPERACAO", "BASE_CALCULO", "ALIQUOTA",
                                      "IMPOSTO_DEBITADO", "OBSERVACOES"});
        int sequencialItem = 0;
        for (int n = 1; n <= kNotas; ++n) {
            pedido.insert({db::Value::integer(n), db::Value::integer(50000 + n), db::Value::integer(1),
                           db::Value::integer(500), db::Value::integer(7), db::Value::dateTime(kEmissao - 3),
                           db::Value::integer(1), db::Value::integer(1), db::Value::integer(1),
                           db::Value::integer(900)});
            double total = 0;
            for (int i = 1; i <= kItens; ++i) {
                const double valor = 2.5 * i;
                total += valor * i;
                item.insert({db::Value::integer(++sequencialItem), db::Value::integer(n),
                             db::Value::integer(i), db::Value::fromDouble(i), db::Value::fromDouble(0.4 * i),
                             db::Value::fromDouble(valor), db::Value::fromDouble(valor * i),
                             db::Value::fromDouble(18), db::Value::fromDouble(5),
                             db::Value::fromDouble(valor * i * 0.05), db::Value::text("000"),
                             db::Value::integer(1), db::Value::fromDouble(5101)});
            }
            nota.insert({db::Value::integer(n),
                         db::Value::integer(n),
                         db::Value::integer(1),
                         db::Value::integer(500),
                         db::Value::integer(n),
                         db::Value::integer(900),
                         db::Value::integer(n),
                         db::Value::integer(1),
                         db::Value::text("A"),
                         db::Value::dateTime(kEmissao),
                         db::Value::dateTime(kEmissao + 1),
                         db::Value::text("SP"),
                         db::Value::fromDouble(40),
                         db::Value::fromDouble(12),
                         db::Value::text("C"),
                         db::Value::fromDouble(total),
                         db::Value::fromDouble(total + 40),
                         db::Value::integer(1),
                         db::Value::integer(4),
                         db::Value::text("CAIXA"),
                         db::Value::fromDouble(30),
                         db::Value::fromDouble(28),
                         db::Value::text(QStringLiteral("ENTREGAR NO PERIODO DA MANHA"))});
            tributacao.insert({db::Value::integer(n), db::Value::integer(1), db::Value::integer(1),
                               db::Value::fromDouble(5101), db::Value::fromDouble(total),
                               db::Value::fromDouble(18), db::Value::fromDouble(total * 0.18),
                               db::Value::text("VENDA NORMAL")});
        }
        hostdb::RowWriter clausula(*session, QStringLiteral("ZANTO.CLAUSULA_IN"), {"CHAVE", "NUMERO"});
        for (int n = 1; n <= kNotas; ++n)
            clausula.insert({db::Value::integer(1), db::Value::integer(n)});
        session->execute(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(1); END;"));
        dataBase = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        dataBase->attach(session->handle());
        host = std::make_unique<db::Database>(QStringLiteral("BENCH_HOST"));
        host->attach(session->handle());
    }
};

Ambiente& ambiente() {
    static Ambiente a;
    return a;
}

enum class Destino { TextGrid, Pdf };

void imprime(benchmark::State& state, void (*layout)(TF_Espelho_Nota_Saida*), Destino destino) {
    Ambiente& a = ambiente();
    for (auto _ : state) {
        TF_Espelho_Nota_Saida form(*a.host);
        form.RDprint.setPrinter(nullptr);
        // With preview on and no screen, Fechar writes the configured file.
        form.RDprint.OpcoesPreview.Preview = true;
        if (destino == Destino::TextGrid)
            form.RDprint.setTextGridFile(a.saida.filePath(QStringLiteral("espelho.txt")));
        else
            form.RDprint.setPdfFile(a.saida.filePath(QStringLiteral("espelho.pdf")));
        form.preparaImpressao();
        layout(&form);
        benchmark::DoNotOptimize(form.RDprint.ultimoDocumento().paginas.size());
    }
}

// Opens a query with the invoice parameter, reads every column of every row.
double leTudo(db::Query& q) {
    double soma = 0;
    q.open();
    for (; !q.eof(); q.next())
        for (int c = 0; c < q.fieldCount(); ++c)
            soma += double(q.field(c).asString().size());
    return soma;
}

void seta(db::Query& q, const char* parametro, double valor) {
    q.close();
    q.paramByName(QLatin1String(parametro)).setAsFloat(valor);
}

// The layout's statements in the order the run opens them, without printing.
void somenteConsultas(benchmark::State& state, bool dravolin) {
    Ambiente& a = ambiente();
    for (auto _ : state) {
        TF_Espelho_Nota_Saida form(*a.host);
        form.preparaImpressao();
        double soma = 0;
        db::Query& n = form.Q_Imprime_Nota;
        n.sql().setText(form.SQL_Imprime_Nota);
        n.sql().add(QStringLiteral(" AND NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM "
                                   "ZANTO.CLAUSULA_IN WHERE CHAVE = 1)"));
        n.sql().add(QStringLiteral(" ORDER BY NOTA_SAIDA.NOTA_SAIDA"));
        n.open();
        db::Query classificacao(*a.host);
        classificacao.sql().setLines(
            {QStringLiteral(" SELECT DISTINCT CF.Codigo_Classificacao Codigo_Classificacao, "),
             QStringLiteral("        CF.CODIGO_NCM Classificacao_Fiscal "),
             QStringLiteral("   FROM Zanto_Fis.Classificacao_Fiscal CF, ZANTO_VEN.PRODUTO P, "),
             QStringLiteral("        ZANTO_VEN.ITEM_SAIDA_PRODUTO NS "),
             QStringLiteral("  WHERE CF.Id_Classificacao_Fiscal = P.Id_Classificacao_Fiscal "),
             QStringLiteral("    AND P.Sequencial_Produto = NS.Sequencial_Produto "),
             QStringLiteral("    AND NS.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA ")});
        form.Q_Item_Nota.sql().setLines(form.Q_Item_Nota_MetodoC.sql().lines());
        form.Q_Observacao.sql().setLines(form.Q_Observacao_MetodoC.sql().lines());
        for (; !n.eof(); n.next()) {
            for (int c = 0; c < n.fieldCount(); ++c)
                soma += double(n.field(c).asString().size());
            const double seq = n[QStringLiteral("SEQUENCIAL_NOTA_SAIDA")].asFloat();
            seta(form.Q_Item_Nota, "sequencial_nota_saida", seq);
            soma += leTudo(form.Q_Item_Nota);
            seta(form.Q_Parametros, "CODIGO_EMPRESA", 1);
            soma += leTudo(form.Q_Parametros);
            form.Q_Frete.close();
            form.Q_Frete.paramByName(QStringLiteral("sequencial_nota_saida")).setAsFloat(seq);
            form.Q_Frete.paramByName(QStringLiteral("TIPO_FRETE")).setAsString(QStringLiteral("1"));
            soma += leTudo(form.Q_Frete);
            if (dravolin) {
                seta(classificacao, "SEQ_NOTA", seq);
                soma += leTudo(classificacao);
                continue;
            }
            seta(form.Q_Observacao, "sequencial_nota_saida", seq);
            soma += leTudo(form.Q_Observacao);
            seta(form.Q_PesoNota, "sequencial_nota_saida", seq);
            soma += leTudo(form.Q_PesoNota);
            form.Q_PesquisaEmpresa.close();
            form.Q_PesquisaEmpresa.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(1);
            form.Q_PesquisaEmpresa.paramByName(QStringLiteral("sequencial_nota_saida")).setAsFloat(seq);
            soma += leTudo(form.Q_PesquisaEmpresa);
            seta(form.Q_Resumo, "Sequencial_nota_saida", seq);
            soma += leTudo(form.Q_Resumo);
        }
        benchmark::DoNotOptimize(soma);
    }
}

void MorvaneTextGrid(benchmark::State& s) {
    imprime(s, impressao_nota_espelho_morvane, Destino::TextGrid);
}
void MorvanePdf(benchmark::State& s) {
    imprime(s, impressao_nota_espelho_morvane, Destino::Pdf);
}
void MorvaneStatements(benchmark::State& s) {
    somenteConsultas(s, false);
}
void DravolinTextGrid(benchmark::State& s) {
    imprime(s, impressao_nota_espelho_dravolin, Destino::TextGrid);
}
void DravolinPdf(benchmark::State& s) {
    imprime(s, impressao_nota_espelho_dravolin, Destino::Pdf);
}
void DravolinStatements(benchmark::State& s) {
    somenteConsultas(s, true);
}

BENCHMARK(MorvaneStatements)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(MorvaneTextGrid)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(MorvanePdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(DravolinStatements)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(DravolinTextGrid)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(DravolinPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);



} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    zbench::BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("ratio", "MorvaneTextGrid", "MorvaneStatements",
                        "morvane, 1000 invoices x 20 items, text grid / its statements alone");
    reporter.printRatio("ratio", "MorvanePdf", "MorvaneStatements",
                        "morvane, 1000 invoices x 20 items, PDF / its statements alone");
    reporter.printRatio("ratio", "DravolinTextGrid", "DravolinStatements",
                        "dravolin, 1000 invoices x 20 items, text grid / its statements alone");
    reporter.printRatio("ratio", "DravolinPdf", "DravolinStatements",
                        "dravolin, 1000 invoices x 20 items, PDF / its statements alone");
    benchmark::Shutdown();
    return 0;
}
