#include "ModuleApplication.h"

#include "ui/Guarded.h"

#include <QApplication>
#include <stdexcept>

ModuleApplication& ModuleApplication::instance() {
    // Destroyed when the library is unloaded, with whatever it still owns.
    static ModuleApplication app;
    return app;
}

ModuleApplication::ModuleApplication() {
    setObjectName(QStringLiteral("ModuleApplication"));
}

void ModuleApplication::ensureWindow() {
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw std::runtime_error(
                "the host runs a Qt application without widgets; the module's windows need one");
        return;
    }
    // No display: the module's windows run offscreen and its services in
    // their batch form.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "zanto_module";
    static char* argv[] = {name, nullptr};
    ownedApp_ = std::make_unique<QApplication>(argc, argv);
}

void ModuleApplication::setOnException(std::function<void(const std::exception&)> handler) {
    auto previous = ui::setExceptionHandler(std::move(handler));
    if (!handlerInstalled_) {
        previousHandler_ = std::move(previous);
        handlerInstalled_ = true;
    }
}

void ModuleApplication::release() {
    // Whatever the module still owns goes with its application object.
    for (QPointer<QWidget>& window : windows_)
        delete window.data();
    windows_.clear();
    const QObjectList owned = children();
    for (QObject* child : owned)
        delete child;
    if (handlerInstalled_) {
        ui::setExceptionHandler(std::move(previousHandler_));
        handlerInstalled_ = false;
    }
    ownedApp_.reset();
}
