// Declares the client contracts of the logistics platform's four web services
// (ICTe, IMDFe, INFe, ICargas) to the SOAP runtime. Called while the module
// loads; each service registers once per load, however often this is called.
#pragma once

void registerLogisticsServices();
