// Reads document/literal SOAP messages back into data-contract objects. The
// class of each object comes from the declared type of its member, parameter
// or result; every member read is assigned, so its specified flag is set.
// Unknown elements are skipped; malformed values and SOAP faults throw.
#pragma once

#include "soap/InvokableRegistry.h"
#include "soap/Remotable.h"
#include "soap/RemotableTypeRegistry.h"

#include <QByteArray>
#include <memory>
#include <vector>

namespace soap {

class MessageReader {
public:
    explicit MessageReader(const RemotableTypeRegistry& types = remotableTypeRegistry(),
                           const InvokableClassRegistry& invokables = invokableRegistry());

    // The result carried by a reply envelope (null when the reply has none).
    Value response(const InterfaceInfo& info, const QString& method, const QByteArray& xml) const;
    // The arguments of a request envelope, one per parameter; absent ones take their initial value.
    std::vector<Value> request(const InterfaceInfo& info, const QString& method, const QByteArray& xml) const;
    // A document whose root element is an object of cls.
    std::unique_ptr<Remotable> document(const TypeInfo& cls, const QByteArray& xml) const;

private:
    const RemotableTypeRegistry& types_;
    const InvokableClassRegistry& invokables_;
};

} // namespace soap
