// The clients-per-agent report's export from the host's menu: the window's
// "Exportar" button stays hidden, so the host reaches the export dialog here.
#pragma once

#include "reports/RelatorioAgenteLote.h"

// Runs the report's query for the given filters (the files are chosen in the
// dialog, none may be given) in a window that is not shown, then opens the
// export dialog over its dataset and report. 0 once the dialog was shown; 1
// when there was no data or an error, which the module has shown. Throws
// std::invalid_argument for files in the request and std::runtime_error
// without a screen.
int ExportarRelatorioAgente(const PedidoRelatorioAgente& pedido);
