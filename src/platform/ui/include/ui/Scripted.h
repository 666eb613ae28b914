// Scripted ui services for tests: records what would have been shown and
// answers from queues. Installs itself while it lives.
#pragma once

#include "ui/Services.h"

#include <QQueue>
#include <QString>
#include <QVector>

namespace ui {

class ScriptedServices : public Services {
public:
    ScriptedServices();
    ~ScriptedServices() override;
    ScriptedServices(const ScriptedServices&) = delete;
    ScriptedServices& operator=(const ScriptedServices&) = delete;

    // Messages shown, in order. A message answers from `answers`, or with its
    // default button when the queue is empty.
    QVector<MessageRequest> messages;
    QQueue<Button> answers;

    // Print dialogs: each takes the next answer; an accepted dialog prints to
    // `printToFile` (PDF) when set. No answer left: std::logic_error.
    QQueue<bool> printAnswers;
    QString printToFile;
    int printDialogs = 0;

    // Save dialogs: each takes the next name ("" = cancelled). None left: std::logic_error.
    QQueue<QString> saveAnswers;
    QVector<SaveRequest> saveRequests;

    QString clipboard;
    int beeps = 0;
    int busyDepth = 0;    // current nesting
    int busyMaxDepth = 0; // deepest seen

    Button message(const MessageRequest& request) override;
    bool printDialog(QPrinter& printer, QWidget* parent) override;
    QString saveFileName(const SaveRequest& request) override;
    void setClipboardText(const QString& text) override { clipboard = text; }
    QString clipboardText() override { return clipboard; }
    void beep() override { ++beeps; }
    void busy(bool on) override;

private:
    Services* previous_;
};

} // namespace ui
