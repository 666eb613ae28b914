// The printed list of accounting inconsistencies belongs to the report
// engine; this unit is where it plugs in. Until then the window shows no
// print button, so nothing reaches the refusal below.
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"

#include <stdexcept>

bool RelacaoInconsistenciasDisponivel() {
    return false;
}

void ImprimeRelacaoInconsistencias(TF_ProcessarContabilizacaoInconsistencia&) {
    throw std::logic_error("Relação Inconsistências Contabilização: impressão não disponível nesta versão");
}
