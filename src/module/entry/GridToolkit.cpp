/*
 * Keeps one flag, set by initialize and cleared by finalize, which checkUnload tests when the
 * library is unloaded.
 */
#include "GridToolkit.h"

#include <cstdio>

namespace GridToolkit {

namespace {
bool g_initialized = false;
}

void initialize() {
    g_initialized = true;
}

void finalize() {
    g_initialized = false;
}

bool initialized() {
    return g_initialized;
}

void checkUnload() {
    if (g_initialized) std::fputs("Need call dxFinalize before free library!\n", stderr);
}

} // namespace GridToolkit
