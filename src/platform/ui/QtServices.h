// The services on Qt Widgets, with their batch form when nobody can answer.
#pragma once

#include "ui/Services.h"

namespace ui {

class QtServices : public Services {
public:
    Button message(const MessageRequest& request) override;
    bool printDialog(QPrinter& printer, QWidget* parent) override;
    QString saveFileName(const SaveRequest& request) override;
    void setClipboardText(const QString& text) override;
    QString clipboardText() override;
    void beep() override;
    void busy(bool on) override;

private:
    QString clipboard_; // when there is no GUI application
};

} // namespace ui
