/*
 * Builds the host's menus and sends each choice to the loaded module. The window owns neither the
 * run nor its session; it expects a run that is already bound, and its handlers reach the module
 * through run_ or the copied exports. Results come back as a status bar text for searches, and a
 * refused export becomes an exception.
 */
#include "MainWindow.h"

#include "ui/Guarded.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <stdexcept>

MainWindow::MainWindow(HostRun& run, zanto::MirrorExports exports)
    : run_(run)
    , exports_(std::move(exports)) {
    setWindowTitle(QStringLiteral("ZANTO - %1").arg(run.session().folder()));
    resize(720, 420);
    auto* faturamento = menuBar()->addMenu(QStringLiteral("&Faturamento"));
    // Handlers that reach the module are wrapped in ui::guarded, since they may throw and Qt does
    // not support exceptions passing through its event loop.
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
    auto* pesquisas = menuBar()->addMenu(QStringLiteral("&Pesquisas"));
    auto* mensagens = menuBar()->addMenu(QStringLiteral("&Mensagens"));
    for (const tryouts::TryOut& t : tryouts::all()) {
        // Whatever is not a search lands in the messages menu.
        QMenu* menu = t.menu == tryouts::Menu::Searches ? pesquisas : mensagens;
        // The handler refers to the entry itself, not to a copy, so the entries of tryouts::all()
        // must outlive this window.
        menu->addAction(QString::fromUtf8(t.title), this, ui::guarded([this, &t] { tryModuleWindow(t); }));
    }
    auto* sair = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    // Closing the last window ends the event loop by Qt's default, after which guiCommand finishes
    // the run.
    sair->addAction(QStringLiteral("Sai&r"), this, [this] { close(); });

    auto* label =
        new QLabel(QStringLiteral("Usuário %1 — base %2").arg(run.session().user(), run.session().folder()));
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
}

// A search shows what it gave back in the status bar; an error path shows
// the module's error window and gives nothing back.
void MainWindow::tryModuleWindow(const tryouts::TryOut& tryOut) {
    const QString result = tryouts::run(tryOut, run_.module(), run_.session());
    // A title such as "Clientes..." with the result "12" shows as "Clientes: 12".
    if (tryOut.menu == tryouts::Menu::Searches)
        statusBar()->showMessage(QStringLiteral("%1: %2").arg(
            QString::fromUtf8(tryOut.title).remove(QStringLiteral("...")), result));
}

void MainWindow::openInvoiceMirror() {
    runMirrorWindow(run_.session(), exports_, this);
}

// The two menu entries differ only in this flag, which goes to the module unchanged.
void MainWindow::openClientsPerAgentReport(bool modal) {
    run_.module().Ex_F_RClienteRepresentante(nullptr, modal);
}

// The report window keeps its export button hidden; the export dialog is
// reached here, over the report run with every filter at its default.
void MainWindow::exportClientsPerAgentReport() {
    const auto r = run_.module().command(zanto::kCommandExportarAgente);
    // Only a refusal is reported; any other status returns quietly.
    if (r.status == ZANTO_COMMAND_REFUSED) throw std::runtime_error(r.text.toStdString());
}
