// Namespace texts; kept in one place so writer, reader and emitter agree.
#include "soap/Namespaces.h"

namespace soap {

// Namespaces are compared as plain text, so the closing slash counts as much as any other
// character.
QString serviceNamespace() {
    return QStringLiteral("http://tempuri.org/");
}
QString dataContractBase() {
    return QStringLiteral("http://schemas.datacontract.org/2004/07/");
}
QString arraysNamespace() {
    return QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");
}
QString messageNamespace() {
    return QStringLiteral("http://schemas.microsoft.com/Message");
}
QString xmlSchemaNamespace() {
    return QStringLiteral("http://www.w3.org/2001/XMLSchema");
}
QString schemaInstanceNamespace() {
    return QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
}
QString envelopeNamespace() {
    return QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
}

// The base already ends in a slash, so the CLR name is simply appended: Shop.Orders yields the
// base followed by Shop.Orders, dots kept.
QString dataContractNamespace(const QString& clrNamespace) {
    return dataContractBase() + clrNamespace;
}

} // namespace soap
