#include "ModuleApplication.h"

#include "ui/Messages.h"

#include <QApplication>
#include <stdexcept>

ModuleApplication& ModuleApplication::instance()
{
    static ModuleApplication* app = new ModuleApplication; // lives until the library is unloaded
    return *app;
}

ModuleApplication::ModuleApplication()
{
    setObjectName(QStringLiteral("ModuleApplication"));
}

void ModuleApplication::ensureWindow()
{
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw std::runtime_error("the host runs a Qt application without widgets; the module's windows need one");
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

void ModuleApplication::setOnException(std::function<void(const std::exception&)> handler)
{
    onException_ = std::move(handler);
}

void ModuleApplication::handleException(const std::exception& error)
{
    if (onException_) {
        onException_(error);
        return;
    }
    ui::message(ui::MessageKind::Error, QString::fromUtf8(error.what()));
}

void ModuleApplication::release()
{
    // Whatever the module still owns goes with its application object.
    const QObjectList owned = children();
    for (QObject* child : owned)
        delete child;
    onException_ = nullptr;
    ownedApp_.reset();
}
