// The host's invoice-mirror window: its queries with the statements the form
// declares and the host side of a print (selection, parameters, check queries).
#include "hostmirror/InvoiceMirrorForm.h"

#include "EspelhoStatements.h"

#include "db/Database.h"
#include "ui/Services.h"

#include <QPrinter>

namespace hostmirror {

// Sets up the dialog the mirror prints from and refreshes its data before a print. The constructor
// binds the inherited queries to the host's database, ties the print dialog and RDprint to one
// QPrinter and loads the statements without opening a query. preparaImpressao opens the queries a
// print starts from, the invoices before the checks that depend on them. Callers write the
// selection first, then call preparaImpressao, then run an export on view().
InvoiceMirrorForm::InvoiceMirrorForm(db::Database& database, QWidget* parent)
    : QDialog(parent)
    , database_(database)
    , printer_(std::make_unique<QPrinter>()) {
    setWindowTitle(QStringLiteral("Impressão do Espelho das Notas de Saída"));

    // The view's queries run on the host's database, not the module's.
    for (db::Query* q :
         {&Q_Imprime_Nota, &Q_Item_Nota, &Q_Item_Nota_MetodoC, &Q_Item_Nota_Servico, &Q_Observacao,
          &Q_VerificaVarorivu, &Q_VerificaDistribuicao, &Q_ObservacaoVarorivu, &Q_Observacao_MetodoC,
          &Q_Parametros, &Q_Frete, &Q_PesoNota, &Q_PesquisaEmpresa, &Q_Resumo, &Q_Nota_Saida})
        q->setDatabaseName(database.databaseName());
    // ui::services() is looked up when the dialog is executed, not here, so services put in place
    // later, such as those of a run to files, answer it.
    PrintDialog1.Execute = [this] { return ui::services().printDialog(*printer_, this); };

    // The printer as the form designs it.
    RDprint.TamanhoQteLinhas = 72;
    RDprint.TamanhoQteColunas = 170;
    RDprint.TamanhoQteLPP = 6;
    RDprint.FonteTamanhoPadrao = textprint::Pitch::S20cpp;
    // Only a starting value: the command and the window both set Preview before they call an
    // export.
    RDprint.OpcoesPreview.Preview = false;
    RDprint.Orientacao = textprint::TipoOrientacao::poPortrait;
    RDprint.FonteGrafica = QStringLiteral("Courier New");
    RDprint.ReduzParaCaber = true;
    RDprint.Acentuacao = textprint::TipoAcentuacao::Transliterate;
    RDprint.NumerodeCopias = 1;
    RDprint.Impressora = QStringLiteral("HP");
    RDprint.UsaGerenciadorImpr = true;
    RDprint.setPrinter(printer_.get());

    // Kept beside the query's own copy, so the base text is still there after conditions are
    // appended to the query.
    SQL_Imprime_Nota = espelho::imprimeNota();
    Q_Imprime_Nota.sql().setText(SQL_Imprime_Nota);
    Q_Item_Nota_MetodoC.sql().setLines(espelho::itemNotaMetodoC());
    Q_Item_Nota_Servico.sql().setLines(espelho::itemNotaServico());
    Q_Item_Nota.sql().setLines(espelho::itemNotaMetodoC());
    Q_ObservacaoVarorivu.sql().setLines(espelho::observacaoVarorivu());
    Q_Observacao_MetodoC.sql().setLines(espelho::observacaoMetodoC());
    Q_Observacao.sql().setLines(espelho::observacaoMetodoC());
    Q_VerificaVarorivu.sql().setLines(espelho::verificaVarorivu());
    Q_VerificaDistribuicao.sql().setLines(espelho::verificaDistribuicao());
    Q_Parametros.sql().setLines(espelho::parametros());
    Q_Frete.sql().setLines(espelho::frete());
    Q_PesoNota.sql().setLines(espelho::pesoNota());
    Q_PesquisaEmpresa.sql().setLines(espelho::pesquisaEmpresa());
    Q_Resumo.sql().setLines(espelho::resumo());
    Q_Nota_Saida.sql().setLines(espelho::notasSelecionadas());
}

// Defined here because the header only forward-declares QPrinter, and the unique_ptr needs the
// complete type to delete it.
InvoiceMirrorForm::~InvoiceMirrorForm() = default;

void InvoiceMirrorForm::preparaImpressao() {
    db::Query empresa(database_);
    empresa.sql().add(QStringLiteral("SELECT ZANTO.PKG_ZANTO.GET_EMPRESA EMPRESA FROM DUAL"));
    empresa.open();
    // The window can print many times; closing first makes the reopened query use the company that
    // is current now.
    Q_Parametros.close();
    Q_Parametros.paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setAsFloat(empresa[QStringLiteral("EMPRESA")].asFloat());
    Q_Parametros.open();

    Q_Nota_Saida.close();
    Q_Nota_Saida.open();
    // The check queries stand on the load of the first chosen invoice.
    const db::Value romaneio =
        Q_Nota_Saida.eof() ? db::Value() : Q_Nota_Saida[QStringLiteral("SEQUENCIAL_ROMANEIO")].value();
    // An empty selection gives both checks a default db::Value rather than reading a field past
    // the end.
    for (db::Query* verifica : {&Q_VerificaVarorivu, &Q_VerificaDistribuicao}) {
        verifica->close();
        verifica->paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setValue(romaneio);
        verifica->open();
    }
}

} // namespace hostmirror
