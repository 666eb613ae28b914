// Message boxes through the current ui services.
#pragma once

#include <QFlags>
#include <QString>

namespace ui {

enum class MessageKind { Information, Warning, Error, Confirmation };

enum Button {
    NoButton = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    All = 0x80,
    YesToAll = 0x100,
    NoToAll = 0x200,
};
Q_DECLARE_FLAGS(Buttons, Button)

// The caption, when empty, is the kind's title ("Informação", "Aviso", "Erro", "Confirmação").
Button message(MessageKind kind, const QString& text, const QString& caption = {}, Buttons buttons = Ok,
               Button defaultButton = Ok);

// An information box titled with the application name.
void showMessage(const QString& text);

// The default button is Ok, else Yes, else Retry, else the first one offered.
Button messageDlg(const QString& text, MessageKind kind, Buttons buttons);

QString kindTitle(MessageKind kind);

} // namespace ui

Q_DECLARE_OPERATORS_FOR_FLAGS(ui::Buttons)
