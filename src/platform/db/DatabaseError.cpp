// Errors carry Oracle's message form so the host's error translation reads them.
#include "db/DatabaseError.h"

namespace db {

namespace {
// Code 0 marks an error of the layer itself (a closed dataset, an unknown
// field) that has no Oracle number: its text stands alone.
QString withPrefix(int code, const QString& message) {
    if (code == 0 || message.startsWith(QLatin1String("ORA-"))) return message;
    return QStringLiteral("ORA-%1: %2").arg(code, 5, 10, QLatin1Char('0')).arg(message);
}
} // namespace

DatabaseError::DatabaseError(int code, const QString& message)
    : std::runtime_error(withPrefix(code, message).toStdString())
    , code_(code)
    , message_(withPrefix(code, message)) {}

} // namespace db
