// bremoza, quintavell and pelor: header, items, discounts, observations,
// totals, carrier, volumes, the per-CFOP ICMS summary, the tax-list price
// table of products sold below it, and the footer with the load's driver.
#include "U_Espelho_Familia_Bremoza.h"

#include "invoice_mirror/U_Texto_Espelho.h"

#include "datamodule/SharedLookups.h"
#include "db/Query.h"
#include "zanto/Espelho_Nota_Saida.h"

#include <optional>

namespace {

const QString kValor = QStringLiteral("###,###,##0.00");
const QString kMoeda = QStringLiteral("#,###,##0.00");
// Fixed text that does not pass through Mascara, so its decimal comma stays whatever the regional
// separators are.
const QString kZero = QStringLiteral("0,00");

// The installation's tax-list price table.
db::Value tabelaPauta() {
    // Reads the first row only; without a configuration row the result is a default-constructed
    // value, which pautaFiscal then takes as a number.
    db::Query q;
    q.sql().add(QStringLiteral("SELECT /*PRG#7780*/ C.tabela_pauta  "));
    q.sql().add(QStringLiteral("  FROM zanto.config_zanto C"));
    q.open();
    return q.eof() ? db::Value() : q[QStringLiteral("tabela_pauta")].value();
}

// Looks up one product in one price table. The statement leaves out prices of zero or less, so a
// product priced at 0 gives nullopt just like a product missing from the table, and pautaFiscal
// skips both.
std::optional<double> precoPauta(double sequencialProduto, double tabela) {
    db::Query q;
    q.sql().add(QStringLiteral(" SELECT /*PRG#4492*/ I.preco "));
    q.sql().add(QStringLiteral("   FROM zanto_ven.item_preco I "));
    q.sql().add(QStringLiteral("  WHERE I.sequencial_produto      = :sequencial_produto "));
    q.sql().add(QStringLiteral("    AND I.sequencial_tabela_preco = :sequencial_tabela_preco "));
    q.sql().add(QStringLiteral("    AND I.preco                   > 0 "));
    q.paramByName(QStringLiteral("sequencial_produto")).setAsFloat(sequencialProduto);
    q.paramByName(QStringLiteral("sequencial_tabela_preco")).setAsFloat(tabela);
    q.open();
    if (q.eof()) return std::nullopt;
    return q[QStringLiteral("PRECO")].asFloat();
}

// The two tables are inner-joined, so a load without a driver, or with a driver code that has no
// employee row, gives nullopt, the same as an unknown load.
std::optional<QString> motorista(const db::Value& romaneio) {
    db::Query q;
    q.sql().add(QStringLiteral(" SELECT /*PRG#7780*/ R.SEQUENCIAL_ROMANEIO, "));
    q.sql().add(QStringLiteral("        R.CODIGO_MOTORISTA, F.NOME NOME_MOTORISTA "));
    q.sql().add(QStringLiteral("   FROM ZANTO_VEN.ROMANEIO R, "));
    q.sql().add(QStringLiteral("        ZANTO_RH.FUNCIONARIO F"));
    q.sql().add(QStringLiteral("  WHERE R.CODIGO_MOTORISTA     = F.CODIGO_FUNCIONARIO "));
    q.sql().add(QStringLiteral("    AND R.SEQUENCIAL_ROMANEIO  = :SEQUENCIAL_ROMANEIO "));
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsFloat(romaneio.asFloat());
    q.open();
    if (q.eof()) return std::nullopt;
    return q[QStringLiteral("NOME_MOTORISTA")].asString();
}

} // namespace

void TFamiliaBremoza::Geometria(TF_Espelho_Nota_Saida& f) {
    // Zero lines per page means the layout keeps the printer's current geometry; the column count,
    // line spacing and pitch are then left alone too.
    if (p_.linhasPagina == 0) return;
    f.RDprint.TamanhoQteLinhas = p_.linhasPagina;
    f.RDprint.TamanhoQteColunas = p_.colunasPagina;
    f.RDprint.TamanhoQteLPP = p_.lpp;
    f.RDprint.FonteTamanhoPadrao = textprint::Pitch::S20cpp;
}

