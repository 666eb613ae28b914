// Oracle tells names apart by case ("minusc" is not MINUSC, which unquoted
// minusc means); SQLite's names are blind to ASCII case. A name with a
// lower-case letter is therefore stored under a spelling that keeps its case
// in characters SQLite compares exactly: "~" first, then each lower-case
// letter and each "~" preceded by "~" ("minusc" is ~~m~i~n~u~s~c). Names in
// capitals, the ones unquoted SQL gives, are stored as they are.
#pragma once

#include <string>
#include <string_view>

namespace db::oracle {

// The name SQLite knows an Oracle name by. Two Oracle names that differ get
// stored names that differ in more than case.
std::string storedName(std::string_view oracleName);

// The Oracle name a stored name stands for, whatever the case SQLite reports
// it in; a name that is not encoded is returned in capitals, as Oracle folds
// unquoted names.
std::string oracleName(std::string_view stored);

// As oracleName, but a name that is not encoded is returned as it is.
std::string decodedName(std::string_view stored);

} // namespace db::oracle
