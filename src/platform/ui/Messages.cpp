// Message boxes: captions and default buttons, then the current services.
#include "ui/Messages.h"

#include "ui/DialogTexts.h"
#include "ui/Services.h"

#include <QCoreApplication>

namespace ui {

// Completes a message request and passes it to services().message(), whose answer goes back
// unchanged. An empty caption becomes the translated title of the kind or, without a translation,
// the Portuguese one. An empty button set becomes Ok.
QString kindTitle(MessageKind kind) {
    if (const QString translated = dialogText(standardCaption(kind)); !translated.isEmpty())
        return translated;
    switch (kind) {
    case MessageKind::Information:
        return QStringLiteral("Informação");
    case MessageKind::Warning:
        return QStringLiteral("Aviso");
    case MessageKind::Error:
        return QStringLiteral("Erro");
    case MessageKind::Confirmation:
        return QStringLiteral("Confirmação");
    }
    return {};
}

Button message(MessageKind kind, const QString& text, const QString& caption, Buttons buttons,
               Button defaultButton) {
    if (!buttons) buttons = Ok;
    MessageRequest request{kind, caption.isEmpty() ? kindTitle(kind) : caption, text, buttons, defaultButton};
    return services().message(request);
}

void showMessage(const QString& text) {
    message(MessageKind::Information, text, QCoreApplication::applicationName());
}

// The default is the first of Ok, Yes and Retry on offer, whatever the order given: Cancel with
// Yes defaults to Yes.
Button messageDlg(const QString& text, MessageKind kind, Buttons buttons) {
    Button def = NoButton;
    for (Button b : {Ok, Yes, Retry})
        if (buttons.testFlag(b)) {
            def = b;
            break;
        }
    // With none of those three, the lowest button flag wins. An empty set keeps NoButton.
    for (int bit = 1; def == NoButton && bit <= NoToAll; bit <<= 1)
        if (buttons.testFlag(Button(bit))) def = Button(bit);
    return message(kind, text, {}, buttons, def);
}

} // namespace ui