void TFamiliaBremoza::Cabecalho(TF_Espelho_Nota_Saida& f) {
    textprint::TextPrinter& r = f.RDprint;
    db::Query& n = f.Q_Imprime_Nota;
    if (p_.imprimeEmpresa) {
        r.ImpF(4, 5, n["EMPRESA"].asString(), textprint::Expandido);
        r.Imp(5, 5, n["EMDERECO"].asString());
    }
    // The mask pads the number with zeros to six digits: 1234 prints as 001234.
    r.ImpF(p_.linhaNota, p_.colunaNota,
           Mascara(QStringLiteral("000000"), double(n["NOTA_SAIDA"].asInteger())), textprint::Expandido);
    if (p_.imprimeEmpresa) {
        r.Imp(6, 5, n["CIDADE"].asString());
        r.Imp(7, 5, n["CNPJ"].asString());
        r.Imp(8, 5, n["INSCRICAO_ESTADUAL"].asString());
    }
    r.ImpF(p_.linhaNatureza, p_.colunaNatureza, n["DESCRICAO_NATUREZA_OPERACAO"].asString().left(40),
           textprint::Comprimir17);
    r.Imp(p_.linhaNatureza, p_.colunaCodigoNatureza, TextoCampo(n["CODIGO_NATUREZA_OPERACAO"]));

    const auto& c1 = p_.colunasCliente1;
    r.Imp(p_.linhaCliente1, c1[0], n["NOME_CLIENTE"].asString());
    r.Imp(p_.linhaCliente1, c1[1],
          FormataCgcCliente(n["TIPO_PESSOA"].asString(), n["CGC_CLIENTE"].asString()));
    r.Imp(p_.linhaCliente1, c1[2], n["DATA_EMISSAO"].asString());
    const auto& c2 = p_.colunasCliente2;
    r.Imp(p_.linhaCliente2, c2[0], n["ENDERECO_CLIENTE"].asString());
    r.Imp(p_.linhaCliente2, c2[1], n["BAIRRO_CLIENTE"].asString());
    r.Imp(p_.linhaCliente2, c2[2], n["CEP_CLIENTE"].asString());
    r.Imp(p_.linhaCliente2, c2[3], n["DATA_SAIDA"].asString());
    const auto& c3 = p_.colunasCliente3;
    r.Imp(p_.linhaCliente3, c3[0], n["CIDADE_CLIENTE"].asString());
    r.Imp(p_.linhaCliente3, c3[1], n["FONE_CLIENTE"].asString());
    r.Imp(p_.linhaCliente3, c3[2], n["UF_CLIENTE"].asString());
    r.Imp(p_.linhaCliente3, c3[3], n["INSCRICAO_ESTADUAL_CLIENTE"].asString());
}

// Prints one row per item and sets linha_ and contagem_ to their starting values. Observacoes goes
// on from both, so it must run after this method on the same invoice.
void TFamiliaBremoza::Itens(TF_Espelho_Nota_Saida& f) {
    textprint::TextPrinter& r = f.RDprint;
    db::Query& i = f.Q_Item_Nota;
    const auto& c = p_.colunasItem;
    linha_ = p_.linhaItens;
    contagem_ = 0;
    for (; !i.eof(); i.next()) {
        // Rows without a product code carry text instead of an item when linhasSuframa is set;
        // otherwise they are printed as ordinary items. A text row whose observation is null
        // prints nothing but still takes a line.
        if (p_.linhasSuframa && i["codigo_produto"].isNull()) {
            if (!i["observacoes_corpo"].isNull()) {
                ImprimeObservacao(i["observacoes_corpo"].asString(), linha_, contagem_, r);
                const double desconto = i["DESCONTO_SUFRAMA"].asFloat();
                if (desconto != 0) r.Imp(linha_, 140, AlinhaDireita(Mascara(kValor, desconto), 10));
            }
        } else {
            r.Imp(linha_, c[0],
                  CompletaEsquerda(Mascara(QStringLiteral("#######"), i["CODIGO_PRODUTO"].asFloat()), 7));
            r.Imp(linha_, c[1], i["DESCRICAO"].asString().left(40));
            const double quantidade = i["QUANTIDADE"].asFloat();
            // A zero quantity leaves the column blank instead of printing zeros.
            if (quantidade != 0)
                r.Imp(linha_, c[2], CompletaEsquerda(Mascara(QStringLiteral("00#.###"), quantidade), 7));
            r.Imp(linha_, c[3], i["CODIGO_CLASSIFICACAO"].asString().left(5));
            r.Imp(linha_, c[4], TextoCampo(i["CODIGO_SITUACAO_TRIBUTARIA"]));
            r.Imp(linha_, c[5], i["CODIGO_UNIDADE_MEDIDA"].asString().left(3));
            // The comparison is with the four-letter text NULL, not with a null field. When it
            // holds, column 6 repeats the quantity; in the other cases it shows the net weight.
            const bool porQuantidade = p_.quantidadeFaturada &&
                                       i["CODIGO_UNIDADE_MEDIDA_FATURAM"].asString() != QLatin1String("NULL");
            r.Imp(linha_, c[6],
                  CompletaEsquerda(porQuantidade
                                       ? Mascara(QStringLiteral("00#.###"), quantidade)
                                       : Mascara(QStringLiteral("#####.00"), i["PESO_LIQUIDO"].asFloat()),
                                   7));
            r.Imp(linha_, c[7], CompletaEsquerda(TextoCampo(i["VALOR_UNITARIO"]), 10));
            r.Imp(linha_, c[8], CompletaEsquerda(TextoCampo(i["TOTAL_ITEM"]), 10));
            r.Imp(linha_, c[9], Mascara(QStringLiteral("#0.0"), i["ALIQUOTA_ICMS"].asFloat()));
        }
        ++linha_;
        ++contagem_;
    }
}

