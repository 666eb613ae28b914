/*
 * Keeps an error's message both as std::runtime_error text and as QString.
 */
#include "soap/SoapError.h"

namespace soap {

SoapError::SoapError(const QString& message)
    : std::runtime_error(message.toStdString())
    , message_(message) {}

} // namespace soap
