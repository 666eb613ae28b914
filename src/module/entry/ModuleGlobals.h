// The module-wide objects, created once before the first export is served and
// released by LibExit in the same order.
#pragma once

namespace ModuleGlobals {

// Runs the load-time steps once: the grid toolkit's deferred initialisation,
// the forms and the data module (owned by the module's application object),
// and the process-wide short date format.
void ensureLoaded();
bool loaded();

// LibExit: every global in creation order is cleared, then freed; then the
// grid toolkit is finalised.
void release();

} // namespace ModuleGlobals
