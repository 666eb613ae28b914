// The printed list of the inconsistency window, on the report engine.
#pragma once

#include "errors/U_ProcessarContabilizacaoInconsistencia.h"

#include <memory>

namespace report {
class Report;
}

// The report over the window's Q_Inconsistencia; it prints the window's
// company and period lines as they are when it runs.
std::unique_ptr<report::Report> RelacaoInconsistencias(TF_ProcessarContabilizacaoInconsistencia& form);
