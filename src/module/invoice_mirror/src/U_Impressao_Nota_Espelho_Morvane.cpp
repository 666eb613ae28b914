// The morvane invoice mirror: one page per invoice on the host's 72 x 170
// form, with the fiscal-seal line, two item-column sets chosen by whether IPI
// is printed, the promotional-discount block beside the items, and either the
// freight-service block or the ICMS summary.
#include "invoice_mirror/Layouts.h"
#include "invoice_mirror/U_Impressao_Nota_Espelho.h"
#include "invoice_mirror/U_Texto_Espelho.h"

#include "datamodule/SharedLookups.h"
#include "zanto/Espelho_Nota_Saida.h"

namespace {

// Prints each invoice on a single page of fixed cells, with choices that depend on configuration,
// company parameters and the invoice row. Inicio reads the calculation method once, and TrocaItens
// uses it to tell the shared run whether to swap the item statement. Itens records the row count
// and whether IPI is printed; Observacoes places its blocks by that count, and Totais picks tax
// columns by that flag, so both must follow Itens. Totais then writes either a freight-service
// block or an ICMS summary, and ends with footer lines whose position depends on the invoice's
// origin.
const QString kValor = QStringLiteral("###,###,##0.00");
const QString kZero = QStringLiteral("0,00");

// Moves two indexes inward past characters up to and including the space, so tabs and control
// characters go as well. Text made only of such characters comes back empty, which is what the
// DIVERSOS test in Totais relies on; inner blanks stay.
QString trimmed(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] <= u' ')
        ++b;
    while (e > b && s[e - 1] <= u' ')
        --e;
    return s.mid(b, e - b);
}

class TMorvane : public TLayoutEspelho {
public:
    // Runs once, before the print dialog, so one setting governs the whole run. Without it
    // calculoFaturamento_ stays empty and TrocaItens answers false.
    void Inicio(TF_Espelho_Nota_Saida&) override {
        calculoFaturamento_ = ValorConfiguracao(QStringLiteral("calculo_faturamento")).asString();
    }

    // Asked once per invoice before the item query opens. True lets the shared run replace the
    // item statement according to ORIGEM; false leaves the window's own statement in place.
    bool TrocaItens() const override {
        return calculoFaturamento_ == QLatin1String("METODO_C") ||
               calculoFaturamento_ == QLatin1String("METODO_F");
    }

    // The item query is not yet reopened for this invoice at this point, so item values must not
    // be read here.
    void Cabecalho(TF_Espelho_Nota_Saida& f) override {
        textprint::TextPrinter& p = f.RDprint;
        db::Query& n = f.Q_Imprime_Nota;
        p.ImpF(6, 5, n["EMPRESA"].asString(), textprint::Expandido);
        p.Imp(7, 5, n["EMDERECO"].asString());
        p.ImpF(7, 148, Mascara(QStringLiteral("000000"), double(n["NOTA_SAIDA"].asInteger())),
               textprint::Expandido);
        p.Imp(8, 5, n["CIDADE"].asString());
        p.Imp(9, 5, n["CNPJ"].asString());
        p.Imp(10, 5, n["INSCRICAO_ESTADUAL"].asString());
        p.ImpF(14, 5, n["DESCRICAO_NATUREZA_OPERACAO"].asString().left(40), textprint::Comprimir17);
        p.Imp(14, 48, TextoCampo(n["CODIGO_NATUREZA_OPERACAO"]));
        p.Imp(17, 5, n["NOME_CLIENTE"].asString());
        p.Imp(17, 115, FormataCgcCliente(n["TIPO_PESSOA"].asString(), n["CGC_CLIENTE"].asString()));
        p.Imp(17, 150, n["DATA_EMISSAO"].asString());
        p.Imp(19, 5, n["ENDERECO_CLIENTE"].asString());
        p.Imp(19, 85, n["BAIRRO_CLIENTE"].asString());
        p.Imp(19, 128, n["CEP_CLIENTE"].asString());
        p.Imp(19, 150, n["DATA_SAIDA"].asString());
        p.Imp(21, 5, n["CIDADE_CLIENTE"].asString());
        p.Imp(21, 70, n["FONE_CLIENTE"].asString());
        p.Imp(21, 98, n["UF_CLIENTE"].asString());
        p.Imp(21, 120, n["INSCRICAO_ESTADUAL_CLIENTE"].asString());
        if (f.Q_Parametros["utiliza_selo_fiscal"].asFloat() == 1)
            p.Imp(24, 9, QStringLiteral("ESTA NF ACOMPANHA SELO FISCAL N. ") + n["SELO_FISCAL"].asString());
    }

