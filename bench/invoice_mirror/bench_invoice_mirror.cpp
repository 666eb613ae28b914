// The invoice-mirror run over 1,000 invoices of 20 items, in the morvane and
// dravolin layouts, to the text grid and to PDF, against the same statements
// run alone (opened and read through, nothing printed). Prints the ratios.
#include "EspelhoBanco.h"
#include "common/Run.h"
#include "hostmirror/InvoiceMirrorForm.h"

#include "db/Query.h"
#include "invoice_mirror/Layouts.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The loading loop, the order codes (1001 to 2000) and the tax rows scale with these two
// constants, but the labels in main spell out 1000 and 20 as plain text, so a new size has to be
// entered there as well.
constexpr int kNotas = 1000;
constexpr int kItens = 20;

using espelho_teste::kEmissao;

// The test database with the fiscal seal, IPI and freight printed, an ICMS
// rule, 20 products and 1,000 invoices of 20 items, each with its own order
// and tax row, all selected for printing.
struct Ambiente : espelho_teste::EspelhoBanco {
    // Holds espelho.txt and espelho.pdf. The folder lasts as long as the environment does, and
    // each iteration prints to the same path again, so the runs do not pile up files.
    QTemporaryDir saida;

    // Loads parents before children: products, then for each invoice its order, the invoice with
    // its items and its tax row. The selection comes last, once all the sequence numbers exist.
    Ambiente() {
        run("UPDATE ZANTO_VEN.PARAMETROS SET UTILIZA_SELO_FISCAL = 1, IMPRIME_IPI_NOTA = 1, "
            "IMPRIME_FRETE_NOTA = 1");
        run("INSERT INTO ZANTO_VEN.GRUPO_ICMS_REGRA (CODIGO_GRUPO_ICMS, CODIGO_CATEGORIA_PEDIDO, REGIAO, "
            "ALIQUOTA_ICMS, OBSERVACAO) VALUES (1, 1, 'Sudeste', 18, 'ICMS CONFORME RICMS/SP')");
        // Codes from 1001 on, clear of the base product 10.
        for (int p = 1; p <= kItens; ++p)
            addProduto(1000 + p, QStringLiteral("PRODUTO DE PADARIA %1").arg(p));
        // One item list serves all the invoices, so each has the same lines and the same total.
        // Product 1001 sits in slot 0 and product 1020 in slot 19.
        std::vector<espelho_teste::Item> itens(kItens);
        for (int i = 1; i <= kItens; ++i) {
            espelho_teste::Item& item = itens[std::size_t(i - 1)];
            item.produto = 1000 + i;
            item.quantidade = i;
            item.peso = 0.4 * i;
            item.valorUnitario = 2.5 * i;
            item.aliquotaIpi = 5;
            // IPI is 5% of quantity times unit value. For item 20 that is 20 x 50 = 1000, so 50 of
            // tax.
            item.valorIpi = item.valorUnitario * i * 0.05;
        }
        std::vector<int> sequenciais;
        for (int n = 1; n <= kNotas; ++n) {
            // Orders from 1001 on, clear of the base order 300.
            addPedido(1000 + n, 50000 + n, kEmissao - 3);
            espelho_teste::Nota nota;
            nota.sequencial = n;
            nota.numero = n;
            nota.pedido = 1000 + n;
            nota.ordemCarregamento = n;
            nota.frete = 40;
            nota.volumes = 4;
            nota.marca.clear();
            nota.pesoBruto = 30;
            nota.pesoLiquido = 28;
            nota.observacoesCorpo = QStringLiteral("ENTREGAR NO PERIODO DA MANHA");
            addNota(nota, itens);
            // With quantity i and unit value 2.5 x i, the twenty lines add up to 2.5 x 2870 =
            // 7175. The tax row below takes that as its base, and 18% of it, 1291.50, as the tax.
            double total = 0;
            for (const espelho_teste::Item& i : itens)
                total += i.quantidade * i.valorUnitario;
            run("INSERT INTO ZANTO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_NOTA_SAIDA, TIPO_IMPOSTO, "
                "TIPO_TRIBUTACAO, CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO, "
                "OBSERVACOES) VALUES (:n, 1, 1, 5101, :b, 18, :i, 'VENDA NORMAL')",
                {{QStringLiteral("n"), db::Value::integer(n)},
                 {QStringLiteral("b"), db::Value::fromDouble(total)},
                 {QStringLiteral("i"), db::Value::fromDouble(total * 0.18)}});
            sequenciais.push_back(n);
        }
        selecionaNotas(sequenciais);
    }
};

// The static is built at the first call and then shared, so the load is paid once. Callers fetch
// it ahead of their timing loop, which keeps the inserts out of the measured time.
Ambiente& ambiente() {
    static Ambiente a;
    return a;
}

enum class Destino { TextGrid, Pdf };

// Each iteration builds a new form, so its construction and preparation are timed along with the
// printing. somenteConsultas does the same, which leaves the layout and the output as the
// difference between the two.
void imprime(benchmark::State& state, void (*layout)(TF_Espelho_Nota_Saida*), Destino destino) {
    Ambiente& a = ambiente();
    for (auto _ : state) {
        hostmirror::InvoiceMirrorForm form(a.hostDatabase);
        form.RDprint.setPrinter(nullptr);
        // With preview on and no screen, Fechar writes the configured file.
        form.RDprint.OpcoesPreview.Preview = true;
        if (destino == Destino::TextGrid)
            form.RDprint.setTextGridFile(a.saida.filePath(QStringLiteral("espelho.txt")));
        else
            form.RDprint.setPdfFile(a.saida.filePath(QStringLiteral("espelho.pdf")));
        form.preparaImpressao();
        layout(form.view());
        benchmark::DoNotOptimize(form.RDprint.ultimoDocumento().paginas.size());
    }
}

