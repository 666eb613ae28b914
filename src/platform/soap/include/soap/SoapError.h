// Every failure of the SOAP layer: bad registrations, values that do not fit
// their member, malformed or unexpected XML, SOAP faults of a peer.
#pragma once

#include <QString>
#include <stdexcept>

namespace soap {

class SoapError : public std::runtime_error {
public:
    explicit SoapError(const QString& message);
    QString message() const { return message_; }

private:
    QString message_;
};

} // namespace soap
