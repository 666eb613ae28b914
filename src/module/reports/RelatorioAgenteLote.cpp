// The batch run of the clients-per-agent report.
#include "reports/RelatorioAgenteLote.h"

#include "reports/U_RClienteRepresentante.h"
#include "text/OutputPaths.h"
#include "text/Progress.h"
#include "ui/Guarded.h"
#include "ui/Messages.h"
#include "ui/NumEdit.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

#include <memory>
#include <stdexcept>

namespace {

double numero(const QString& nome, const QString& valor) {
    bool ok = false;
    const double v = valor.trimmed().toDouble(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("%1: not a number: %2").arg(nome, valor).toStdString());
    return v;
}

} // namespace

PedidoRelatorioAgente PedidoRelatorioAgente::fromText(const QString& text) {
    PedidoRelatorioAgente p;
    for (const QString& linha : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0) throw std::invalid_argument("not NAME=value: " + linha.toStdString());
        const QString nome = linha.left(igual);
        const QString valor = linha.mid(igual + 1);
        if (nome == QLatin1String("regiao-equipe"))
            p.regiaoEquipe = valor;
        else if (nome == QLatin1String("agente"))
            p.agente = numero(nome, valor);
        else if (nome == QLatin1String("cliente"))
            p.cliente = numero(nome, valor);
        else if (nome == QLatin1String("tipo-cliente"))
            p.tipoCliente = numero(nome, valor);
        else if (nome == QLatin1String("classificacao"))
            p.classificacao = int(numero(nome, valor));
        else if (nome == QLatin1String("pdf"))
            p.pdf = valor;
        else if (nome == QLatin1String("xlsx"))
            p.xlsx = valor;
        else
            throw std::invalid_argument("unknown: " + nome.toStdString());
    }
    if (p.classificacao < 0 || p.classificacao > 2)
        throw std::invalid_argument("classificacao must be 0, 1 or 2");
    return p;
}

namespace {

// The field's check found nothing for its code: its name label stays empty.
// The window then falls back to all, or keeps a code that names nothing; a
// scheduled run must not hand in a wider or empty report for a mistyped code.
bool nomeou(const QLabel* rotulo, const char* aviso) {
    if (!rotulo->text().isEmpty()) return true;
    if (aviso) ui::messageDlg(QString::fromUtf8(aviso), ui::MessageKind::Warning, ui::Ok);
    return false;
}

} // namespace

bool AplicaFiltros(TF_RClienteRepresentante& w, const PedidoRelatorioAgente& pedido) {
    // Each value through its field's check, as a person leaving the field.
    // The agent's and the client's checks give their own warnings.
    if (pedido.regiaoEquipe) {
        w.edtRegiaoEquipe->setText(*pedido.regiaoEquipe);
        w.edtRegiaoEquipeExit();
        if (!nomeou(w.txtRegiaoEquipe, w.modo() == ModoAgrupamento::Equipe
                                           ? "Equipe de Venda não encontrada! Verifique se o código foi "
                                             "digitado corretamente!"
                                           : "Região de Venda não encontrada! Verifique se o código foi "
                                             "digitado corretamente!"))
            return false;
    }
    if (pedido.agente) {
        w.edtAgente->setValue(*pedido.agente);
        w.edtAgenteExit();
        if (!nomeou(w.txtAgente, nullptr)) return false;
    }
    if (pedido.cliente) {
        w.edtCliente->setValue(*pedido.cliente);
        w.edtClienteExit();
        if (!nomeou(w.txtCliente, nullptr)) return false;
    }
    if (pedido.tipoCliente) {
        w.edtTipoCliente->setValue(*pedido.tipoCliente);
        w.edtTipoClienteExit();
        if (!nomeou(w.txtTipoCliente,
                    "Tipo de Cliente não encontrado! Verifique se o código foi digitado corretamente!"))
            return false;
    }
    w.setClassificacaoIndex(pedido.classificacao);
    return true;
}

int RelatorioAgenteEmLote(const PedidoRelatorioAgente& pedido) {
    if (pedido.pdf.isEmpty() && pedido.xlsx.isEmpty()) return 1;
    // Every file asked for must be written for the run to succeed.
    bool todos = true;
    const bool ok = ui::guarded([&] {
        const auto w = std::make_unique<TF_RClienteRepresentante>();
        w->FormShow();
        if (!AplicaFiltros(*w, pedido)) return false;
        if (!w->PreparaRelatorio()) return false;
        if (!pedido.pdf.isEmpty()) {
            text::FileMark mark(pedido.pdf);
            {
                // Rows laid out, for whoever watches the terminal.
                text::Progress progresso(QStringLiteral("relatório"), QStringLiteral("linhas"), 500);
                report::Band& detalhe = w->Relatorio.ppReportAgente.detail;
                detalhe.beforePrint = [&progresso] { progresso.step(); };
                // The count ends with the rows, before the export's own message.
                db::Query& dados = w->Q_RelatorioAgente;
                const int observador = dados.addObserver([&progresso, &dados](db::Query::Event e) {
                    if (e == db::Query::Event::Scrolled && dados.eof()) progresso.finish();
                });
                const auto solta = qScopeGuard([&detalhe, &dados, observador] {
                    detalhe.beforePrint = nullptr;
                    dados.removeObserver(observador);
                });
                w->exportar_pdf(w->Relatorio.ppReportAgente, pedido.pdf);
            }
            todos = mark.written() && todos;
        }
        if (!pedido.xlsx.isEmpty()) {
            text::FileMark mark(pedido.xlsx);
            w->exportar_excel2(w->Q_RelatorioAgente, pedido.xlsx);
            todos = mark.written() && todos;
        }
        return true;
    })();
    return ok && todos ? 0 : 1;
}
