// The host's invoice-mirror window ("Impressão do Espelho das Notas de Saída")
// as the module sees it: plain public members that the print exports reach
// directly. The module only reads and drives these members; it never creates,
// destroys or otherwise calls into the window's own code, so it does not link
// the host's implementation (libzanto_host_mirror).
//
// Entry points of libzanto_host_mirror for zanto-host (src/host/mirror):
//   int runMirrorCommand(const QStringList& args, const zanto::MirrorExports& exports,
//                        QTextStream& out, QTextStream& err);
//     args are the words after "mirror":
//       --db DIR --layout morvane|bremoza|quintavell|pelor|dravolin
//       --invoices N,N,... [--text FILE] [--pdf FILE] [--preview] [--numero-controle N]
//     It calls exports.openSession(DIR) to get the host session with the
//     module bound to it (DBSync done by the caller). Returns the process exit
//     code: 0 printed, 1 failed, 2 bad arguments.
//   int runMirrorWindow(db::Session& session, const zanto::MirrorExports& exports,
//                       QWidget* parent = nullptr);
//     the window of `zanto-host gui`, shown modally on a bound session.
#pragma once

#include "db/Query.h"
#include "textprint/TextPrinter.h"
#include "ui/Services.h"
#include "zanto/ModuleExports.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPrinter;
class QTextStream;
class QWidget;

namespace db {
class Database;
class Session;
} // namespace db
namespace zanto {
struct MirrorExports;
}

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

    // The window's own list: the invoices of the current company, with tick
    // boxes, the layout choice, preview on or off and the print button, which
    // writes the ticked invoices to ZANTO.CLAUSULA_IN and calls the export.
    void setExports(const zanto::MirrorExports& exports);
    void carregaNotas();

private:
    struct Ui;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<Ui> ui_;
};

namespace zanto {

// The module's exports as zanto-host resolved them.
struct MirrorExports {
    // Opens the host session on a database folder the way the host does and
    // binds the module to it (DBSync); the session stays the caller's. Throws
    // on failure.
    std::function<db::Session&(const QString& databaseFolder)> openSession;
    ExImpressaoNotaEspelhoFn morvane = nullptr;
    ExImpressaoNotaEspelhoFn bremoza = nullptr;
    ExImpressaoNotaEspelhoFn quintavell = nullptr;
    ExImpressaoNotaEspelhoFn pelor = nullptr;
    ExImpressaoNotaEspelhoFn dravolin = nullptr;

    // The export of a layout name ("morvane", ...); null when unknown.
    ExImpressaoNotaEspelhoFn byLayout(const QString& layout) const;
};

} // namespace zanto

int runMirrorCommand(const QStringList& args, const zanto::MirrorExports& exports, QTextStream& out,
                     QTextStream& err);
int runMirrorWindow(db::Session& session, const zanto::MirrorExports& exports, QWidget* parent = nullptr);
