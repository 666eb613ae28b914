// The services register in the order of their units: ICTe, IMDFe, INFe, ICargas.
#include "services/RegisterServices.h"

#include "Units.h"
#include "services/ServiceContracts.h"

void registerLogisticsServices() {
    registerWSCTe();
    registerWSMDFe();
    registerWSNFe();
    registerWSCargas();
}

void services::ServiceUnit::initialize() {
    if (runCount_++ > 0) return;
    services::registerService(QString::fromLatin1(interfaceName_));
}
