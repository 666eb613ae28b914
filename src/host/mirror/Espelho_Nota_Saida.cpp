// The host's invoice-mirror window: its queries with the statements the form
// declares and the host side of a print (selection, parameters, check queries).
#include "zanto/Espelho_Nota_Saida.h"

#include "EspelhoStatements.h"

#include "db/Database.h"

#include <QPrinter>

// Builds a dialog whose queries are constructed on the given database and carry their statements
// from the start, though the constructor opens none of them. One QPrinter is shared by
// PrintDialog1 and RDprint. preparaImpressao then opens the company parameters, the chosen
// invoices and the two check queries; the invoices must come before the checks, which take their
// load number from the first invoice row.
TF_Espelho_Nota_Saida::TF_Espelho_Nota_Saida(db::Database& database, QWidget* parent)
    : QDialog(parent)
    , Q_Imprime_Nota(database)
    , Q_Item_Nota(database)
    , Q_Item_Nota_MetodoC(database)
    , Q_Item_Nota_Servico(database)
    , Q_Observacao(database)
    , Q_VerificaVarorivu(database)
    , Q_VerificaDistribuicao(database)
    , Q_ObservacaoVarorivu(database)
    , Q_Observacao_MetodoC(database)
    , Q_Parametros(database)
    , Q_Frete(database)
    , Q_PesoNota(database)
    , Q_PesquisaEmpresa(database)
    , Q_Resumo(database)
    , Q_Nota_Saida(database)
    , database_(database)
    , printer_(std::make_unique<QPrinter>()) {
    setWindowTitle(QStringLiteral("Impressão do Espelho das Notas de Saída"));

    // The dialog gets the same printer that RDprint is given below, so what is set on it there
    // applies to the device printed to.
    PrintDialog1.printer_ = printer_.get();
    PrintDialog1.owner_ = this;

    // The printer as the form designs it.
    RDprint.TamanhoQteLinhas = 72;
    RDprint.TamanhoQteColunas = 170;
    RDprint.TamanhoQteLPP = 6;
    RDprint.FonteTamanhoPadrao = textprint::Pitch::S20cpp;
    RDprint.OpcoesPreview.Preview = false;
    RDprint.Orientacao = textprint::TipoOrientacao::poPortrait;
    RDprint.FonteGrafica = QStringLiteral("Courier New");
    RDprint.ReduzParaCaber = true;
    RDprint.Acentuacao = textprint::TipoAcentuacao::Transliterate;
    RDprint.NumerodeCopias = 1;
    RDprint.Impressora = QStringLiteral("HP");
    RDprint.UsaGerenciadorImpr = true;
    RDprint.setPrinter(printer_.get());

    // The base text stays in SQL_Imprime_Nota as well as in the query, so a text extended for one
    // run can be rebuilt from it.
    SQL_Imprime_Nota = espelho::imprimeNota();
    Q_Imprime_Nota.sql().setText(SQL_Imprime_Nota);
    Q_Item_Nota_MetodoC.sql().setLines(espelho::itemNotaMetodoC());
    Q_Item_Nota_Servico.sql().setLines(espelho::itemNotaServico());
    // Starts with the same statement as Q_Item_Nota_MetodoC; Q_Observacao likewise shares the one
    // of Q_Observacao_MetodoC.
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

TF_Espelho_Nota_Saida::~TF_Espelho_Nota_Saida() = default;

void TF_Espelho_Nota_Saida::preparaImpressao() {
    db::Query empresa(database_);
    empresa.sql().add(QStringLiteral("SELECT ZANTO.PKG_ZANTO.GET_EMPRESA EMPRESA FROM DUAL"));
    empresa.open();
    // Closed before the parameter changes, so that a second print reopens it with the current
    // company instead of keeping the earlier rows.
    Q_Parametros.close();
    Q_Parametros.paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setAsFloat(empresa[QStringLiteral("EMPRESA")].asFloat());
    Q_Parametros.open();

    // Reopened on each call because the selection may have changed since the last print.
    Q_Nota_Saida.close();
    Q_Nota_Saida.open();
    // The check queries stand on the load of the first chosen invoice.
    const db::Value romaneio =
        Q_Nota_Saida.eof() ? db::Value() : Q_Nota_Saida[QStringLiteral("SEQUENCIAL_ROMANEIO")].value();
    // With no chosen invoice both checks are still opened, on a default db::Value, so later code
    // finds them open either way.
    for (db::Query* verifica : {&Q_VerificaVarorivu, &Q_VerificaDistribuicao}) {
        verifica->close();
        verifica->paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setValue(romaneio);
        verifica->open();
    }
}
