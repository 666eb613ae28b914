// Writes document/literal SOAP 1.1 messages from data-contract objects through
// the registries: members in member order, optional members only when
// specified, nillable null values as xsi:nil, required members always, array
// items named by their item element name, enumerations by value name, and the
// members of each object in the XML namespace of its type.
#pragma once

#include "soap/InvokableRegistry.h"
#include "soap/Remotable.h"
#include "soap/RemotableTypeRegistry.h"

#include <QByteArray>
#include <vector>

namespace soap {

class MessageWriter {
public:
    explicit MessageWriter(const RemotableTypeRegistry& types = remotableTypeRegistry(),
                           const InvokableClassRegistry& invokables = invokableRegistry());

    // The request envelope of an operation; one argument per parameter, in order.
    QByteArray request(const InterfaceInfo& info, const QString& method,
                       const std::vector<Value>& args) const;
    // The reply envelope of an operation carrying result.
    QByteArray response(const InterfaceInfo& info, const QString& method, const Value& result) const;
    // An object on its own, as the global element of its XML type.
    QByteArray document(const Remotable& object) const;
    // One element a line, indented, for people to read.
    void setIndented(bool indented) { indented_ = indented; }

private:
    const RemotableTypeRegistry& types_;
    const InvokableClassRegistry& invokables_;
    bool indented_ = false;
};

} // namespace soap
