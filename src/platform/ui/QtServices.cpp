// Qt implementation of the ui services and its batch form.
#include "QtServices.h"

#include "text/Progress.h"
#include "ui/Batch.h"
#include "ui/DialogTexts.h"
#include "ui/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include <cstdio>

namespace ui {

namespace {

// Carries out the services with Qt dialogs, or in batch with stderr lines, computed answers and
// preset target files. isBatch() decides about dialogs and the beep, while hasGui() decides about
// clipboard and cursor. The two differ: an application on the offscreen platform is batch but
// still has a clipboard. Without a GUI application, clipboard_ holds the text instead.
bool hasGui() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Read in both directions: to build the box and to translate the click back. All and YesToAll
// share one Qt button, so each lookup must also test which of them was offered.
const std::pair<Button, QMessageBox::StandardButton> kButtons[] = {
    {Ok, QMessageBox::Ok},           {Cancel, QMessageBox::Cancel}, {Yes, QMessageBox::Yes},
    {No, QMessageBox::No},           {Abort, QMessageBox::Abort},   {Retry, QMessageBox::Retry},
    {Ignore, QMessageBox::Ignore},   {All, QMessageBox::YesToAll},  {YesToAll, QMessageBox::YesToAll},
    {NoToAll, QMessageBox::NoToAll},
};

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Room for a caption in the title bar: its text in the bold title font, and
// the bar's icon and buttons beside it.
int captionWidth(const QString& caption) {
    QFont title = QApplication::font();
    title.setBold(true);
    return QFontMetrics(title).horizontalAdvance(caption) + 140;
}

// The default counts only if it is among the offered buttons; otherwise the lowest offered flag is
// the answer, and Ok when there is none. message() also uses this for a box closed without a
// choice.
Button batchAnswer(const MessageRequest& r) {
    if (r.defaultButton != NoButton && r.buttons.testFlag(r.defaultButton)) return r.defaultButton;
    for (int bit = 1; bit <= NoToAll; bit <<= 1)
        if (r.buttons.testFlag(Button(bit))) return Button(bit);
    return Ok;
}

} // namespace

Button QtServices::message(const MessageRequest& r) {
    // Nobody can answer in batch, so the message goes to stderr and the call returns without
    // waiting.
    if (isBatch()) {
        text::Progress::breakLine();
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(r.caption), qUtf8Printable(r.text));
        return batchAnswer(r);
    }
    // Messages break lines the Windows way; a label wants a bare line feed.
    QString text = r.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QMessageBox box(iconOf(r.kind), r.caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    QMessageBox::StandardButtons standard;
    for (const auto& [ours, qt] : kButtons) {
        if (ours == All && r.buttons.testFlag(YesToAll)) continue; // both map to "Yes to all"
        if (r.buttons.testFlag(ours)) standard |= qt;
    }
    // The buttons must exist before the loop below, as box.button() finds only those already
    // added.
    box.setStandardButtons(standard);
    // A box is as wide as its text; a longer caption would be cut short.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(captionWidth(r.caption), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    for (const auto& [ours, qt] : kButtons) {
        if (ours == r.defaultButton && standard.testFlag(qt)) box.setDefaultButton(qt);
        // Without a translation the button keeps the label Qt gave it.
        if (QAbstractButton* b = box.button(qt); b && r.buttons.testFlag(ours) && !buttonText(ours).isEmpty())
            b->setText(buttonText(ours));
    }
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& [ours, qt] : kButtons)
        if (qt == clicked && r.buttons.testFlag(ours)) return ours;
    // closed with Esc or the title bar: Cancel when offered, else No, else the default
    if (r.buttons.testFlag(Cancel)) return Cancel;
    if (r.buttons.testFlag(No)) return No;
    return batchAnswer(r);
}

// In batch the printer is set up and true returned, as if the user had accepted. A missing target
// throws instead of returning false, so it cannot pass for a cancelled dialog.
bool QtServices::printDialog(QPrinter& printer, QWidget* parent) {
    if (isBatch()) {
        const QString target = batchPrintTarget();
        if (target.isEmpty())
            throw NoPersonError(
                "Impressão sem tela: nenhum arquivo de destino foi configurado para o diálogo de "
                "impressão.");
        // Set explicitly because setOutputFileName() picks PDF by itself only for names ending in
        // .pdf.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        return true;
    }
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// In batch each request gets the same target, whatever its directory and filter. An empty result
// means that the user cancelled, so a missing target throws instead.
QString QtServices::saveFileName(const SaveRequest& r) {
    if (isBatch()) {
        const QString target = batchSaveTarget();
        if (target.isEmpty())
            throw NoPersonError(
                QStringLiteral("Sem tela para \"%1\": nenhum arquivo de destino foi configurado.")
                    .arg(r.caption)
                    .toStdString());
        return target;
    }
    return QFileDialog::getSaveFileName(r.parent, r.caption, r.directory, r.filter);
}

void QtServices::setClipboardText(const QString& text) {
    if (hasGui())
        QGuiApplication::clipboard()->setText(text);
    else
        clipboard_ = text;
}

// Must choose by the same test as setClipboardText(), or a text just set would not be found again.
QString QtServices::clipboardText() {
    return hasGui() ? QGuiApplication::clipboard()->text() : clipboard_;
}

void QtServices::beep() {
    if (!isBatch()) QApplication::beep();
}

// Qt stacks override cursors, so each busy(true) needs its own busy(false); nested BusyCursor
// objects keep the wait cursor until the outermost one ends.
void QtServices::busy(bool on) {
    if (!hasGui()) return;
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace ui
