// Text rules of Oracle that both the translator and the SQL functions need:
// UTF-8 characters, case mapping over every Latin letter (accents included),
// and numbers written as Oracle writes them. Plain C++, no Qt.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace db::oracle {

// An error raised while evaluating an Oracle function; what() is the full
// "ORA-nnnnn: text" message.
class OracleError : public std::runtime_error {
public:
    OracleError(int code, const std::string& text);
    int code;
};

std::string oraMessage(int code, std::string_view text); // "ORA-01722: invalid number"

// UTF-8 decoding that never fails: a malformed byte reads as itself (Latin-1).
std::vector<char32_t> decodeUtf8(std::string_view text);
std::string encodeUtf8(const std::u32string_view& chars);
void appendUtf8(std::string& out, char32_t c);
std::size_t utf8Length(std::string_view text);

char32_t upperChar(char32_t c);
char32_t lowerChar(char32_t c);
bool isLetterOrDigit(char32_t c);

// The letter without accent or case ('Ã' and 'ã' give 'A'); other characters
// unchanged.
char32_t baseLetter(char32_t c);

// ORDER BY on text follows the session's NLS_SORT, WEST_EUROPEAN: letters
// compare by their base letter first, then accents, then case (upper first),
// so "Álvaro" sorts with "Alvaro", before "Bruno". Returns <0, 0 or >0.
int compareWestEuropean(std::string_view a, std::string_view b);

// A character's place under WEST_EUROPEAN, level by level: its base letter,
// its accent (0 for none), its case (1 for lower).
struct WestEuropeanWeights {
    char32_t base;
    char32_t accent;
    int lowerCase;
};
WestEuropeanWeights westEuropeanWeights(char32_t c);

// Bytes that sort (as unsigned bytes, a shorter prefix first) as the texts
// do under compareWestEuropean: for an engine that cannot call a comparison
// while it sorts.
std::string westEuropeanSortKey(std::string_view text);

std::string toUpper(std::string_view text);
std::string toLower(std::string_view text);
std::string initCap(std::string_view text);

// A number as TO_CHAR(n) writes it: no trailing zeros, no leading zero
// before the point (".5"), integers without a point.
std::string numberToText(double value);
std::string integerToText(std::int64_t value);

// Parses Oracle number text (blanks around allowed); false when it is not one.
bool parseNumber(std::string_view text, double& value);

// TO_CHAR(n, mask) for the masks of 9, 0, '.', ',', D, G, FM, S, $ and MI;
// D and G write the given decimal and group characters (NLS_NUMERIC_CHARACTERS).
std::string formatNumber(double value, std::string_view mask, std::string_view decimal = ".",
                         std::string_view group = ",");

// TRANSLATE(text, from, to): each character of from becomes the one at its
// position in to, or is removed when to is shorter.
std::string translateChars(std::string_view text, std::string_view from, std::string_view to);

} // namespace db::oracle