// Continues below the items with the discounts, the invoice's own observations, the rows of
// Q_Observacao and, for layouts with fechoObservacoes, the freight sentence. linha_ is the print
// position, while contagem_ counts lines used and is read only to decide the spacing before the
// freight sentence.
void TFamiliaBremoza::Observacoes(TF_Espelho_Nota_Saida& f) {
    textprint::TextPrinter& r = f.RDprint;
    db::Query& n = f.Q_Imprime_Nota;
    const double totalProdutos = f.Q_Item_Nota["TOTAL_PRODUTOS"].asFloat();
    for (const char* campo : {"DESCONTO_PROMOCIONAL", "DESCONTO_CONCEDIDO"}) {
        const double percentual = n[QLatin1String(campo)].asFloat();
        if (percentual > 0) {
            // After Itens linha_ already stands on a free line, so advancing before printing
            // leaves one blank line between the items and the first discount.
            ++linha_;
            ++contagem_;
            r.Imp(linha_, 9,
                  QStringLiteral("DESCONTO (") + Mascara(QStringLiteral("##0.00"), percentual) +
                      QStringLiteral("%) :"));
            // The percentage is applied to the products total: 2.5 on 1200 gives 30. Both
            // discounts use the same total; the second is not taken on the reduced amount.
            r.Imp(linha_, 135, CompletaEsquerda(Mascara(kValor, percentual * totalProdutos / 100), 10));
        }
    }
    // Moves past the last discount or, when there was none, leaves the blank line after the items.
    // This step is not added to contagem_.
    ++linha_;

    // Must come before the loop over Q_Observacao below, because it sets that query's statement
    // and opens it on the current invoice.
    PreparaObservacao(f);
    // Cuts a text into three pieces of 140 characters, and anything past 420 is not printed. A
    // text of 300 gives 140, 140 and 20; a shorter one gives empty pieces, which the loops skip so
    // that they use no line.
    auto faixas = [](const QString& texto) {
        return std::array<QString, 3>{texto.mid(0, 140), texto.mid(140, 140), texto.mid(280, 140)};
    };
    if (!n["OBSERVACOES_CORPO"].isNull()) {
        for (const QString& parte : faixas(n["OBSERVACOES_CORPO"].asString())) {
            if (parte.isEmpty()) continue;
            // Breaks inside the piece advance linha_ and contagem_ within the call; the increments
            // after it account for the last printed line.
            ImprimeObservacao(parte, linha_, contagem_, r);
            ++linha_;
            ++contagem_;
        }
    }
    for (db::Query& o = f.Q_Observacao; !o.eof(); o.next()) {
        for (const QString& parte : faixas(UneLinhas(o["OBSERVACAO"].asString()))) {
            if (parte.isEmpty()) continue;
            r.Imp(linha_, 9, parte);
            ++linha_;
            ++contagem_;
        }
    }
    if (!p_.fechoObservacoes) return;
    // The blank line before the freight sentence is given only while there is room by this count:
    // at 18 lines it is left, at 19 the sentence follows directly.
    if (contagem_ < 19) ++linha_;
    const double frete = n["FRETE"].asFloat();
    if (frete > 0) {
        ++contagem_;
        r.Imp(linha_, 9,
              QStringLiteral("VENDA SOB. CLAUSULA CIF. FRETE INCLUSO NO VALOR DA MERCADORIA......FRETE R$ ") +
                  Mascara(kMoeda, frete));
    }
}

