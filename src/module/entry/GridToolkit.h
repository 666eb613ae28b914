// The grid toolkit's deferred initialisation and finalisation: a library that
// uses its controls must initialise it before the first control is created and
// finalise it before it is unloaded.
#pragma once

namespace GridToolkit {

void initialize();
void finalize();
bool initialized();

// Run when the library is unloaded: complains the way the toolkit does when
// finalize() was not called.
void checkUnload();

} // namespace GridToolkit
