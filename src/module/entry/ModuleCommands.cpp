#include "ModuleCommands.h"

#include "ModuleGlobals.h"
#include "TryWindows.h"
#include "datamodule/U_Datamodule_Library.h"
#include "reports/RelatorioAgenteExportar.h"
#include "reports/RelatorioAgenteLote.h"
#include "zanto/ModuleExports.h"

#include <stdexcept>

namespace {

ModuleCommandResult status(int code) {
    return {code == 0 ? ZANTO_COMMAND_DONE : ZANTO_COMMAND_NOTHING, QString()};
}

ModuleCommandResult run(const QString& command, const QString& request) {
    if (command == QLatin1String(zanto::kCommandJanela)) return {ZANTO_COMMAND_DONE, TryWindow(request)};
    if (command == QLatin1String(zanto::kCommandRelatorioAgente))
        return status(RelatorioAgenteEmLote(PedidoRelatorioAgente::fromText(request)));
    if (command == QLatin1String(zanto::kCommandExportarAgente))
        return status(ExportarRelatorioAgente(PedidoRelatorioAgente::fromText(request)));
    throw std::invalid_argument("module: no command named " + command.toStdString());
}

} // namespace

ModuleCommandResult RunModuleCommand(const QString& command, const QString& request) noexcept {
    // What a command raises before it runs (a bad request, no screen) is the
    // caller's to tell; once it runs, its own errors go to the module's
    // exception handler and it answers ZANTO_COMMAND_NOTHING.
    try {
        if (!ModuleGlobals::loaded() || !DataModule_Library || !DataModule_Library->Database1.connected())
            return {ZANTO_COMMAND_REFUSED, QStringLiteral("module: not bound (DBSync has not run)")};
        return run(command, request);
    } catch (const std::exception& e) {
        return {ZANTO_COMMAND_REFUSED, QString::fromUtf8(e.what())};
    } catch (...) {
        return {ZANTO_COMMAND_REFUSED, QStringLiteral("module: the command failed")};
    }
}