// Prints the totals, carrier and volumes at fixed places from p_, independent of where the
// observations ended, then the blocks that depend on the invoice's origin. Both rows of totals
// share the same five columns.
void TFamiliaBremoza::Totais(TF_Espelho_Nota_Saida& f) {
    textprint::TextPrinter& r = f.RDprint;
    db::Query& n = f.Q_Imprime_Nota;
    auto valor = [&n](const char* campo) { return Mascara(kValor, n[QLatin1String(campo)].asFloat()); };
    const auto& t = p_.colunasTotais;
    r.Imp(p_.linhaTotais1, t[0], valor("BASE_ICMS"));
    r.Imp(p_.linhaTotais1, t[1], valor("IMPOSTO_ICMS"));
    r.Imp(p_.linhaTotais1, t[2], valor("BASE_ICMS_SUBSTITUICAO"));
    r.Imp(p_.linhaTotais1, t[3], valor("IMPOSTO_ICMS_SUBSTITUICAO"));
    r.Imp(p_.linhaTotais1, t[4], valor("TOTAL_PRODUTOS"));
    // Freight is shown as zero only when both conditions hold. With imprime_frete_nota at 0, a
    // TIPO_FRETE of 1 still prints the amount; with the parameter at any other value the type does
    // not matter.
    const bool semFrete =
        f.Q_Parametros["imprime_frete_nota"].asFloat() == 0 && f.Q_Frete["TIPO_FRETE"].asFloat() != 1;
    r.Imp(p_.linhaTotais2, t[0], semFrete ? kZero : valor("FRETE"));
    r.Imp(p_.linhaTotais2, t[1], kZero);
    r.Imp(p_.linhaTotais2, t[2], valor("DESPESAS_ACESSORIAS"));
    r.Imp(p_.linhaTotais2, t[3], valor("VALOR_TOTAL_IPI"));
    r.Imp(p_.linhaTotais2, t[4], valor("VALOR_TOTAL"));

    const auto& c1 = p_.colunasTransportadora1;
    r.Imp(p_.linhaTransportadora1, c1[0], n["RAZAO_SOCIAL_TRANSPORTADORA"].asString());
    r.Imp(p_.linhaTransportadora1, c1[1], n["TIPO_FRETE"].asString());
    r.ImpF(p_.linhaTransportadora1, c1[2], n["PLACA_VEICULO"].asString(), textprint::Comprimir12);
    r.Imp(p_.linhaTransportadora1, c1[3], n["CGC_TRANSPORTADORA"].asString());
    const auto& c2 = p_.colunasTransportadora2;
    r.Imp(p_.linhaTransportadora2, c2[0], n["ENDERECO_TRANSPORTADORA"].asString());
    r.Imp(p_.linhaTransportadora2, c2[1], n["CIDADE_TRANSPORTADORA"].asString());
    r.Imp(p_.linhaTransportadora2, c2[2], n["UF_TRANSPORTADORA"].asString());
    r.Imp(p_.linhaTransportadora2, c2[3], n["INSCRICAO_ESTADUAL_TRANSP"].asString());

    const auto& v = p_.colunasVolumes;
    // A count of zero leaves its column blank; the weights below are printed whatever their value.
    if (n["QUANTIDADE_VOLUMES"].asFloat() != 0)
        r.Imp(p_.linhaVolumes, v[0], TextoCampo(n["QUANTIDADE_VOLUMES"]));
    r.Imp(p_.linhaVolumes, v[1], n["ESPECIE_VOLUMES"].asString());
    r.Imp(p_.linhaVolumes, v[2], n["MARCA"].asString());
    r.Imp(p_.linhaVolumes, v[3], Mascara(QStringLiteral("###.00"), n["PESO_BRUTO"].asFloat()));
    r.Imp(p_.linhaVolumes, v[4], Mascara(QStringLiteral("###.00"), n["PESO_LIQUIDO"].asFloat()));

    // The summary and the price table need origin A and a customer state, and the summary also
    // needs a PERCENTUAL_BASE of zero. The footer depends on the origin alone, so it is tested
    // separately.
    if (!n["UF_CLIENTE"].asString().isEmpty() && n["ORIGEM"].asString() == QLatin1String("A")) {
        if (f.Q_Parametros["PERCENTUAL_BASE"].asFloat() == 0) resumo(f);
        pautaFiscal(f);
    }
    if (n["ORIGEM"].asString() == QLatin1String("A")) rodape(f);
}

