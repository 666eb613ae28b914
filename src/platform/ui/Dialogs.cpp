// Dialog services and their batch targets.
#include "ui/Dialogs.h"

#include "ui/Services.h"

namespace ui {

namespace {
// Passes dialogs, clipboard, beep and busy cursor on to the current services(). Only the two batch
// paths are stored here. QtServices reads them when it runs in batch and throws if the one it
// needs is empty, so they must be set before the dialog is requested.
QString& printTarget() {
    static QString path;
    return path;
}
QString& saveTarget() {
    static QString path;
    return path;
}
} // namespace

bool execPrintDialog(QPrinter& printer, QWidget* parent) {
    return services().printDialog(printer, parent);
}
void setBatchPrintTarget(const QString& path) {
    printTarget() = path;
}
QString batchPrintTarget() {
    return printTarget();
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                        const QString& filter) {
    return services().saveFileName(SaveRequest{parent, caption, directory, filter});
}
void setBatchSaveTarget(const QString& path) {
    saveTarget() = path;
}
QString batchSaveTarget() {
    return saveTarget();
}

void setClipboardText(const QString& text) {
    services().setClipboardText(text);
}
QString clipboardText() {
    return services().clipboardText();
}
void beep() {
    services().beep();
}

// Tied to a scope, so the cursor is given back on an early return or an exception too.
BusyCursor::BusyCursor() {
    services().busy(true);
}
BusyCursor::~BusyCursor() {
    services().busy(false);
}

} // namespace ui
