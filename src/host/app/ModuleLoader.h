// Loads the plug-in module with dlopen and resolves its exports by name. A
// module that lacks one of them is refused.
#pragma once

#include "zanto/ModuleExports.h"

#include <QString>

class ModuleLoader {
public:
    // The module beside the host's executable.
    static QString defaultPath();

    explicit ModuleLoader(const QString& path); // throws std::runtime_error
    ~ModuleLoader();                            // unloads

    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    QString path() const { return path_; }

    DBSyncFn DBSync = nullptr;
    LibExitFn LibExit = nullptr;
    ExFRClienteRepresentanteFn Ex_F_RClienteRepresentante = nullptr;
    ExImpressaoNotaEspelhoFn ex_impressao_nota_espelho_morvane = nullptr;
    ExImpressaoNotaEspelhoFn ex_impressao_nota_espelho_dravolin = nullptr;
    ExImpressaoNotaEspelhoFn ex_impressaonotaespelhopelor = nullptr;
    ExImpressaoNotaEspelhoFn ex_impressao_nota_espelho_quintavell = nullptr;
    ExImpressaoNotaEspelhoFn ex_impressao_nota_espelho_bremoza = nullptr;
    ZantoModuleCommandFn zanto_module_command = nullptr;

    struct CommandResult {
        int status; // ZantoCommandStatus
        QString text;
    };
    // Runs one of the module's commands (zanto::kCommand...).
    CommandResult command(const char* name, const QString& request = QString()) const;

    // The print export of a layout name (morvane, bremoza, quintavell, pelor,
    // dravolin); null for an unknown name.
    ExImpressaoNotaEspelhoFn layoutExport(const QString& layout) const;

private:
    void* resolve(const char* name, bool required);
    QString path_;
    void* handle_ = nullptr;
};
