// Print and save dialogs, clipboard, beep and the hourglass cursor, through
// the current ui services.
#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace ui {

// True when the user accepted; the printer then holds the choice. In batch
// the printer is pointed at the batch print target (a PDF file); without one
// NoPersonError is thrown.
bool execPrintDialog(QPrinter& printer, QWidget* parent = nullptr);
void setBatchPrintTarget(const QString& path);
QString batchPrintTarget();

// Empty when cancelled. In batch: the batch save target, or NoPersonError.
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory = {},
                        const QString& filter = {});
void setBatchSaveTarget(const QString& path);
QString batchSaveTarget();

void setClipboardText(const QString& text);
QString clipboardText();

void beep();

// The hourglass while it lives.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace ui
