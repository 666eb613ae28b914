// Unit WSMDFe: the IMDFe service of the logistics platform.
#include "Units.h"

namespace {
constinit services::ServiceUnit unit("IMDFe");
}

void registerWSMDFe() {
    unit.initialize();
}
