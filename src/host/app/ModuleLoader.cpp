/*
 * Loads the module's shared library and looks up the functions the host calls in it. The
 * constructor resolves every export at once, so an object that exists has them all; the destructor
 * unloads the library, after which pointers copied from here are no longer valid. command wraps
 * the module's text interface in Qt strings.
 */
#include "ModuleLoader.h"

#include "hostmessages/Messages.h"

#include <QFileInfo>
#include <dlfcn.h>
#include <stdexcept>

QString ModuleLoader::defaultPath() {
    // Taken from the running program's own link, so neither the current folder nor a symbolic link
    // to the program matters: /opt/a/host gives /opt/a/libzanto_module.so.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(exe).absolutePath() + QStringLiteral("/libzanto_module.so");
}

ModuleLoader::ModuleLoader(const QString& path)
    : path_(path) {
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call, and RTLD_LOCAL keeps
    // the module's symbols from libraries loaded afterwards. A path without a slash is searched
    // for in the library path.
    handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw std::runtime_error(
            hostmsg::text(hostmsg::Msg::ModuleCannotLoad, {path, QString::fromLocal8Bit(dlerror())})
                .toStdString());
    try {
        // The casts check nothing: each function type must match what the module exports.
        DBSync = reinterpret_cast<DBSyncFn>(resolve(zanto::kDBSync, true));
        LibExit = reinterpret_cast<LibExitFn>(resolve(zanto::kLibExit, true));
        Ex_F_RClienteRepresentante =
            reinterpret_cast<ExFRClienteRepresentanteFn>(resolve(zanto::kExFRClienteRepresentante, true));
        ex_impressao_nota_espelho_morvane =
            reinterpret_cast<ExImpressaoNotaEspelhoFn>(resolve(zanto::kExMorvane, true));
        ex_impressao_nota_espelho_dravolin =
            reinterpret_cast<ExImpressaoNotaEspelhoFn>(resolve(zanto::kExDravolin, true));
        ex_impressaonotaespelhopelor =
            reinterpret_cast<ExImpressaoNotaEspelhoFn>(resolve(zanto::kExPelor, true));
        ex_impressao_nota_espelho_quintavell =
            reinterpret_cast<ExImpressaoNotaEspelhoFn>(resolve(zanto::kExQuintavell, true));
        ex_impressao_nota_espelho_bremoza =
            reinterpret_cast<ExImpressaoNotaEspelhoFn>(resolve(zanto::kExBremoza, true));
        zanto_module_command = reinterpret_cast<ZantoModuleCommandFn>(resolve(zanto::kModuleCommand, true));
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the library is released
        // here.
        dlclose(handle_);
        throw;
    }
}

ModuleLoader::~ModuleLoader() {
    if (handle_) dlclose(handle_);
}

void* ModuleLoader::resolve(const char* name, bool required) {
    dlerror();
    void* symbol = dlsym(handle_, name);
    if (!symbol && required)
        throw std::runtime_error(
            hostmsg::text(hostmsg::Msg::ModuleMissingExport, {path_, QString::fromLatin1(name)})
                .toStdString());
    return symbol;
}

ModuleLoader::CommandResult ModuleLoader::command(const char* name, const QString& request) const {
    const char* text = nullptr;
    // The UTF-8 copy of the request lasts only until this call returns.
    const int status = zanto_module_command(name, request.toUtf8().constData(), &text);
    // Copies the module's text, so the result can be used after the module is unloaded. A null
    // text becomes an empty string.
    return {status, QString::fromUtf8(text ? text : "")};
}

// The name is compared in lower case, so "Pelor" finds pelor. An unknown layout gives null, which
// the caller must check before calling.
ExImpressaoNotaEspelhoFn ModuleLoader::layoutExport(const QString& layout) const {
    const QString name = layout.toLower();
    if (name == QLatin1String("morvane")) return ex_impressao_nota_espelho_morvane;
    if (name == QLatin1String("dravolin")) return ex_impressao_nota_espelho_dravolin;
    if (name == QLatin1String("pelor")) return ex_impressaonotaespelhopelor;
    if (name == QLatin1String("quintavell")) return ex_impressao_nota_espelho_quintavell;
    if (name == QLatin1String("bremoza")) return ex_impressao_nota_espelho_bremoza;
    return nullptr;
}
