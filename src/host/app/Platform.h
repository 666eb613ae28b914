// Where zanto-host's windows would go. Batch commands run on servers and in
// CI: there the host picks Qt's offscreen platform itself, and a private
// runtime folder, before any Qt object exists, so that nothing aborts for
// want of a display and nothing prints platform warnings. Commands that show
// windows first ask the display whether it answers: Qt aborts on one that is
// set but gone.
#pragma once

#include <QString>

// DISPLAY or WAYLAND_DISPLAY is set.
bool hasDisplay();

// Qt will draw on a screen: no platform was chosen, or one that is not
// offscreen or minimal.
bool wantsScreen();

// The display Qt would open does not answer: its name (DISPLAY's or
// WAYLAND_DISPLAY's value); empty when it answers or none is set.
QString silentDisplay();

// For every command but gui: offscreen unless a platform was chosen, or the
// command shows windows and a display is set (a display that is set but gone
// must not abort a command that draws nothing on it); a private runtime
// folder when none is set.
void prepareBatchPlatform(bool showsWindows);
