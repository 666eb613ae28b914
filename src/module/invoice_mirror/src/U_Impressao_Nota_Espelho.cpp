// The run shared by the five invoice-mirror layouts.
#include "invoice_mirror/U_Impressao_Nota_Espelho.h"

#include "datamodule/SharedLookups.h"
#include "db/Query.h"
#include "text/Convert.h"
#include "text/FormatFloat.h"
#include "zanto/Espelho_Nota_Saida.h"

namespace {

// Prints the chosen invoices through one layout object, with a page break between them.
// ExecutaEspelho prepares the device and hands over to imprimeNotas, which walks the invoice query
// and calls the layout's steps in a fixed order. The window's queries are the shared state: the
// item and freight queries are reopened for the current invoice just before the steps that read
// them, so moving a step changes the rows it sees.
void preparaItens(TF_Espelho_Nota_Saida& f, bool trocaItens) {
    db::Query& cabecalho = f.Q_Imprime_Nota;
    f.Q_Item_Nota.close();
    if (trocaItens) {
        const db::Query& origem = cabecalho["ORIGEM"].asString() == QLatin1String("A")
                                      ? f.Q_Item_Nota_MetodoC
                                      : f.Q_Item_Nota_Servico;
        // The statement is replaced before its parameter is set, and chosen again for each invoice
        // because ORIGEM may differ from one to the next.
        f.Q_Item_Nota.sql().setLines(origem.sql().lines());
    }
    f.Q_Item_Nota.paramByName(QStringLiteral("sequencial_nota_saida"))
        .setAsFloat(cabecalho["SEQUENCIAL_NOTA_SAIDA"].asFloat());
    f.Q_Item_Nota.open();
    f.Q_Item_Nota.first();
}

void preparaParametrosEFrete(TF_Espelho_Nota_Saida& f) {
    f.Q_Parametros.close();
    f.Q_Parametros.paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setAsFloat(double(EmpresaAtual().asInteger()));
    f.Q_Parametros.open();

    f.Q_Frete.close();
    f.Q_Frete.paramByName(QStringLiteral("sequencial_nota_saida"))
        .setAsFloat(f.Q_Imprime_Nota["SEQUENCIAL_NOTA_SAIDA"].asFloat());
    // The item query stands on its last row once its rows were printed.
    f.Q_Frete.paramByName(QStringLiteral("TIPO_FRETE")).setAsString(f.Q_Item_Nota["TIPO_FRETE"].asString());
    f.Q_Frete.open();
}

void imprimeNotas(TF_Espelho_Nota_Saida& f, TLayoutEspelho& layout) {
    db::Query& cabecalho = f.Q_Imprime_Nota;
    cabecalho.close();
    cabecalho.sql().clear();
    cabecalho.sql().setText(f.SQL_Imprime_Nota);
    // This text begins with AND, so SQL_Imprime_Nota must end inside a WHERE clause and carry no
    // ORDER BY of its own.
    cabecalho.sql().add(QStringLiteral(
        " AND NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM ZANTO.CLAUSULA_IN WHERE CHAVE = 1)"));
    cabecalho.sql().add(QStringLiteral(" ORDER BY NOTA_SAIDA.NOTA_SAIDA"));
    cabecalho.open();
    cabecalho.first();
    while (!cabecalho.eof()) {
        layout.Cabecalho(f);
        preparaItens(f, layout.TrocaItens());
        layout.Itens(f);
        layout.Observacoes(f);
        preparaParametrosEFrete(f);
        layout.Totais(f);
        cabecalho.next();
        // Testing eof after next() keeps an empty page from following the last invoice.
        if (!cabecalho.eof()) f.RDprint.NovaPagina();
    }
    cabecalho.close();
}

} // namespace

void ExecutaEspelho(TF_Espelho_Nota_Saida* Form, TLayoutEspelho& layout) {
    TF_Espelho_Nota_Saida& f = *Form;
    layout.Inicio(f);
    // Preview skips the dialog; a cancelled dialog returns before Abrir, so there is no open job
    // to close.
    if (!f.RDprint.OpcoesPreview.Preview && !f.PrintDialog1.Execute()) return;
    layout.Geometria(f);
    f.RDprint.Abrir();
    try {
        imprimeNotas(f, layout);
    } catch (...) {
        // What was placed still goes out; the original error is the one the
        // host must see, so a failure of the device here does not replace it.
        try {
            f.RDprint.Fechar();
        } catch (...) {
        }
        // The inner handler has ended by now, so this rethrows the first exception, not one raised
        // by Fechar.
        throw;
    }
    f.RDprint.Fechar();
}

void PreparaObservacao(TF_Espelho_Nota_Saida& f) {
    f.Q_Observacao.close();
    f.Q_Observacao.sql().clear();
    // Both counts must be zero or below to choose the MetodoC statement; one positive count is
    // enough for the other.
    const bool semVarorivu = f.Q_VerificaVarorivu["QUANTIDADE"].asFloat() <= 0 &&
                             f.Q_VerificaDistribuicao["QUANTIDADE"].asFloat() <= 0;
    const db::Query& origem = semVarorivu ? f.Q_Observacao_MetodoC : f.Q_ObservacaoVarorivu;
    f.Q_Observacao.sql().setLines(origem.sql().lines());
    f.Q_Observacao.paramByName(QStringLiteral("sequencial_nota_saida"))
        .setAsFloat(f.Q_Imprime_Nota["SEQUENCIAL_NOTA_SAIDA"].asFloat());
    f.Q_Observacao.open();
}

QString FormataCgcCliente(const QString& tipoPessoa, const QString& cgc) {
    // Positions are 1-based and inclusive, so trecho(6, 8) is mid(5, 3). With J, 12345678000195
    // becomes 12.345.678/0001-95; otherwise 12345678901 becomes 123.456.789-01.
    auto trecho = [&cgc](int de, int ate) { return cgc.mid(de - 1, ate - de + 1); };
    if (tipoPessoa == QLatin1String("J"))
        return trecho(1, 2) + u'.' + trecho(3, 5) + u'.' + trecho(6, 8) + u'/' + trecho(9, 12) + u'-' +
               trecho(13, 14);
    return trecho(1, 3) + u'.' + trecho(4, 6) + u'.' + trecho(7, 9) + u'-' + trecho(10, 11);
}

QString TextoCampo(const db::Field& field) {
    const db::Value v = field.value();
    if (v.type() == db::FieldType::Float) return text::floatToStr(v.asFloat());
    return v.asString();
}

QString Mascara(const QString& mask, double value) {
    return text::formatFloat(mask, value);
}
