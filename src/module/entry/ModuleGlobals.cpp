#include "ModuleGlobals.h"

#include "GridToolkit.h"
#include "ModuleApplication.h"
#include "datamodule/U_Datamodule_Library.h"
#include "errors/U_Erro.h"
#include "text/FormatSettings.h"

#include <utility>

namespace ModuleGlobals {

namespace {
bool g_loaded = false;

template <typename T> void freeGlobal(T*& global)
{
    // The global is cleared before its object goes, so nothing ever sees a
    // freed object through it.
    T* object = std::exchange(global, nullptr);
    delete object;
}
} // namespace

void ensureLoaded()
{
    if (g_loaded)
        return;
    ModuleApplication& app = ModuleApplication::instance();
    GridToolkit::initialize();
    // Windows need the application's window system before the first is made.
    app.ensureWindow();
    F_Erro = app.own(new TF_Erro);
    DataModule_Library = new TDataModule_Library(&app);
    text::setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    g_loaded = true;
}

bool loaded()
{
    return g_loaded;
}

void release()
{
    freeGlobal(F_Erro);
    freeGlobal(DataModule_Library);
    GridToolkit::finalize();
    ModuleApplication::instance().release();
    g_loaded = false;
}

} // namespace ModuleGlobals