// Prints the heading at linhaResumo and one line below it for each row of Q_Resumo. The number of
// rows is not limited here, so the form needs enough free lines under the heading.
void TFamiliaBremoza::resumo(TF_Espelho_Nota_Saida& f) {
    textprint::TextPrinter& r = f.RDprint;
    r.Imp(p_.linhaResumo, 85,
          QStringLiteral("Nat. Op. Base Calculo ICMS                     Valor do ICMS  Aliquota"));
    db::Query& s = f.Q_Resumo;
    // The query belongs to the window and may still be open on an earlier invoice; it is closed so
    // that the new parameter takes effect when it opens again.
    s.close();
    s.paramByName(QStringLiteral("Sequencial_nota_saida"))
        .setAsFloat(f.Q_Imprime_Nota["SEQUENCIAL_NOTA_SAIDA"].asFloat());
    s.open();
    int linha = p_.linhaResumo;
    for (s.first(); !s.eof(); s.next()) {
        ++linha;
        r.Imp(linha, 86, AlinhaDireita(TextoCampo(s["CODIGO_NATUREZA_OPERACAO"]), 7));
        r.Imp(linha, 95, AlinhaDireita(Mascara(kMoeda, s["BASE_CALCULO"].asFloat()), 12));
        r.Imp(linha, 108, AlinhaEsquerda(s["OBSERVACAO"].asString(), 22));
        r.Imp(linha, 133, AlinhaDireita(Mascara(kMoeda, s["IMPOSTO_DEBITADO"].asFloat()), 12));
        r.Imp(linha, 150, Mascara(QStringLiteral("##0.00"), s["ALIQUOTA"].asFloat()));
    }
}

void TFamiliaBremoza::pautaFiscal(TF_Espelho_Nota_Saida& f) {
    textprint::TextPrinter& r = f.RDprint;
    // Read once for the whole invoice, whereas the price lookup below runs a query for each item.
    const double tabela = tabelaPauta().asFloat();
    const int primeira = p_.linhaPauta + 1;
    const int ultima = primeira + 4;
    int linha = primeira;
    int colunaCodigo = 10;
    int colunaPreco = 19;
    int listados = 0;
    bool titulo = false;
    db::Query& i = f.Q_Item_Nota;
    for (i.first(); !i.eof(); i.next()) {
        const std::optional<double> preco = precoPauta(i["SEQUENCIAL_PRODUTO"].asFloat(), tabela);
        // Only a table price strictly above the unit price is listed: 12.50 against 11.90 is
        // printed, 12.50 against 12.50 is not.
        if (!preco || *preco <= i["VALOR_UNITARIO"].asFloat()) continue;
        ++listados;
        // Twelve fills the three blocks; a thirteenth product would open a fourth one at column
        // 82.
        if (listados > 12) continue;
        // Standing on the heading line means a new block begins. Headings are written only when a
        // product is about to follow, so an invoice with nothing to list prints neither title nor
        // heading.
        if (linha == primeira) {
            if (!titulo) {
                r.Imp(p_.linhaPauta, 10, QStringLiteral("Pauta Fiscal:"));
                titulo = true;
            }
            r.Imp(primeira, colunaCodigo, QStringLiteral("Produto   Valor Pauta"));
        }
        ++linha;
        r.Imp(linha, colunaCodigo, AlinhaDireita(TextoCampo(i["CODIGO_PRODUTO"]), 7));
        r.Imp(linha, colunaPreco, AlinhaDireita(Mascara(kMoeda, *preco), 12));
        // After the fourth product the next one goes back to the heading line, 24 columns to the
        // right: codes start at 10, 34 and 58, prices at 19, 43 and 67.
        if (linha + 1 > ultima) {
            linha = primeira;
            colunaCodigo += 24;
            colunaPreco += 24;
        }
    }
}

// Prints the order, load, due dates and representative, each on its own line from p_. These lines
// appear with their labels even when the field is empty.
void TFamiliaBremoza::rodape(TF_Espelho_Nota_Saida& f) {
    textprint::TextPrinter& r = f.RDprint;
    db::Query& n = f.Q_Imprime_Nota;
    r.Imp(p_.linhaPedido, 10, QStringLiteral("Pedido ") + n["DADOS_PEDIDO"].asString());
    r.Imp(p_.linhaRomaneio, 10, QStringLiteral("Romaneio ") + TextoCampo(n["SEQUENCIAL_ROMANEIO"]));
    r.Imp(p_.linhaVencimento, 30, QStringLiteral("Vencimento ") + n["DATAS_VENCIMENTO"].asString());
    r.Imp(p_.linhaRepresentante, 10,
          QStringLiteral("Representante ") + n["REPRESENTANTE_FANTASIA"].asString());
    // Without a driver the whole line is left out, label included. The cut at 80 covers the label
    // too, which leaves 69 characters for the name.
    if (const std::optional<QString> nome = motorista(n["SEQUENCIAL_ROMANEIO"].value()))
        r.Imp(p_.linhaMotorista, 10, (QStringLiteral("Motorista: ") + *nome).left(80));
}
