// Whether anybody can answer a window: without a screen (offscreen platform,
// no QApplication) or when the host says so, the services take their batch form.
#pragma once

#include <QString>

#include <stdexcept>

namespace ui {

bool isBatch();
// Overrides the automatic decision; resetBatch() returns to it.
void setBatch(bool batch);
void resetBatch();

// In a batch run, a line on standard error that follows a message with what
// the message leaves out (the system's cause of a failure); nothing where a
// person reads the message on a screen.
void batchNote(const QString& text);

// A batch run reached a question nobody can answer.
class NoPersonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace ui
