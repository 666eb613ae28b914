// Unit WSCargas: the ICargas service of the logistics platform.
#include "Units.h"

namespace {
constinit services::ServiceUnit unit("ICargas");
}

void registerWSCargas() {
    unit.initialize();
}
