// The services register in the order of their units: ICTe, IMDFe, INFe, ICargas.
#include "services/RegisterServices.h"

#include "Units.h"

void registerLogisticsServices() {
    registerWSCTe();
    registerWSMDFe();
    registerWSNFe();
    registerWSCargas();
}
