// The contract between the host and the module: the names and signatures of
// the module's exports. The host resolves them with dlsym by these names.
#pragma once

struct TF_Espelho_Nota_Saida;

extern "C" {
// 1: ignored; 2: the host's open database handle (db::Session::handle()); 3: ignored.
using DBSyncFn = void (*)(void* ignored1, void* databaseHandle, void* ignored3);
using LibExitFn = void (*)();
// 1: ignored; 2: show modally.
using ExFRClienteRepresentanteFn = void (*)(void* ignored, bool modal);
// The host's invoice-mirror window, prepared for the run.
using ExImpressaoNotaEspelhoFn = void (*)(TF_Espelho_Nota_Saida* form);
// The one export beyond the system's entry points: what the host asks of the
// module for diagnostics, try-outs and batch runs, by command name. `request`
// is UTF-8 text whose form the command defines (may be null for none);
// `*result`, when `result` is not null, receives UTF-8 text owned by the module
// and valid until the next call. Nothing is thrown. Requests are NAME=value
// lines unless said otherwise.
//
//   "info"    what the module is bound to, as text (answers unbound too).
//   "pesquisa"  one of the shared search dialogs over the bound session:
//             janela (1, 2, 5, or 5-multipla for the multi-select search),
//             sql (the statement), resultado, campo, operador (the result
//             column, the default search column and operator), ativo (the
//             multi-select's active column). result: what it gave back
//             ("(cancelada)" for a cancelled search).
//   "erro"    request: one statement, run as a window's handler runs it: what
//             it raises goes to the module's exception handler.
//   "relatorio-cliente-representante"  the filters (regiao-equipe, agente,
//             cliente, tipo-cliente, classificacao) and the files to write
//             (pdf, xlsx). Runs the clients-per-agent report without a screen.
//   "exportar-cliente-representante"  the same filter lines, no files (none:
//             every filter at its default). Runs the report's query and opens
//             the export dialog over its dataset and report.
//
// Returns one of ZantoCommandStatus.
enum ZantoCommandStatus {
    ZANTO_COMMAND_DONE = 0,    // carried out
    ZANTO_COMMAND_NOTHING = 1, // ran, produced nothing: no data, or an error the module has shown
    ZANTO_COMMAND_REFUSED = 2, // not run: unknown command, bad request, module not bound, no screen;
                               // *result says why
};
using ZantoModuleCommandFn = int (*)(const char* command, const char* request, const char** result);
}

namespace zanto {

inline constexpr const char* kDBSync = "DBSync";
inline constexpr const char* kLibExit = "LibExit";
inline constexpr const char* kExFRClienteRepresentante = "Ex_F_RClienteRepresentante";
inline constexpr const char* kExMorvane = "ex_impressao_nota_espelho_morvane";
inline constexpr const char* kExDravolin = "ex_impressao_nota_espelho_dravolin";
inline constexpr const char* kExPelor = "ex_impressaonotaespelhopelor";
inline constexpr const char* kExQuintavell = "ex_impressao_nota_espelho_quintavell";
inline constexpr const char* kExBremoza = "ex_impressao_nota_espelho_bremoza";
inline constexpr const char* kModuleCommand = "zanto_module_command";

// The command names of zanto_module_command.
inline constexpr const char* kCommandInfo = "info";
inline constexpr const char* kCommandPesquisa = "pesquisa";
inline constexpr const char* kCommandErro = "erro";
inline constexpr const char* kCommandRelatorioAgente = "relatorio-cliente-representante";
inline constexpr const char* kCommandExportarAgente = "exportar-cliente-representante";

} // namespace zanto
