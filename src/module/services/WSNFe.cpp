// Unit WSNFe: the INFe service of the logistics platform.
#include "Units.h"

namespace {
constinit services::ServiceUnit unit("INFe");
}

void registerWSNFe() {
    unit.initialize();
}
