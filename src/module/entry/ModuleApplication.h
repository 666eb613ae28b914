// The module's own application object: the owner of the module's forms and
// data module, and the holder of its exception handler. The host may or may not
// run a Qt application; when it has none the module creates one (offscreen
// when there is no display) and destroys it again when it is released.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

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

    // Windows cannot be children of a plain object: the application keeps
    // them in a list of its own and destroys what is left of them on release.
    template <class W> W* own(W* window) {
        windows_.push_back(window);
        return window;
    }

    // Destroys whatever the module still owns, and the Qt application when the
    // module made it.
    void release();

    bool ownsQtApplication() const { return ownedApp_ != nullptr; }

private:
    ModuleApplication();
    std::function<void(const std::exception&)> previousHandler_;
    bool handlerInstalled_ = false;
    std::vector<QPointer<QWidget>> windows_;
    std::unique_ptr<QApplication> ownedApp_;
};
