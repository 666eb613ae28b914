// Enter moves on, as in the module's windows with key preview: in a data grid
// the current column moves one to the right (wrapping to the first); in a
// multi-line text box Enter stays a line break; elsewhere the key is swallowed
// and the focus goes to the next control in tab order.
#pragma once

class QKeyEvent;
class QWidget;

// True when the key was Enter and has been handled (the caller drops it).
bool MoveOnEnter(QWidget* form, QWidget* focused, const QKeyEvent& key);
