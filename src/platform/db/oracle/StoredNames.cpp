// Oracle names under SQLite's case-blind names (see StoredNames.h).
#include "StoredNames.h"

namespace db::oracle {

namespace {

constexpr char kMark = '~';

bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}

char upper(char c) {
    return isLower(c) ? static_cast<char>(c - 32) : c;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// The first character settles it, because storedName encodes any name that itself begins with the
// mark.
bool encoded(std::string_view stored) {
    return !stored.empty() && stored[0] == kMark;
}

std::string decode(std::string_view stored) {
    std::string out;
    for (std::size_t i = 1; i < stored.size(); ++i) {
        char c = stored[i];
        if (c == kMark && i + 1 < stored.size()) {
            char next = stored[++i];
            out += next == kMark ? kMark : lower(next);
        } else {
            out += upper(c);
        }
    }
    return out;
}

} // namespace

// A mark further in does not force encoding: A~B stays as it is, while ~A becomes ~~~A.
std::string storedName(std::string_view oracleName) {
    bool plain = oracleName.empty() || oracleName[0] != kMark;
    for (char c : oracleName)
        plain = plain && !isLower(c);
    if (plain) return std::string(oracleName);
    std::string out(1, kMark);
    for (char c : oracleName) {
        if (isLower(c) || c == kMark) out += kMark;
        out += c;
    }
    return out;
}

std::string oracleName(std::string_view stored) {
    if (encoded(stored)) return decode(stored);
    std::string out(stored);
    for (char& c : out)
        c = upper(c);
    return out;
}

// Suits names whose reported case must survive when they carry no encoding.
std::string decodedName(std::string_view stored) {
    return encoded(stored) ? decode(stored) : std::string(stored);
}

} // namespace db::oracle