    void Itens(TF_Espelho_Nota_Saida& f) override {
        textprint::TextPrinter& p = f.RDprint;
        db::Query& i = f.Q_Item_Nota;
        p.Imp(26, 65, QStringLiteral("NCM"));
        // Stored in a member because Totais needs the same answer to place its substitution and
        // IPI amounts.
        imprimeIpi_ = f.Q_Parametros["IMPRIME_IPI_NOTA"].asFloat() == 1;
        itens_ = 0;
        int linha = 28;
        // There is no first() here: the shared run has just opened the query and put it on its
        // first row. The count kept beside the line decides later where the discount and
        // observation blocks begin.
        for (; !i.eof(); i.next(), ++linha, ++itens_) {
            p.Imp(linha, 5,
                  CompletaEsquerda(Mascara(QStringLiteral("#######"), i["CODIGO_PRODUTO"].asFloat()), 7));
            p.Imp(linha, 15, i["DESCRICAO"].asString().left(40));
            p.Imp(linha, 60, CompletaEsquerda(i["NCM"].asString(), 8));
            // With IPI the columns from here to the ICMS rate move left, the rate from 159 to 142,
            // which frees columns 148 and 154 for the IPI rate and value.
            p.Imp(
                linha, imprimeIpi_ ? 70 : 77,
                CompletaEsquerda(Mascara(QStringLiteral("#,###,###0.000"), i["PESO_LIQUIDO"].asFloat()), 12));
            p.Imp(linha, imprimeIpi_ ? 86 : 92, TextoCampo(i["CODIGO_SITUACAO_TRIBUTARIA"]));
            p.Imp(linha, imprimeIpi_ ? 92 : 97, i["CODIGO_UNIDADE_MEDIDA"].asString().left(3));
            p.Imp(linha, imprimeIpi_ ? 95 : 105,
                  CompletaEsquerda(Mascara(QStringLiteral("00#.###"), i["QUANTIDADE"].asFloat()), 7));
            p.Imp(linha, imprimeIpi_ ? 103 : 121,
                  CompletaEsquerda(Mascara(kValor, i["VALOR_UNITARIO"].asFloat()), 10));
            p.Imp(linha, imprimeIpi_ ? 127 : 147,
                  CompletaEsquerda(Mascara(kValor, i["TOTAL_ITEM"].asFloat()), 10));
            p.Imp(linha, imprimeIpi_ ? 142 : 159,
                  Mascara(QStringLiteral("##0.00"), i["ALIQUOTA_ICMS"].asFloat()));
            if (imprimeIpi_) {
                p.Imp(linha, 148, Mascara(QStringLiteral("##0.00"), i["ALIQUOTA_IPI"].asFloat()));
                p.Imp(linha, 154,
                      AlinhaDireita(Mascara(QStringLiteral("##0.00"), i["VALOR_IPI"].asFloat()), 8));
            }
        }
    }

    void Observacoes(TF_Espelho_Nota_Saida& f) override {
        textprint::TextPrinter& p = f.RDprint;
        db::Query& n = f.Q_Imprime_Nota;
        // Ten rows go with eleven and twelve: the discount block then ends on
        // line 39, above the observations, and neither block starts on the
        // line the items just used.
        const int inicioDesconto = itens_ < 10 ? 35 : itens_ <= 12 ? 36 : 37;
        const double desconto = n["DESCONTO_PROMOCIONAL"].asFloat();
        if (desconto > 0) {
            // Itens has run the query to its end, so this reads the invoice's product total from
            // the row the query still stands on, the last one.
            const double totalProdutos = f.Q_Item_Nota["TOTAL_PRODUTOS"].asFloat();
            const int l = inicioDesconto;
            p.Imp(l, 121, QStringLiteral("SUBTOTAL.........: "));
            p.Imp(l, 147, CompletaEsquerda(Mascara(kValor, totalProdutos), 10));
            p.Imp(l + 1, 121,
                  QStringLiteral("DESCONTO (") + Mascara(QStringLiteral("##0.00"), desconto) +
                      QStringLiteral("%) :"));
            // DESCONTO_PROMOCIONAL is a percentage: 5 on products of 2,000.00 prints 100.00.
            p.Imp(l + 1, 147, CompletaEsquerda(Mascara(kValor, desconto * totalProdutos / 100), 10));
            p.Imp(l + 2, 147, QStringLiteral("................. "));
            p.Imp(l + 3, 121, QStringLiteral("VALOR TOTAL......: "));
            // The final value is the invoice's stored total, not the subtotal less the discount
            // worked out above.
            p.Imp(l + 3, 147, CompletaEsquerda(Mascara(kValor, n["VALOR_TOTAL"].asFloat()), 10));
        }

        // The discount block covers four lines, and its room is kept even when there is no
        // discount. With 12 items the rows use 28 to 39, the block 36 to 39 on the right, and the
        // observations start on 40.
        int linha = inicioDesconto + 4;
        // Must come before the loop below, which reads the query from where this opening leaves
        // it.
        PreparaObservacao(f);
        // Cuts a text into character ranges and prints one line per piece. Ranges are 1-based and
        // inclusive, so {151, 300} becomes mid(150, 150). An empty piece takes no line: 200
        // characters with the first set use two lines. The line counter is captured by reference
        // and so runs on from the body text into the query's observations.
        auto imprimeFaixas = [&](const QString& texto, std::initializer_list<std::pair<int, int>> faixas) {
            for (const auto& [de, ate] : faixas) {
                const QString parte = texto.mid(de - 1, ate - de + 1);
                if (!parte.isEmpty()) {
                    p.Imp(linha, 9, parte);
                    ++linha;
                }
            }
        };
        if (!n["OBSERVACOES_CORPO"].isNull())
            imprimeFaixas(UneLinhas(n["OBSERVACOES_CORPO"].asString()), {{1, 150}, {151, 300}, {301, 450}});
        // The three pieces hold 139, 159 and 152 characters; whatever follows character 450 is not
        // printed.
        for (db::Query& o = f.Q_Observacao; !o.eof(); o.next())
            imprimeFaixas(UneLinhas(o["OBSERVACAO"].asString()), {{1, 139}, {140, 298}, {299, 450}});
    }

