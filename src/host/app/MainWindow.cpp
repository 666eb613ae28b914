#include "MainWindow.h"

#include "ui/Guarded.h"

#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

#include <stdexcept>

MainWindow::MainWindow(HostRun& run, zanto::MirrorExports exports)
    : run_(run)
    , exports_(std::move(exports)) {
    setWindowTitle(QStringLiteral("ZANTO - %1").arg(run.session().folder()));
    resize(720, 420);
    auto* faturamento = menuBar()->addMenu(QStringLiteral("&Faturamento"));
    faturamento->addAction(QStringLiteral("&Espelho das Notas de Saída..."), this,
                           ui::guarded([this] { openInvoiceMirror(); }));
    auto* relatorios = menuBar()->addMenu(QStringLiteral("&Relatórios"));
    relatorios->addAction(QStringLiteral("&Clientes por Agente de Vendas..."), this,
                          ui::guarded([this] { openClientsPerAgentReport(false); }));
    relatorios->addAction(QStringLiteral("Clientes por Agente de Vendas (&modal)..."), this,
                          ui::guarded([this] { openClientsPerAgentReport(true); }));
    relatorios->addSeparator();
    relatorios->addAction(QStringLiteral("&Exportar Clientes por Agente de Vendas..."), this,
                          ui::guarded([this] { exportClientsPerAgentReport(); }));
    const struct {
        const char* title;
        const char* name;
    } tries[] = {
        {"Clientes (geração 5, ROWID oculto)...", "pesquisa-clientes"},
        {"Clientes (geração 2)...", "pesquisa-clientes-2"},
        {"Tipos de cliente (geração 1)...", "pesquisa-tipos-cliente"},
        {"Agentes de vendas (seleção múltipla, ativos)...", "pesquisa-agentes"},
    };
    auto* pesquisas = menuBar()->addMenu(QStringLiteral("&Pesquisas"));
    for (const auto& t : tries)
        pesquisas->addAction(QString::fromUtf8(t.title), this, ui::guarded([this, t] {
                                 tryModuleWindow(QString::fromUtf8(t.title).remove(QStringLiteral("...")),
                                                 t.name);
                             }));
    auto* mensagens = menuBar()->addMenu(QStringLiteral("&Mensagens"));
    mensagens->addAction(QStringLiteral("Erro do banco de dados (ORA-01722)..."), this,
                         ui::guarded([this] { tryModuleWindow(QString(), "erro-banco"); }));
    mensagens->addAction(QStringLiteral("Erro da contabilização on-line (CTB_ONLINE)..."), this,
                         ui::guarded([this] { tryModuleWindow(QString(), "erro-contabilizacao"); }));
    auto* sair = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    sair->addAction(QStringLiteral("Sai&r"), this, [this] { close(); });

    auto* label =
        new QLabel(QStringLiteral("Usuário %1 — base %2").arg(run.session().user(), run.session().folder()));
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
}

void MainWindow::tryModuleWindow(const QString& title, const char* name) {
    const auto r = run_.module().command(zanto::kCommandJanela, QString::fromUtf8(name));
    if (r.status == ZANTO_COMMAND_REFUSED) throw std::runtime_error(r.text.toStdString());
    if (!title.isEmpty()) statusBar()->showMessage(QStringLiteral("%1: %2").arg(title, r.text));
}

void MainWindow::openInvoiceMirror() {
    runMirrorWindow(run_.session(), exports_, this);
}

void MainWindow::openClientsPerAgentReport(bool modal) {
    run_.module().Ex_F_RClienteRepresentante(nullptr, modal);
}

// The report window keeps its export button hidden; the export dialog is
// reached here, over the report run with every filter at its default.
void MainWindow::exportClientsPerAgentReport() {
    const auto r = run_.module().command(zanto::kCommandExportarAgente);
    if (r.status == ZANTO_COMMAND_REFUSED) throw std::runtime_error(r.text.toStdString());
}
