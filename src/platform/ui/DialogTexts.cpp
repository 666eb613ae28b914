// Translations of the standard message dialogs' captions and buttons.
#include "ui/DialogTexts.h"

#include <QHash>

namespace ui {

namespace {
// Keeps one table for the whole process, from standard English texts to their translations.
// standardCaption() and standardButtonText() turn an enum value into its key, and dialogText()
// looks that key up. Keys must match exactly, ampersand included: the translation of Yes is stored
// under "&Yes".
QHash<QString, QString>& texts() {
    static QHash<QString, QString> table;
    return table;
}
} // namespace

// A second translation for the same key replaces the first.
void setDialogText(const QString& standard, const QString& translation) {
    texts().insert(standard, translation);
}

void clearDialogText(const QString& standard) {
    texts().remove(standard);
}

void clearDialogTexts() {
    texts().clear();
}

// Empty means no translation, and callers then fall back on a text of their own.
QString dialogText(const QString& standard) {
    return texts().value(standard);
}

QString standardCaption(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QStringLiteral("Information");
    case MessageKind::Warning:
        return QStringLiteral("Warning");
    case MessageKind::Error:
        return QStringLiteral("Error");
    case MessageKind::Confirmation:
        return QStringLiteral("Confirm");
    }
    return {};
}

QString standardButtonText(Button button) {
    switch (button) {
    case Ok:
        return QStringLiteral("OK");
    case Cancel:
        return QStringLiteral("Cancel");
    case Yes:
        return QStringLiteral("&Yes");
    case No:
        return QStringLiteral("&No");
    case Abort:
        return QStringLiteral("&Abort");
    case Retry:
        return QStringLiteral("&Retry");
    case Ignore:
        return QStringLiteral("&Ignore");
    case All:
        return QStringLiteral("&All");
    case YesToAll:
        return QStringLiteral("Yes to &All");
    case NoToAll:
        return QStringLiteral("N&o to All");
    case NoButton:
        break;
    }
    return {};
}

// Empty leaves the message box with Qt's own label.
QString buttonText(Button button) {
    return dialogText(standardButtonText(button));
}

} // namespace ui
