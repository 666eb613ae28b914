// The linguistic comparison behind ORDER BY on text. It runs in one pass with
// a shortcut for ASCII; here it must agree with the rule written out level
// by level over decoded characters (base letter, then accent, then case,
// then bytes), and with the order a person expects.
#include "oracle/OracleText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace db::oracle;

int sign(int v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// The rule by levels: the whole text at one level before the next.
int byLevels(std::string_view a, std::string_view b) {
    const auto x = decodeUtf8(a), y = decodeUtf8(b);
    auto key = [](char32_t c, int level) -> long long {
        const char32_t upper = upperChar(c);
        if (level == 0) return baseLetter(c);
        if (level == 1) return upper == baseLetter(c) ? 0 : upper;
        return upper != c ? 1 : 0;
    };
    for (int level = 0; level < 3; ++level) {
        const std::size_t n = std::min(x.size(), y.size());
        for (std::size_t i = 0; i < n; ++i) {
            const long long p = key(x[i], level), q = key(y[i], level);
            if (p != q) return p < q ? -1 : 1;
        }
        if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    }
    return sign(a.compare(b));
}

struct Pair {
    const char* a;
    const char* b;
    int expected; // sign of compareWestEuropean(a, b)
};

const Pair pairs[] = {
    {"Alvaro", "Alvaro", 0},
    {"Alvaro", "Bruno", -1},
    {"alvaro", "Bruno", -1},             // case does not come before the letters
    {"Alvaro", "alvaro", -1},            // upper first, once the letters tie
    {"Álvaro", "Alvaro", 1},             // the accent after the plain letter
    {"Álvaro", "Alvarp", -1},            // ...but only once the base letters tie
    {"álvaro", "Álvaro", 1},             // accented, lower after upper
    {"Álvaro", "alvaro", 1},             // an accent outweighs case, wherever it is
    {"alvarO", "Alvaro", 1},             // the first case difference decides
    {"Alvaro", "Alvaro Souza", -1},      // a prefix first
    {"Alvaro Souza", "Alvaro", 1},       //
    {"Alvaro Souza", "AlvaroSouza", -1}, // the blank is a character, before letters
    {"Ana  Maria", "Ana Maria", -1},     // two blanks against one
    {"Loja 10", "Loja 9", -1},           // digits one by one
    {"Loja 9", "Loja A", -1},            // digits before letters
    {"João", "Joao", 1},                 // tie on base letters: the accent decides
    {"João", "Joaquim", -1},             // the base letter decides before the accent
    {"JOÃO", "joão", -1},                //
    {"Joãoa", "Joaob", -1},              // the later base letter outweighs the earlier accent
    {"Ção", "Cao", 1},                   //
    {"Çao", "Cão", 1},                   // Ç is accented like Ã, and comes first
    {"Édson", "Edson", 1},               //
    {"édson", "Edson", 1},               //
    {"Zé", "Ze", 1},                     //
    {"ZÉ", "zé", -1},                    //
    {"Ñandu", "Nandu", 1},               //
    {"Ærø", "AERO", 1},                  // Æ reads as A, so R against E decides
    {"Straße", "Strasse", -1},           // ß reads as one S
    {"Émile", "Emilf", -1},              // non-ASCII at the start, decided later
    {"Émile", "Émilf", -1},              //
    {"", "A", -1},                       //
    {"", "", 0},                         //
    {"\xC3", "\xC3\x83", -1},            // a stray byte reads as Latin-1 Ã, then the bytes decide
    {"\xC3\x83", "\xC3", 1},             //
    {"a\xFF", "a\xC3\xBF", 1},           // ÿ malformed and well formed: same letters, bytes decide
};

TEST(WestEuropeanSort, AgreesWithTheRuleByLevelsAndWithTheExpectedOrder) {
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::string(p.a) + " | " + p.b);
        EXPECT_EQ(sign(compareWestEuropean(p.a, p.b)), p.expected);
        EXPECT_EQ(sign(compareWestEuropean(p.b, p.a)), -p.expected);
        EXPECT_EQ(byLevels(p.a, p.b), p.expected);
    }
}

// Every pair of a mixed list, both ways, against the rule by levels; and the
// comparison is zero exactly for equal bytes, so grouping under it is
// grouping by value. The sort key (the server sorts by it) orders as the
// comparison does.
TEST(WestEuropeanSort, EveryPairOfAMixedListAgreesWithTheRuleByLevels) {
    std::vector<std::string> texts;
    for (const Pair& p : pairs)
        texts.insert(texts.end(), {p.a, p.b});
    for (const char* t :
         {"ana", "Ana", "ANA", "Aná", "aná", "Ána", "ana ", " ana", "an", "anã", "Anã", "a-na", "a1", "a10",
          "A1",  "ä",   "Ä",   "à",   "À",   "b",   "B",    "ß",    "ss", "SS",  "ÿ",   "Ÿ",    "ı",  "İ"})
        texts.emplace_back(t);
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            SCOPED_TRACE(a + " | " + b);
            const int c = sign(compareWestEuropean(a, b));
            EXPECT_EQ(c, byLevels(a, b));
            EXPECT_EQ(c == 0, a == b);
            EXPECT_EQ(sign(westEuropeanSortKey(a).compare(westEuropeanSortKey(b))), c);
        }
    }
}

} // namespace
