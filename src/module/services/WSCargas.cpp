// Unit WSCargas: registers the ICargas service once per load of the module. The
// finalization only resets the run counter; registrations are never undone.
#include "Units.h"

#include "services/ServiceContracts.h"

namespace {

int runCount = 0;

struct Finalization {
    ~Finalization() { runCount = 0; }
} finalization;

} // namespace

void registerWSCargas() {
    if (runCount++ > 0) return;
    services::registerService(QStringLiteral("ICargas"));
}
