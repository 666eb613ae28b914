// The dravolin invoice mirror: a 96-line form on which an invoice may take
// several pages of at most 20 item rows, carried-forward totals between them,
// asterisks in the totals area of every page but the last, the server's time,
// a Suframa-aware ICMS-rate column and the invoice's fiscal classifications.
#include "invoice_mirror/Layouts.h"
#include "invoice_mirror/U_Impressao_Nota_Espelho.h"
#include "invoice_mirror/U_Texto_Espelho.h"

#include "datamodule/SharedLookups.h"
#include "db/Query.h"
#include "zanto/Espelho_Nota_Saida.h"

#include <cmath>

namespace {

// Places one invoice on as many pages as its item rows need. Itens counts the rows first, because
// the page total is printed on pages that are finished before the last row is reached, and it
// closes each full page itself with a carried total, masked totals cells and a page number. Totais
// then fills the real figures on the page left open and reads the page count that Itens stored.
// The same object serves all invoices of a run, so Itens resets the counters at its start. The
// client block is shared by the first page and the continuation pages.
const QString kValor = QStringLiteral("###,###,##0.00");
constexpr int kItensPorPagina = 20;
// Itens advances the line before printing, so the first row lands on 32, not on 31.
constexpr int kLinhaItens = 31;

// hh:mm:ss of a day count.
QString horaTexto(double dias) {
    // The fraction of the day is turned into milliseconds: 0.75 gives 64800000, which prints as
    // 18:00:00.
    const qint64 ms = std::llround((dias - std::floor(dias)) * 86400000.0);
    // A fraction that rounds up to a full day gives 86400 seconds, and the remainder turns that
    // into 00:00:00 instead of 24:00:00.
    const qint64 s = (ms / 1000) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

class TDravolin : public TLayoutEspelho {
public:
    void Geometria(TF_Espelho_Nota_Saida& f) override {
        f.RDprint.TamanhoQteLinhas = 96;
        f.RDprint.TamanhoQteColunas = 175;
        f.RDprint.TamanhoQteLPP = 8;
        f.RDprint.FonteTamanhoPadrao = textprint::Pitch::S20cpp;
    }

    // Runs before the item query is reopened for this invoice, so it reads the invoice row alone.
    // The company lines are printed here and not in blocoCliente, which keeps them off the
    // continuation pages.
    void Cabecalho(TF_Espelho_Nota_Saida& f) override {
        textprint::TextPrinter& r = f.RDprint;
        db::Query& n = f.Q_Imprime_Nota;
        r.ImpF(4, 5, n["EMPRESA"].asString(), textprint::Expandido);
        r.Imp(5, 5, n["EMDERECO"].asString());
        r.ImpF(5, 148, Mascara(QStringLiteral("000000"), double(n["NOTA_SAIDA"].asInteger())),
               textprint::Expandido);
        r.Imp(6, 5, n["CIDADE"].asString());
        r.Imp(7, 5, n["CNPJ"].asString());
        r.Imp(8, 5, n["INSCRICAO_ESTADUAL"].asString());
        blocoCliente(f);
    }

    void Itens(TF_Espelho_Nota_Saida& f) override {
        textprint::TextPrinter& r = f.RDprint;
        db::Query& n = f.Q_Imprime_Nota;
        db::Query& i = f.Q_Item_Nota;

        // While this holds, imprimeItem leaves the ICMS rate column empty. The validity date
        // itself still counts as valid.
        suframa_ = !n["SUFRAMA"].isNull() &&
                   n["DATA_EMISSAO"].asDateTime() <= n["DATA_VALIDADE_SUFRAMA"].asDateTime();

        itens_ = 0;
        // This pass only counts; the cursor must return to the first row before the printing loop.
        for (i.first(); !i.eof(); i.next())
            ++itens_;
        i.first();
        // Rounds up: 45 rows give (45 + 19) / 20 = 3 pages, 20 rows give 1, and an invoice without
        // rows gives 0.
        paginas_ = (itens_ + kItensPorPagina - 1) / kItensPorPagina;
        int paginasAIniciar = paginas_;
        int naPagina = 0;
        int linha = kLinhaItens;
        double total = 0;
        bool transportePendente = false;
        contadorPagina_ = 0;

        for (; !i.eof(); i.next()) {
            ++linha;
            // The carried total takes a line of its own, so on a continuation page it stands on 32
            // and the first item moves to 33. While the total is zero the line is held back and
            // the flag stays set.
            if (transportePendente && total > 0) {
                r.ImpF(linha, 8, QStringLiteral("DE TRANSPORTE") + Replica(u'.', 43), textprint::Comprimir12);
                r.ImpF(linha, 65, CompletaEsquerda(Mascara(kValor, total), 10), textprint::Comprimir12);
                transportePendente = false;
                ++linha;
            }
            ++naPagina;
            imprimeItem(f, linha);
            // The sum is not reset at a page break, so the figure carried forward covers all rows
            // so far, not just those of the page.
            total += i["TOTAL_ITEM"].asFloat();

            // The second test keeps an invoice of exactly 20 rows on one page with no carry line;
            // with 21 rows the break comes after the twentieth.
            if (naPagina >= kItensPorPagina && itens_ > kItensPorPagina) {
                transportePendente = true;
                ++linha;
                r.ImpF(linha, 8, QStringLiteral("A TRANSPORTAR") + Replica(u'.', 43), textprint::Comprimir12);
                // Nine characters from column 66 and ten from column 65 both end at column 74, so
                // the two carry lines share a right edge.
                r.ImpF(linha, 66, CompletaEsquerda(Mascara(QStringLiteral("##,###,##0.00"), total), 9),
                       textprint::Comprimir12);
                if (paginasAIniciar > 0) {
                    ++contadorPagina_;
                    asteriscos(r);
                }
                // With 45 rows the breaks print 01 / 03 and 02 / 03; Totais prints 03 / 03 in the
                // same cell of the final page.
                r.Imp(89, 153,
                      Mascara(QStringLiteral("00"), contadorPagina_) + QStringLiteral(" / ") +
                          Mascara(QStringLiteral("00"), paginas_));
                r.Imp(90, 117, n["NOME_FANTAZIA"].asString());
                r.Imp(90, 128, n["PLACA_VEICULO"].asString());
                r.Imp(90, 151, Mascara(QStringLiteral("000000"), f.NumeroControle));
                r.NovaPagina();
                r.Imp(4, 110, QStringLiteral("XX"));
                r.Imp(4, 155, Mascara(QStringLiteral("000000"), f.NumeroControle));
                blocoCliente(f);
                // Back to the line above the first row, since the loop advances before it prints.
                linha = kLinhaItens;
                --paginasAIniciar;
                naPagina = 0;
            }
        }
    }

    // Body observations reach this layout as item rows.
    void Observacoes(TF_Espelho_Nota_Saida&) override {}

    void Totais(TF_Espelho_Nota_Saida& f) override {
        textprint::TextPrinter& r = f.RDprint;
        db::Query& n = f.Q_Imprime_Nota;
        auto valor = [&n](const char* campo) {
            return CompletaEsquerda(Mascara(kValor, n[QLatin1String(campo)].asFloat()), 10);
        };
        r.Imp(60, 3, valor("BASE_ICMS"));
        r.Imp(60, 40, valor("IMPOSTO_ICMS"));
        r.Imp(60, 145, valor("TOTAL_PRODUTOS"));
        // The freight is replaced by zero when the parameter is off and the freight query's type
        // is not 1. Both queries are refreshed just before Totais, after the items have been
        // printed.
        const bool semFrete =
            f.Q_Parametros["imprime_frete_nota"].asFloat() == 0 && f.Q_Frete["TIPO_FRETE"].asFloat() != 1;
        r.Imp(63, 3, semFrete ? CompletaEsquerda(QStringLiteral("0,00"), 10) : valor("FRETE"));
        r.Imp(63, 40, valor("DESPESAS_ACESSORIAS"));
        r.Imp(63, 110, valor("VALOR_TOTAL_IPI"));
        r.Imp(63, 145, valor("VALOR_TOTAL"));

        r.Imp(67, 2, n["RAZAO_SOCIAL_TRANSPORTADORA"].asString());
        r.Imp(67, 89, n["TIPO_FRETE"].asString());
        r.Imp(67, 105, n["PLACA_VEICULO"].asString());
        // A lone full stop counts as no number, as a "0" does for the registration further down.
        if (n["CGC_TRANSPORTADORA"].asString() != QLatin1String("."))
            r.Imp(67, 135, n["CGC_TRANSPORTADORA"].asString());
        r.Imp(69, 2, n["ENDERECO_TRANSPORTADORA"].asString());
        r.Imp(69, 75, n["CIDADE_TRANSPORTADORA"].asString());
        r.Imp(69, 124, n["UF_TRANSPORTADORA"].asString());
        const db::Field& inscricao = n["INSCRICAO_ESTADUAL_TRANSP"];
        if (!inscricao.isNull() && inscricao.asString() != QLatin1String("0"))
            r.Imp(69, 135, inscricao.asString());

        r.Imp(72, 6, TextoCampo(n["QUANTIDADE_VOLUMES"]));
        r.Imp(72, 30, n["ESPECIE_VOLUMES"].asString());
        r.Imp(72, 50, n["MARCA"].asString());
        if (n["TIPO_PESSOA"].asString() == QLatin1String("E"))
            r.Imp(72, 90, CompletaEsquerda(Mascara(QStringLiteral("###.00"), n["PESO_BRUTO"].asFloat()), 10));
        r.Imp(72, 150, CompletaEsquerda(Mascara(QStringLiteral("###.00"), n["PESO_LIQUIDO"].asFloat()), 10));
        if (paginas_ > 1)
            r.Imp(89, 153,
                  Mascara(QStringLiteral("00"), paginas_) + QStringLiteral(" / ") +
                      Mascara(QStringLiteral("00"), paginas_));

        classificacoes(f);
    }

private:
    // Used by Cabecalho and again after each page break inside Itens, so a change here shows on
    // the first page and the continuation pages alike. Type E gets a fixed zero number and ISENTO
    // in place of the client's own values.
    void blocoCliente(TF_Espelho_Nota_Saida& f) {
        textprint::TextPrinter& r = f.RDprint;
        db::Query& n = f.Q_Imprime_Nota;
        const bool estrangeiro = n["TIPO_PESSOA"].asString() == QLatin1String("E");
        r.Imp(11, 2, n["DESCRICAO_NATUREZA_OPERACAO"].asString().left(40));
        const QString codigo = TextoCampo(n["CODIGO_NATUREZA_OPERACAO"]).trimmed();
        // Puts a point after the first digit: 5102 prints as 5.102. Trimming comes first so that a
        // leading blank is not taken for that digit.
        r.Imp(11, 62, codigo.left(1) + u'.' + codigo.mid(1, 15));
        r.Imp(15, 2, n["NOME_CLIENTE"].asString());
        r.Imp(15, 110,
              estrangeiro ? QStringLiteral("00.000.000/0000-00")
                          : FormataCgcCliente(n["TIPO_PESSOA"].asString(), n["CGC_CLIENTE"].asString()));
        r.Imp(15, 151, n["DATA_EMISSAO"].asString());
        r.Imp(17, 2, n["ENDERECO_CLIENTE"].asString());
        r.Imp(17, 90, n["BAIRRO_CLIENTE"].asString());
        r.Imp(17, 130, n["CEP_CLIENTE"].asString());
        r.Imp(17, 151, n["DATA_SAIDA"].asString());
        r.Imp(20, 2, n["CIDADE_CLIENTE"].asString());
        r.Imp(20, 75, n["FONE_CLIENTE"].asString());
        r.Imp(20, 103, n["UF_CLIENTE"].asString());
        r.Imp(20, 115, estrangeiro ? QStringLiteral("ISENTO") : n["INSCRICAO_ESTADUAL_CLIENTE"].asString());
        r.Imp(20, 152, horaTexto(DataHoraServidor()));
    }

    // Prints one row on the line the caller has already reserved. Rows without a product code are
    // either observations or description lines; the rest fill the product columns.
    void imprimeItem(TF_Espelho_Nota_Saida& f, int linha) {
        textprint::TextPrinter& r = f.RDprint;
        db::Query& n = f.Q_Imprime_Nota;
        db::Query& i = f.Q_Item_Nota;
        if (i["codigo_produto"].isNull()) {
            if (i["observacao_corpo"].isNull()) {
                const bool tipoCarga = i["TIPO"].asFloat() == 3;
                const bool primeiraDaCarga =
                    n["ORDEM_CARREGAMENTO"].asFloat() == n["MENOR_ORDEM_CARREGAMENTO"].asFloat();
                // A TIPO 3 row appears only on the invoice whose loading order equals the lowest
                // one. Returning here leaves its line blank, because Itens has already advanced
                // and counted the row.
                if (tipoCarga && !primeiraDaCarga) return;
                r.Imp(linha, tipoCarga ? 11 : 2, i["DESCRICAO"].asString().left(40));
                const double total = i["TOTAL_ITEM"].asFloat();
                if (total > 0) r.Imp(linha, 65, CompletaEsquerda(Mascara(kValor, total), 10));
            } else {
                r.ImpF(linha, 2, UneLinhas(i["observacao_corpo"].asString()), textprint::Comprimir20);
                const double desconto = i["DESCONTO_SUFRAMA"].asFloat();
                // Tested against zero rather than for being positive, so a negative discount is
                // printed too.
                if (desconto != 0) r.Imp(linha, 65, CompletaEsquerda(Mascara(kValor, desconto), 10));
            }
            return;
        }
        const QString kPeso = QStringLiteral("##,###.000");
        r.Imp(linha, 1, CompletaEsquerda(Mascara(QStringLiteral("#####"), i["CODIGO_PRODUTO"].asFloat()), 5));
        r.Imp(linha, 11, i["DESCRICAO"].asString().left(27));
        r.Imp(linha, 69, CompletaEsquerda(Mascara(kPeso, i["PESO_LIQUIDO"].asFloat()), 12));
        r.Imp(linha, 87, i["CODIGO_CLASSIFICACAO"].asString().left(4));
        r.Imp(linha, 93, TextoCampo(i["CODIGO_SITUACAO_TRIBUTARIA"]));
        r.Imp(linha, 100, i["CODIGO_UNIDADE_MEDIDA"].asString().left(3));
        r.Imp(linha, 103, CompletaEsquerda(Mascara(kPeso, i["QUANTIDADE"].asFloat()), 12));
        r.Imp(linha, 122, CompletaEsquerda(Mascara(kValor, i["VALOR_UNITARIO"].asFloat()), 9));
        r.Imp(linha, 145, CompletaEsquerda(Mascara(kValor, i["TOTAL_ITEM"].asFloat()), 10));
        if (!suframa_)
            r.Imp(linha, 160,
                  CompletaEsquerda(Mascara(QStringLiteral("#0"), i["ALIQUOTA_ICMS"].asFloat()), 2));
    }

    static void asteriscos(textprint::TextPrinter& r) {
        const QString dez = Replica(u'*', 10);
        const QString vinte = Replica(u'*', 20);
        const QString dois = QStringLiteral("**");
        for (int linha : {60, 63})
            for (int coluna : {3, 40, 77, 115, 145})
                r.Imp(linha, coluna, dez);
        r.Imp(67, 3, vinte);
        r.Imp(67, 89, dois);
        r.Imp(67, 105, dez);
        r.Imp(67, 124, dois);
        r.Imp(67, 135, dez);
        r.Imp(69, 3, vinte);
        r.Imp(69, 75, vinte);
        r.Imp(69, 124, dois);
        r.Imp(69, 135, dez);
        r.Imp(72, 3, dois);
        for (int coluna : {30, 45, 75, 105, 150})
            r.Imp(72, coluna, dez);
    }

    void classificacoes(TF_Espelho_Nota_Saida& f) {
        textprint::TextPrinter& r = f.RDprint;
        db::Query q;
        // DISTINCT gives one row per classification, however many items of the invoice share it.
        q.sql().setLines({
            QStringLiteral(" SELECT /*PRG#6197*/ DISTINCT CF.Codigo_Classificacao Codigo_Classificacao, "),
            QStringLiteral("        CF.CODIGO_NCM Classificacao_Fiscal "),
            QStringLiteral("   FROM Zanto_Fis.Classificacao_Fiscal CF, "),
            QStringLiteral("        ZANTO_VEN.PRODUTO P, "),
            QStringLiteral("        ZANTO_VEN.ITEM_SAIDA_PRODUTO NS "),
            QStringLiteral("  WHERE CF.Id_Classificacao_Fiscal          = P.Id_Classificacao_Fiscal "),
            QStringLiteral("    AND P.Sequencial_Produto                = NS.Sequencial_Produto "),
            QStringLiteral("    AND NS.SEQUENCIAL_NOTA_SAIDA            = :SEQ_NOTA "),
        });
        q.paramByName(QStringLiteral("SEQ_NOTA"))
            .setAsFloat(f.Q_Imprime_Nota["SEQUENCIAL_NOTA_SAIDA"].asFloat());
        q.open();
        int linha = paginas_ > 1 ? 78 : 77;
        for (int linhas = 0; !q.eof(); q.next(), ++linhas, ++linha) {
            // Rows after the eighth are read but not printed.
            if (linhas < 8)
                r.Imp(linha, 2,
                      q[QStringLiteral("Codigo_Classificacao")].asString() + u'-' +
                          q[QStringLiteral("Classificacao_Fiscal")].asString());
        }
    }

    bool suframa_ = false;
    int itens_ = 0;
    // Set by Itens and read afterwards by Totais and classificacoes, which therefore depend on
    // Itens having run for the same invoice.
    int paginas_ = 0;
    int contadorPagina_ = 0;
};

} // namespace

void impressao_nota_espelho_dravolin(TF_Espelho_Nota_Saida* Form) {
    TDravolin layout;
    ExecutaEspelho(Form, layout);
}