    void Totais(TF_Espelho_Nota_Saida& f) override {
        textprint::TextPrinter& p = f.RDprint;
        db::Query& n = f.Q_Imprime_Nota;
        const double sequencial = n["SEQUENCIAL_NOTA_SAIDA"].asFloat();
        const double empresa = n["CODIGO_EMPRESA"].asFloat();

        // The weight and company queries belong to this layout, so they are reopened here for each
        // invoice and not by the shared run.
        f.Q_PesoNota.close();
        f.Q_PesoNota.paramByName(QStringLiteral("sequencial_nota_saida")).setAsFloat(sequencial);
        f.Q_PesoNota.open();
        f.Q_PesquisaEmpresa.close();
        f.Q_PesquisaEmpresa.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa);
        f.Q_PesquisaEmpresa.paramByName(QStringLiteral("sequencial_nota_saida")).setAsFloat(sequencial);
        f.Q_PesquisaEmpresa.open();

        const double frete = n["FRETE"].asFloat();
        const bool soap = RamoAtividadeEmpresa(empresa) == QLatin1String("SOAP");
        // Follows the item columns: the two tax amounts move four columns left when IPI is
        // printed.
        const int colunaIpi = imprimeIpi_ ? 116 : 120;
        auto valor = [&n](const char* campo) { return Mascara(kValor, n[QLatin1String(campo)].asFloat()); };

        if (!n["OBSERVACOES"].isNull()) p.Imp(43, 45, n["OBSERVACOES"].asString());
        // A positive substitution base blanks the invoice's own ICMS base and tax to 0,00, except
        // for a SOAP company. The tax is also zero unless DESTACA_ICMS is 1.
        const bool zeraIcms = n["BASE_ICMS_SUBSTITUICAO"].asFloat() > 0 && !soap;
        p.Imp(45, 26, zeraIcms ? kZero : valor("BASE_ICMS"));
        p.Imp(45, 60, zeraIcms || n["DESTACA_ICMS"].asFloat() != 1 ? kZero : valor("IMPOSTO_ICMS"));
        p.Imp(45, 85, valor("BASE_ICMS_SUBSTITUICAO"));
        p.Imp(45, colunaIpi, valor("IMPOSTO_ICMS_SUBSTITUICAO"));
        p.Imp(45, 148, valor("TOTAL_PRODUTOS"));
        // The freight amount shows only when CATEGORIA_SEROSA is 1; otherwise the cell prints
        // zero, although frete is still used in the blocks below.
        p.Imp(47, 26, n["CATEGORIA_SEROSA"].asFloat() == 1 ? Mascara(kValor, frete) : kZero);
        p.Imp(47, 60, kZero);
        p.Imp(47, 85, valor("DESPESAS_ACESSORIAS"));
        p.Imp(47, colunaIpi, valor("VALOR_TOTAL_IPI"));
        p.Imp(47, 148, valor("VALOR_TOTAL"));

