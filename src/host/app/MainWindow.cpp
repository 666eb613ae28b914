#include "MainWindow.h"

#include "ui/Guarded.h"

#include <QLabel>
#include <QMenuBar>

MainWindow::MainWindow(HostRun& run, zanto::MirrorExports exports)
    : run_(run)
    , exports_(std::move(exports))
{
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
    auto* sair = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    sair->addAction(QStringLiteral("Sai&r"), this, [this] { close(); });

    auto* label = new QLabel(QStringLiteral("Usuário %1 — base %2").arg(run.session().user(), run.session().folder()));
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
}

void MainWindow::openInvoiceMirror()
{
    runMirrorWindow(run_.session(), exports_, this);
}

void MainWindow::openClientsPerAgentReport(bool modal)
{
    run_.module().Ex_F_RClienteRepresentante(nullptr, modal);
}
