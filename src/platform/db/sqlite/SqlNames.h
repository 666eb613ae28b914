// Names as the layer's own SQLite statements write them.
#pragma once

#include <string>
#include <string_view>

namespace db::sqlite {

// ASCII letters in capitals, as Oracle keeps unquoted names.
inline std::string upperName(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return r;
}

// A double-quoted identifier.
inline std::string quotedName(std::string_view name) {
    std::string r = "\"";
    for (char c : name) {
        r += c;
        if (c == '"') r += '"';
    }
    return r + "\"";
}

} // namespace db::sqlite
