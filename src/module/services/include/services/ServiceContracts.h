// What registering a service made: its interface information and its own
// copy of every type it uses, so programs (and tests) can build messages of
// one service from the same classes the registries know.
#pragma once

#include "services/ContractModel.h"
#include "soap/InvokableRegistry.h"

#include <QHash>

namespace services {

struct ServiceContract {
    const ContractService* decl = nullptr;
    const soap::InterfaceInfo* info = nullptr;
    std::vector<const ContractType*> types;               // in registration order
    QHash<const ContractType*, soap::TypeInfo*> classes;  // complex-type class, array, enumeration, stream
    QHash<const ContractType*, soap::TypeInfo*> elements; // element classes of complex types

    // The class of the XML type; clrNamespace may be left empty when the name is unique in the service.
    const soap::TypeInfo* type(const QString& xmlName, const QString& clrNamespace = {}) const; // throws
};

// Builds the service's interface and types and makes its registrations, in the
// order the runtime expects. No guard: the unit's run counter decides.
void registerService(const QString& interfaceName);
// The contract of a registered service; nullptr before it registered.
const ServiceContract* serviceContract(const QString& interfaceName);

} // namespace services
