#include "ModuleGlobals.h"

#include "GridToolkit.h"
#include "ModuleApplication.h"
#include "datamodule/U_Datamodule_Library.h"
#include "errors/U_Erro.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"
#include "text/FormatSettings.h"

#include <utility>

namespace ModuleGlobals {

namespace {
bool g_loaded = false;

template <typename T> void freeGlobal(T*& global) {
    // The global is cleared before its object goes, so nothing ever sees a
    // freed object through it.
    T* object = std::exchange(global, nullptr);
    delete object;
}
} // namespace

void ensureLoaded() {
    if (g_loaded) return;
    ModuleApplication& app = ModuleApplication::instance();
    GridToolkit::initialize();
    // Windows need the application's window system before the first is made.
    app.ensureWindow();
    F_PesquisaGlobal = app.own(new TF_PesquisaGlobal);
    F_PesquisaGlobal2 = app.own(new TF_PesquisaGlobal2);
    F_PesquisaGlobal5 = app.own(new TF_PesquisaGlobal5);
    F_PesquisaGlobal5Report = app.own(new TF_PesquisaGlobal5Report);
    F_Erro = app.own(new TF_Erro);
    DataModule_Library = new TDataModule_Library(&app);
    text::setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    g_loaded = true;
}

bool loaded() {
    return g_loaded;
}

void release() {
    freeGlobal(F_PesquisaGlobal);
    freeGlobal(F_PesquisaGlobal2);
    freeGlobal(F_PesquisaGlobal5);
    freeGlobal(F_PesquisaGlobal5Report);
    freeGlobal(F_Erro);
    freeGlobal(DataModule_Library);
    GridToolkit::finalize();
    ModuleApplication::instance().release();
    g_loaded = false;
}

} // namespace ModuleGlobals
