// The module's own application object: the owner of the module's forms and
// data module, and the holder of its exception handler. The host may or may not
// run a Qt application; when it has none the module creates one (offscreen
// when there is no display) and destroys it again when it is released.
#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <memory>

class QApplication;

class ModuleApplication : public QObject {
public:
    static ModuleApplication& instance();

    // Makes sure a Qt application exists (the module's "window").
    void ensureWindow();

    // OnException: called with every exception that a form's event handler
    // lets escape (through ui::guarded). Until one is installed, a plain error
    // box shows it. Release puts back whatever handler was there before.
    void setOnException(std::function<void(const std::exception&)> handler);

    // Destroys whatever the module still owns, and the Qt application when the
    // module made it.
    void release();

    bool ownsQtApplication() const { return ownedApp_ != nullptr; }

private:
    ModuleApplication();
    std::function<void(const std::exception&)> previousHandler_;
    bool handlerInstalled_ = false;
    std::unique_ptr<QApplication> ownedApp_;
};
