// The host's invoice-mirror window ("Impressão do Espelho das Notas de Saída")
// as the module sees it: plain public members that the print exports reach
// directly. The module only reads and drives these members; it never creates,
// destroys or otherwise calls into the window's own code, so it does not link
// the host's implementation (libzanto_host_mirror).
#pragma once

#include "db/Query.h"
#include "textprint/TextPrinter.h"
#include "ui/Services.h"

#include <QDialog>
#include <QString>
#include <memory>

class QPrinter;
class QWidget;

namespace db {
class Database;
} // namespace db

// The print dialog of the window: the ui print-dialog service over the
// window's own printer. Inline, so the module shows it without host code.
class TEspelhoPrintDialog {
public:
    // Shows the dialog for printer(); false when the user cancelled.
    bool Execute() { return ui::services().printDialog(*printer_, owner_); }
    QPrinter* printer() const { return printer_; }

private:
    friend class TF_Espelho_Nota_Saida;
    QPrinter* printer_ = nullptr; // owned by the window
    QWidget* owner_ = nullptr;
};

class TF_Espelho_Nota_Saida : public QDialog {
public:
    // Every query of the window runs on database, the host's own database
    // object on its session.
    explicit TF_Espelho_Nota_Saida(db::Database& database, QWidget* parent = nullptr);
    ~TF_Espelho_Nota_Saida() override;

    TEspelhoPrintDialog PrintDialog1;
    textprint::TextPrinter RDprint;

    db::Query Q_Imprime_Nota;
    db::Query Q_Item_Nota;
    db::Query Q_Item_Nota_MetodoC;
    db::Query Q_Item_Nota_Servico;
    db::Query Q_Observacao;
    db::Query Q_VerificaVarorivu;
    db::Query Q_VerificaDistribuicao;
    db::Query Q_ObservacaoVarorivu;
    db::Query Q_Observacao_MetodoC;
    db::Query Q_Parametros;
    db::Query Q_Frete;
    db::Query Q_PesoNota;
    db::Query Q_PesquisaEmpresa;
    db::Query Q_Resumo;
    // The chosen invoices as the invoice table holds them, with the raw
    // freight-type letter in TIPO_FRETE ("C" or "F"); keyed by
    // SEQUENCIAL_NOTA_SAIDA.
    db::Query Q_Nota_Saida;

    QString SQL_Imprime_Nota;
    double NumeroControle = 0;

    // Host side of a print: opens Q_Parametros on the current company, the
    // chosen invoices and the two check queries on their load. The invoices
    // must already stand in ZANTO.CLAUSULA_IN under CHAVE 1.
    void preparaImpressao();

protected:
    db::Database& database() const { return database_; }

private:
    db::Database& database_;
    std::unique_ptr<QPrinter> printer_;
};
