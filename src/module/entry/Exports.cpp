// The module's export table: the only way the host reaches the module.
#include "zanto/ModuleExports.h"

#include "GridToolkit.h"
#include "ModuleApplication.h"
#include "ModuleCommands.h"
#include "ModuleGlobals.h"
#include "datamodule/U_Datamodule_Library.h"
#include "errors/U_Erro.h"
#include "invoice_mirror/Layouts.h"
#include "reports/U_RClienteRepresentante.h"
#include "services/RegisterServices.h"
#include "ui/Messages.h"

#include <cstdio>

// C linkage keeps the names unmangled for lookup by name, and default visibility exports them even
// when the build hides symbols.
#define ZANTO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Load time: the platform's own registrations run as the library is loaded,
// before any export can be called.
__attribute__((constructor)) void onLoad() {
    // An exception must not leave a library constructor: it would end the
    // host's process while it merely loads the module.
    try {
        registerLogisticsServices();
    } catch (const std::exception& e) {
        // Loading goes on after a failed registration; this line is the only notice of it.
        std::fprintf(stderr, "zanto module: the service contracts could not be registered: %s\n", e.what());
    }
}

// LibExit finalises the toolkit through ModuleGlobals::release; unloading without it makes
// checkUnload complain.
__attribute__((destructor)) void onUnload() {
    GridToolkit::checkUnload();
}

} // namespace

// The order matters: ensureLoaded creates the DataModule_Library that the binding dereferences,
// and the exception handler is in place before the session is touched. On a repeated call the
// globals stay, the handler is replaced and the session is bound anew.
ZANTO_EXPORT void DBSync(void*, void* databaseHandle, void*) {
    ModuleGlobals::ensureLoaded();
    ModuleApplication& app = ModuleApplication::instance();
    app.ensureWindow();
    app.setOnException([](const std::exception& e) {
        if (F_Erro)
            F_Erro->Translate(nullptr, e);
        else
            ui::message(ui::MessageKind::Error, QString::fromUtf8(e.what()));
    });
    BindDataModuleToHostSession(databaseHandle);
}

// Also resets the loaded flag, so a later export builds the globals again, with a new data module
// that DBSync has to bind.
ZANTO_EXPORT void LibExit() {
    ModuleGlobals::release();
}

ZANTO_EXPORT void Ex_F_RClienteRepresentante(void*, bool modal) {
    ModuleGlobals::ensureLoaded();
    // The application object holds the form through a QPointer, so one destroyed earlier reads as
    // null on release and is not deleted twice.
    F_RClienteRepresentante = ModuleApplication::instance().own(new TF_RClienteRepresentante);
    ShowForm(F_RClienteRepresentante, modal);
}

// Like the mirror exports below, loads the globals in case this is the host's first call, then
// passes the form on; none of them binds a session.
ZANTO_EXPORT void ex_impressao_nota_espelho_morvane(TF_Espelho_Nota_Saida* form) {
    ModuleGlobals::ensureLoaded();
    impressao_nota_espelho_morvane(form);
}

ZANTO_EXPORT void ex_impressao_nota_espelho_dravolin(TF_Espelho_Nota_Saida* form) {
    ModuleGlobals::ensureLoaded();
    impressao_nota_espelho_dravolin(form);
}

ZANTO_EXPORT void ex_impressaonotaespelhopelor(TF_Espelho_Nota_Saida* form) {
    ModuleGlobals::ensureLoaded();
    impressaonotaespelhopelor(form);
}

ZANTO_EXPORT void ex_impressao_nota_espelho_quintavell(TF_Espelho_Nota_Saida* form) {
    ModuleGlobals::ensureLoaded();
    impressao_nota_espelho_quintavell(form);
}

ZANTO_EXPORT void ex_impressao_nota_espelho_bremoza(TF_Espelho_Nota_Saida* form) {
    ModuleGlobals::ensureLoaded();
    impressao_nota_espelho_bremoza(form);
}

// The result points into a static buffer that the next call overwrites: the host must copy the
// text before then and must not free it. Null command or request counts as empty text.
ZANTO_EXPORT int zanto_module_command(const char* command, const char* request, const char** result) {
    static QByteArray text;
    const ModuleCommandResult r = RunModuleCommand(QString::fromUtf8(command ? command : ""),
                                                   QString::fromUtf8(request ? request : ""));
    text = r.text.toUtf8();
    // A host that wants only the status may pass null here.
    if (result) *result = text.constData();
    return r.status;
}
