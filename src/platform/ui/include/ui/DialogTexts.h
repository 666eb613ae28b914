// The texts of the standard message dialogs under the platform's own names:
// captions "Warning", "Error", "Information", "Confirm"; buttons "&Yes", "&No",
// "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&All", "N&o to All",
// "Yes to &All", "&Help". A translation set here is used by every message box
// shown afterwards; without one the box shows our own texts.
#pragma once

#include "ui/Messages.h"

#include <QString>

namespace ui {

void setDialogText(const QString& standard, const QString& translation);
void clearDialogText(const QString& standard);
void clearDialogTexts();
// The translation, or an empty text when there is none.
QString dialogText(const QString& standard);

// The standard name of a kind's caption ("Warning") and of a button ("&Yes").
QString standardCaption(MessageKind kind);
QString standardButtonText(Button button);

// The label a message box shows on a button: its translation, or empty for
// the toolkit's own label.
QString buttonText(Button button);

} // namespace ui
