// Scripted services for tests.
#include "ui/Scripted.h"

#include <QPrinter>

#include <algorithm>
#include <stdexcept>

namespace ui {

// Installs itself on construction and remembers what it replaced. Nested instances must therefore
// be destroyed in reverse order, or a replaced one would be put back.
ScriptedServices::ScriptedServices()
    : previous_(setServices(this)) {}

ScriptedServices::~ScriptedServices() {
    setServices(previous_);
}

Button ScriptedServices::message(const MessageRequest& request) {
    messages.push_back(request);
    return answers.isEmpty() ? request.defaultButton : answers.dequeue();
}

bool ScriptedServices::printDialog(QPrinter& printer, QWidget*) {
    // Counted before the check, so a dialog without a scripted answer still shows in the count.
    ++printDialogs;
    if (printAnswers.isEmpty())
        throw std::logic_error("scripted ui: a print dialog was shown but no answer was scripted");
    const bool accept = printAnswers.dequeue();
    if (accept && !printToFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printToFile);
    }
    return accept;
}

QString ScriptedServices::saveFileName(const SaveRequest& request) {
    saveRequests.push_back(request);
    if (saveAnswers.isEmpty())
        throw std::logic_error("scripted ui: a save dialog was shown but no answer was scripted");
    return saveAnswers.dequeue();
}

void ScriptedServices::busy(bool on) {
    busyDepth += on ? 1 : -1;
    // Keeps the peak after the cursor is released: on, on, off leaves a depth of 1 and a maximum
    // of 2.
    busyMaxDepth = std::max(busyMaxDepth, busyDepth);
}

} // namespace ui
