// Describes a registered service as WSDL 1.1 (document/literal, one SOAP
// action per operation) with its XSD types, one schema per XML namespace, so
// the contracts can be handed to other tools and messages validated.
#pragma once

#include "soap/InvokableRegistry.h"
#include "soap/RemotableTypeRegistry.h"

#include <QByteArray>
#include <vector>

namespace soap {

struct SchemaDocument {
    QString targetNamespace;
    QString fileName; // the name other schemas import it by
    QByteArray text;
};

class WsdlEmitter {
public:
    explicit WsdlEmitter(const RemotableTypeRegistry& types = remotableTypeRegistry(),
                         const InvokableClassRegistry& invokables = invokableRegistry());

    // One schema per namespace the service uses (its own namespace first),
    // importing each other by file name.
    std::vector<SchemaDocument> schemas(const InterfaceInfo& info) const;
    // The WSDL with every schema inlined in its types section.
    QByteArray wsdl(const InterfaceInfo& info) const;
    // A SOAP 1.1 envelope schema whose body must hold elements of the body
    // namespace, imported from bodySchemaFile: validates whole messages.
    static SchemaDocument envelopeSchema(const QString& bodyNamespace, const QString& bodySchemaFile);
    // A file name for a namespace's schema.
    static QString schemaFileName(const QString& ns);

private:
    const RemotableTypeRegistry& types_;
    const InvokableClassRegistry& invokables_;
};

} // namespace soap
