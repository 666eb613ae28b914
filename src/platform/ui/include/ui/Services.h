// The services behind messages, dialogs, clipboard, beep and cursor. One Qt
// implementation (which takes its batch form without a screen) is installed by
// default; tests install a ScriptedServices.
#pragma once

#include "ui/Messages.h"

#include <QString>

class QPrinter;
class QWidget;

namespace ui {

struct MessageRequest {
    MessageKind kind = MessageKind::Information;
    QString caption; // already resolved
    QString text;
    Buttons buttons = Ok;
    Button defaultButton = Ok;
};

struct SaveRequest {
    QWidget* parent = nullptr;
    QString caption;
    QString directory; // folder or suggested file
    QString filter;
};

class Services {
public:
    virtual ~Services() = default;
    virtual Button message(const MessageRequest& request) = 0;
    virtual bool printDialog(QPrinter& printer, QWidget* parent) = 0;
    virtual QString saveFileName(const SaveRequest& request) = 0; // empty when cancelled
    virtual void setClipboardText(const QString& text) = 0;
    virtual QString clipboardText() = 0;
    virtual void beep() = 0;
    virtual void busy(bool on) = 0; // nested: every on is followed by an off
};

Services& services();
// Installs other services (nullptr: back to the Qt ones). Returns the previous.
Services* setServices(Services* services);

} // namespace ui
