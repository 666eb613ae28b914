// Unit WSCTe: the ICTe service of the logistics platform.
#include "Units.h"

namespace {
constinit services::ServiceUnit unit("ICTe");
}

void registerWSCTe() {
    unit.initialize();
}
