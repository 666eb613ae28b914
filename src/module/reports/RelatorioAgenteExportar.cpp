// The clients-per-agent report's export dialog, reached from the host's menu.
#include "reports/RelatorioAgenteExportar.h"

#include "reports/U_RClienteRepresentante.h"
#include "ui/Batch.h"
#include "ui/Guarded.h"

#include <memory>
#include <stdexcept>

int ExportarRelatorioAgente(const PedidoRelatorioAgente& pedido) {
    if (!pedido.pdf.isEmpty() || !pedido.xlsx.isEmpty())
        throw std::invalid_argument("the files are chosen in the export dialog: no pdf or xlsx lines");
    // A dialog nobody can see would wait for ever.
    if (ui::isBatch()) throw std::runtime_error("the export dialog needs a screen");
    const bool ok = ui::guarded([&] {
        const auto w = std::make_unique<TF_RClienteRepresentante>();
        w->FormShow();
        AplicaFiltros(*w, pedido); // as in the window: a code that names nothing falls back
        if (!w->PreparaRelatorio()) return false;
        w->exportar_relatorio(&w->Q_RelatorioAgente, &w->Relatorio.ppReportAgente, 0);
        return true;
    })();
    return ok ? 0 : 1;
}