        p.Imp(50, 9, n["RAZAO_SOCIAL_TRANSPORTADORA"].asString());
        p.Imp(50, 94, n["TIPO_FRETE"].asString());
        p.ImpF(50, 103, n["PLACA_VEICULO"].asString(), textprint::Comprimir12);
        p.Imp(50, 138, n["CGC_TRANSPORTADORA"].asString());
        p.Imp(52, 9, n["ENDERECO_TRANSPORTADORA"].asString());
        p.Imp(52, 79, n["CIDADE_TRANSPORTADORA"].asString());
        p.Imp(52, 124, n["UF_TRANSPORTADORA"].asString());
        p.Imp(52, 138, n["INSCRICAO_ESTADUAL_TRANSP"].asString());
        p.Imp(54, 20, TextoCampo(n["QUANTIDADE_VOLUMES"]));
        const QString especie = n["ESPECIE_VOLUMES"].asString();
        // The trimmed copy serves the test alone; a value that is not blank is printed as stored.
        p.Imp(54, 34, trimmed(especie).isEmpty() ? QStringLiteral("DIVERSOS") : especie);
        p.Imp(54, 130, Mascara(QStringLiteral("###0.000"), n["PESO_BRUTO"].asFloat()));
        // The weight summed by the query wins when it is positive; otherwise the invoice's own net
        // weight is used.
        const double pesoItens = f.Q_PesoNota["PESO_LIQUIDO"].asFloat();
        p.Imp(54, 148,
              Mascara(QStringLiteral("###0.000"), pesoItens > 0 ? pesoItens : n["PESO_LIQUIDO"].asFloat()));

        const double percentualBase = f.Q_Parametros["PERCENTUAL_BASE"].asFloat();
        const bool imprimeFrete = f.Q_Parametros["imprime_frete_nota"].asFloat() == 1;
        const double aliquotaFrete = f.Q_Frete["ALIQUOTA_ICMS"].asFloat();
        const QString kMoeda = QStringLiteral("#,###,##0.00");
        int linha = 0;
        // A percentage of zero selects the ICMS summary. A positive one gives the freight-service
        // block if freight printing is on; in the remaining cases neither block is printed.
        if (percentualBase != 0) {
            if (percentualBase > 0 && imprimeFrete) {
                p.Imp(57, 10, QStringLiteral("SERVICO DE TRANSPORTE(CONV.ICMS No 25/90 CLAUSULA 2a)"));
                p.Imp(58, 10,
                      QStringLiteral("VALOR DA PRESTACAO R$        ") +
                          AlinhaDireita(Mascara(kMoeda, frete), 12));
                linha = 58;
                // The base and the withheld tax appear only when the company and the invoice have
                // different states, which moves the responsibility line from 59 to 61.
                if (f.Q_PesquisaEmpresa["UF_EMPRESA"].asString() !=
                    f.Q_PesquisaEmpresa["UF_NOTA"].asString()) {
                    // With a percentage of 80 and freight of 500.00 the base is 400.00, and at a
                    // rate of 12 the tax is 48.00.
                    const double base = percentualBase * frete / 100;
                    p.Imp(59, 10,
                          QStringLiteral("BASE DE CALCULO    R$        ") +
                              AlinhaDireita(Mascara(kMoeda, base), 12));
                    p.Imp(60, 10,
                          QStringLiteral("ICMS A SER RETIDO  R$        ") +
                              AlinhaDireita(Mascara(kMoeda, aliquotaFrete * base / 100), 12));
                    linha = 60;
                }
                ++linha;
                p.Imp(linha, 10,
                      tipoFreteNota(f) != QLatin1String("F")
                          ? QStringLiteral("RESPONSAVEL PELO ICMS - MORVANE INDUSTRIA DE ALIMENTOS LTDA")
                          : QStringLiteral(" "));
            }
        } else {
            p.Imp(57, 10,
                  QStringLiteral("Nat. Op. Base Calculo dos PRODUTOS   Valor do ICMS PRODUTOS  Aliquota"));
            linha = 57;
            db::Query& r = f.Q_Resumo;
            r.close();
            r.paramByName(QStringLiteral("Sequencial_nota_saida")).setAsFloat(sequencial);
            r.open();
            const bool serosa = n["CATEGORIA_SEROSA"].asFloat() == 1;
            // Rows print as stored in two cases: freight printing is off and the category is not
            // 1, or the category is 1 and ICMS is not calculated on freight. In the other cases
            // the freight share is taken out of the row.
            const bool comoGravado =
                (!imprimeFrete && !serosa) || (n["CALCULA_ICMS_SOBRE_FRETE"].asFloat() == 0 && serosa);
            for (r.first(); !r.eof(); r.next()) {
                ++linha;
                double base = r["BASE_CALCULO"].asFloat();
                double imposto = r["IMPOSTO_DEBITADO"].asFloat();
                if (!comoGravado) {
                    // With freight of 100.00 at 12 percent, a row of 1,000.00 and 120.00 prints as
                    // 900.00 and 108.00.
                    base -= frete;
                    imposto -= aliquotaFrete * frete / 100;
                }
                p.Imp(linha, 10, AlinhaDireita(TextoCampo(r["CODIGO_NATUREZA_OPERACAO"]), 7));
                p.Imp(linha, 19, AlinhaDireita(Mascara(kMoeda, base), 12));
                p.Imp(linha, 32, AlinhaEsquerda(r["OBSERVACAO"].asString(), 22));
                p.Imp(linha, 57, AlinhaDireita(Mascara(kMoeda, imposto), 12));
                p.Imp(linha, 74, Mascara(QStringLiteral("##0.00"), r["ALIQUOTA"].asFloat()));
            }
            // Category 1 prints this line even when the rows above were left as stored, so the
            // line alone does not show that freight was deducted.
            if (imprimeFrete || serosa) {
                ++linha;
                const QString kFrete = QStringLiteral("##,##0.00");
                p.Imp(linha, 10, QStringLiteral("Base Cálculo FRETE:"));
                p.Imp(linha, 30, AlinhaDireita(Mascara(kFrete, frete), 9));
                p.Imp(linha, 42, QStringLiteral("Valor ICMS Frete:"));
                p.Imp(linha, 58, AlinhaDireita(Mascara(kFrete, aliquotaFrete * frete / 100), 9));
                p.Imp(linha, 67, QStringLiteral(" Aliq:"));
                p.Imp(linha, 74, Mascara(QStringLiteral("##0.00"), aliquotaFrete));
            }
        }

