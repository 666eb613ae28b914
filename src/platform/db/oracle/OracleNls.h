// The NLS argument of TO_CHAR, TO_DATE and TO_NUMBER, which overrides the
// session's settings for one call. Plain C++, no Qt.
#pragma once

#include "OracleDates.h"

#include <string>
#include <string_view>

namespace db::oracle {

struct NlsSettings {
    DateLanguage dateLanguage = DateLanguage::Portuguese;
    std::string decimal = "."; // what D writes and reads
    std::string group = ",";   // what G writes and reads
};

// Reads "NLS_DATE_LANGUAGE = ENGLISH", "NLS_NUMERIC_CHARACTERS = ',.'" or
// both, blank separated, over the session's settings. Throws OracleError
// ORA-12702 for a parameter or value it does not know.
NlsSettings parseNls(std::string_view text);

} // namespace db::oracle