// Opens a query with the invoice parameter, reads every column of every row.
double leTudo(db::Query& q) {
    // Turning each value into text and adding up the lengths makes sure every column is really
    // read and gives the loop a result to keep. A query with no rows returns 0.
    double soma = 0;
    q.open();
    for (; !q.eof(); q.next())
        for (int c = 0; c < q.fieldCount(); ++c)
            soma += double(q.field(c).asString().size());
    return soma;
}

// Closes the query before changing its parameter; leTudo then opens it again. The two calls
// together run the statement anew for the next invoice, instead of reading on from the previous
// result.
void seta(db::Query& q, const char* parametro, double valor) {
    q.close();
    q.paramByName(QLatin1String(parametro)).setAsFloat(valor);
}

// The layout's statements in the order the run opens them, without printing.
void somenteConsultas(benchmark::State& state, bool dravolin) {
    Ambiente& a = ambiente();
    for (auto _ : state) {
        hostmirror::InvoiceMirrorForm form(a.hostDatabase);
        form.preparaImpressao();
        double soma = 0;
        db::Query& n = form.Q_Imprime_Nota;
        // The filter has to be added before the ORDER BY. It starts with AND, so the form's base
        // text must already end inside a WHERE clause.
        n.sql().setText(form.SQL_Imprime_Nota);
        n.sql().add(QStringLiteral(" AND NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM "
                                   "ZANTO.CLAUSULA_IN WHERE CHAVE = 1)"));
        n.sql().add(QStringLiteral(" ORDER BY NOTA_SAIDA.NOTA_SAIDA"));
        n.open();
        db::Query classificacao(a.hostDatabase);
        classificacao.sql().setLines(
            {QStringLiteral(" SELECT DISTINCT CF.Codigo_Classificacao Codigo_Classificacao, "),
             QStringLiteral("        CF.CODIGO_NCM Classificacao_Fiscal "),
             QStringLiteral("   FROM Zanto_Fis.Classificacao_Fiscal CF, ZANTO_VEN.PRODUTO P, "),
             QStringLiteral("        ZANTO_VEN.ITEM_SAIDA_PRODUTO NS "),
             QStringLiteral("  WHERE CF.Id_Classificacao_Fiscal = P.Id_Classificacao_Fiscal "),
             QStringLiteral("    AND P.Sequencial_Produto = NS.Sequencial_Produto "),
             QStringLiteral("    AND NS.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA ")});
        // The texts are copied before the loop because seta looks the parameters up by name in the
        // query that will run.
        form.Q_Item_Nota.sql().setLines(form.Q_Item_Nota_MetodoC.sql().lines());
        form.Q_Observacao.sql().setLines(form.Q_Observacao_MetodoC.sql().lines());
        for (; !n.eof(); n.next()) {
            for (int c = 0; c < n.fieldCount(); ++c)
                soma += double(n.field(c).asString().size());
            // The outer query stays open and on this row while the detail queries run, and its
            // sequence number is the key that most of them take.
            const double seq = n[QStringLiteral("SEQUENCIAL_NOTA_SAIDA")].asFloat();
            seta(form.Q_Item_Nota, "sequencial_nota_saida", seq);
            soma += leTudo(form.Q_Item_Nota);
            // The company is 1 for every invoice, yet the query is reopened each time, so its cost
            // counts 1,000 times per iteration.
            seta(form.Q_Parametros, "CODIGO_EMPRESA", 1);
            soma += leTudo(form.Q_Parametros);
            form.Q_Frete.close();
            form.Q_Frete.paramByName(QStringLiteral("sequencial_nota_saida")).setAsFloat(seq);
            form.Q_Frete.paramByName(QStringLiteral("TIPO_FRETE")).setAsString(QStringLiteral("1"));
            soma += leTudo(form.Q_Frete);
            if (dravolin) {
                seta(classificacao, "SEQ_NOTA", seq);
                soma += leTudo(classificacao);
                // Dravolin ends here with four detail queries per invoice, morvane goes on to
                // seven. Over 1,000 invoices that makes 4,001 and 7,001 openings, counting the
                // outer query.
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
// The flag has to agree with the layout that the matching print benchmarks pass, or the ratio
// would compare different sets of statements.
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

// One iteration already covers all the invoices, so the count is fixed at 1 and the run is
// repeated twice. main asks for the times by these function names, so a rename must be made there
// too.
BENCHMARK(MorvaneStatements)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(MorvaneTextGrid)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(MorvanePdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(DravolinStatements)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(DravolinTextGrid)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(DravolinPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);

} // namespace

int main(int argc, char** argv) {
    // Comes before QApplication because Qt picks its platform plugin while that object is being
    // constructed.
    zbench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    return zbench::runAndPrintRatios(argc, argv, [](const zbench::BestTimes& times) {
        times.printRatio("ratio", "MorvaneTextGrid", "MorvaneStatements",
                         "morvane, 1000 invoices x 20 items, text grid / its statements alone");
        times.printRatio("ratio", "MorvanePdf", "MorvaneStatements",
                         "morvane, 1000 invoices x 20 items, PDF / its statements alone; goal <= 3");
        times.printRatio("ratio", "DravolinTextGrid", "DravolinStatements",
                         "dravolin, 1000 invoices x 20 items, text grid / its statements alone");
        times.printRatio("ratio", "DravolinPdf", "DravolinStatements",
                         "dravolin, 1000 invoices x 20 items, PDF / its statements alone; goal <= 3");
    });
}
