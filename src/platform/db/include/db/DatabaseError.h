// Every failure of the database layer: the message reads as Oracle's would
// ("ORA-00942: table or view does not exist"), so the host's error translation
// and users see the texts they know.
#pragma once

#include <QString>
#include <stdexcept>

namespace db {

class DatabaseError : public std::runtime_error {
public:
    // code is the ORA number (942 for ORA-00942, 20001 for ORA-20001); the
    // message is prefixed with "ORA-nnnnn: " unless it already carries it.
    // Code 0 marks an error of the layer itself (a closed dataset, an unknown
    // field): its message stands without prefix.
    DatabaseError(int code, const QString& message);
    int code() const { return code_; }
    QString message() const { return message_; }

private:
    int code_;
    QString message_;
};

} // namespace db
