// The XML namespaces every peer of these services speaks: WCF's defaults for
// service contracts, data contracts, serialization arrays and message bodies.
#pragma once

#include <QString>

namespace soap {

QString serviceNamespace();        // the placeholder namespace of a contract that declares none
QString dataContractBase();        // prefix before a CLR namespace
QString arraysNamespace();         // arrays of primitive items
QString messageNamespace();        // the stream body type
QString xmlSchemaNamespace();      // xs:
QString schemaInstanceNamespace(); // xsi: (nil)
QString envelopeNamespace();       // SOAP 1.1 envelope

// The XML namespace of a data contract of the given CLR namespace.
QString dataContractNamespace(const QString& clrNamespace);

} // namespace soap