        linha = 61;
        if (n["ORIGEM"].asString() == QLatin1String("A")) {
            p.Imp(62, 10,
                  QStringLiteral("FAVOR DEVOLVER O CANHOTO CARIMBADO E ASSINADO POR EXTENSO E DATADO."));
            p.Imp(63, 10, QStringLiteral("Pedido ") + n["DADOS_PEDIDO"].asString());
            p.Imp(64, 10, QStringLiteral("Romaneio ") + TextoCampo(n["SEQUENCIAL_ROMANEIO"]));
            p.Imp(65, 30, QStringLiteral("Vencimento ") + n["DATAS_VENCIMENTO"].asString());
            p.Imp(66, 10, QStringLiteral("Representante ") + n["REPRESENTANTE_FANTASIA"].asString());
            linha = 66;
        }
        if (soap) {
            // The three lines follow whichever footer came before: 62 to 64 without the origin A
            // lines, 67 to 69 after them.
            p.Imp(linha + 1, 10,
                  QStringLiteral("O DESTINATARIO DEVERA, COM RELACAO AS OPERACOES C/ MERCADORIAS RECEBIDAS"));
            p.Imp(
                linha + 2, 10,
                QStringLiteral("COM IMPOSTO RETIDO, ESCRITURAR O DOCUMENTO FISCAL NOS TERMOS DO ARTIGO 278"));
            p.Imp(linha + 3, 10, QStringLiteral("DO RICMS."));
            linha += 3;
        }
    }

private:
    // The invoice table's own freight letter of the invoice being printed,
    // from the window's list of chosen invoices.
    static QString tipoFreteNota(TF_Espelho_Nota_Saida& f) {
        db::Query& notas = f.Q_Nota_Saida;
        // An empty answer, also given when the invoice is not in the list, differs from F, so the
        // caller prints the responsibility sentence.
        if (!notas.isOpen()) return QString();
        const double sequencial = f.Q_Imprime_Nota["SEQUENCIAL_NOTA_SAIDA"].asFloat();
        // The search moves the window's own cursor and leaves it on the matching row, or at the
        // end if there is none.
        for (notas.first(); !notas.eof(); notas.next())
            if (notas["SEQUENCIAL_NOTA_SAIDA"].asFloat() == sequencial) return notas["TIPO_FRETE"].asString();
        return QString();
    }

    QString calculoFaturamento_;
    // Set anew by Itens for each invoice, like the row count below; the values of the previous
    // invoice remain until then.
    bool imprimeIpi_ = false;
    int itens_ = 0;
};

} // namespace

void impressao_nota_espelho_morvane(TF_Espelho_Nota_Saida* Form) {
    TMorvane layout;
    ExecutaEspelho(Form, layout);
}
