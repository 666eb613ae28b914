// The contract between the host and the module: the names and signatures of
// the module's exports. The host resolves them with dlsym by these names.
#pragma once

class TF_Espelho_Nota_Saida;

extern "C" {
// 1: ignored; 2: the host's open database handle (db::Session::handle()); 3: ignored.
using DBSyncFn = void (*)(void* ignored1, void* databaseHandle, void* ignored3);
using LibExitFn = void (*)();
// 1: ignored; 2: show modally.
using ExFRClienteRepresentanteFn = void (*)(void* ignored, bool modal);
// The host's invoice-mirror window, prepared for the run.
using ExImpressaoNotaEspelhoFn = void (*)(TF_Espelho_Nota_Saida* form);
// Diagnostic: what the module is bound to, as text (UTF-8, owned by the module,
// valid until the next call).
using ZantoModuleInfoFn = const char* (*)();
// Batch run of the clients-per-agent report: NAME=value lines (UTF-8) with
// the filters (regiao-equipe, agente, cliente, tipo-cliente, classificacao)
// and the files to write (pdf, xlsx). 0 when a file was written, else 1.
using ZantoRelatorioAgenteFn = int (*)(const char* pedido);
// Opens one of the module's shared windows over the bound session so a person
// can try it (pesquisa-clientes, pesquisa-clientes-2, pesquisa-tipos-cliente,
// pesquisa-agentes, erro-banco, erro-contabilizacao); returns what the window
// gave back (UTF-8, owned by the module, valid until the next call).
using ZantoModuleTryFn = const char* (*)(const char* name);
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
inline constexpr const char* kModuleInfo = "zanto_module_info";
inline constexpr const char* kRelatorioAgente = "zanto_relatorio_cliente_representante";
inline constexpr const char* kModuleTry = "zanto_module_try";

} // namespace zanto
