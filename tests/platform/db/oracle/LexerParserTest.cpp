// The lexer and parser: what they accept, and the ORA errors naming where a
// statement broke.
#include "OracleFixture.h"
#include "oracle/Lexer.h"

#include <gtest/gtest.h>

using namespace oracletest;
using db::oracle::TokenType;

namespace {

// Checks the token stream as a whole, so a changed, missing or extra token fails it. Unquoted
// names come out in capitals, while a quoted one keeps its case and its accent. A doubled quote
// inside a string becomes one, numbers keep their written text, a bind loses its colon, and both
// kinds of comment leave no token.
TEST(Lexer, TokensOfOracleSql) {
    auto tokens =
        db::oracle::tokenize("select \"Razão Social\", nome_x, 'it''s', 1.5e3, .5, :empresa, :1, a||b,"
                             " t.c (+) , x <> y != z ^= w -- fim\n/* Clausula WHERE */ N'n'");
    // Tokens are reduced to type and text, so nothing else a token may carry is compared here.
    std::vector<std::pair<TokenType, std::string>> got;
    for (const auto& t : tokens)
        got.emplace_back(t.type, t.text);
    // Three entries are easy to misread: (+) is one symbol and not three, the N before 'n'
    // vanishes into an ordinary string, and the list closes with an End token whose text is empty.
    std::vector<std::pair<TokenType, std::string>> expected = {{TokenType::Identifier, "SELECT"},
                                                               {TokenType::QuotedIdentifier, "Razão Social"},
                                                               {TokenType::Symbol, ","},
                                                               {TokenType::Identifier, "NOME_X"},
                                                               {TokenType::Symbol, ","},
                                                               {TokenType::String, "it's"},
                                                               {TokenType::Symbol, ","},
                                                               {TokenType::Number, "1.5e3"},
                                                               {TokenType::Symbol, ","},
                                                               {TokenType::Number, ".5"},
                                                               {TokenType::Symbol, ","},
                                                               {TokenType::Bind, "empresa"},
                                                               {TokenType::Symbol, ","},
                                                               {TokenType::Bind, "1"},
                                                               {TokenType::Symbol, ","},
                                                               {TokenType::Identifier, "A"},
                                                               {TokenType::Symbol, "||"},
                                                               {TokenType::Identifier, "B"},
                                                               {TokenType::Symbol, ","},
                                                               {TokenType::Identifier, "T"},
                                                               {TokenType::Symbol, "."},
                                                               {TokenType::Identifier, "C"},
                                                               {TokenType::Symbol, "(+)"},
                                                               {TokenType::Symbol, ","},
                                                               {TokenType::Identifier, "X"},
                                                               {TokenType::Symbol, "<>"},
                                                               {TokenType::Identifier, "Y"},
                                                               {TokenType::Symbol, "!="},
                                                               {TokenType::Identifier, "Z"},
                                                               {TokenType::Symbol, "^="},
                                                               {TokenType::Identifier, "W"},
                                                               {TokenType::String, "n"},
                                                               {TokenType::End, ""}};
    EXPECT_EQ(got, expected);
}

// One statement that must be refused, with the error number and a piece of the message.
struct ErrorCase {
    const char* sql;
    int code;
    const char* fragment; // part of the message naming where it broke
};

// GoogleTest finds this through the argument's namespace and labels a failing case with its SQL;
// without it the parameter would be printed as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.sql;
}

class SyntaxErrors : public ::testing::TestWithParam<ErrorCase> {};

// Only a TranslateError counts as the right refusal. An exception of another type leaves the body
// and is reported by GoogleTest as a failure.
TEST_P(SyntaxErrors, NameTheCodeAndThePlace) {
    OracleDb db;
    const ErrorCase& c = GetParam();
    try {
        db.translate(c.sql);
        FAIL() << "accepted: " << c.sql;
    } catch (const db::oracle::TranslateError& e) {
        EXPECT_EQ(e.code, c.code) << e.what();
        char prefix[16];
        // The number is padded to five digits, so 933 must appear as "ORA-00933: ". That is 11
        // characters and a terminator, which fits the 16 bytes.
        std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", c.code);
        // Searching backwards from position 0 can match only at the start, so this is a "begins
        // with" test.
        EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
}

// Positions count from 1. In the first case dual2 is taken as the alias of dual, so the first word
// left over is extra, at character 26, and it is quoted as typed and not in capitals. For an
// unclosed quote the position is that of the opening quote (8), not the end of the text. In
// "select 1 dual" the last word becomes a column alias, so FROM is found missing at the end of the
// statement.
INSTANTIATE_TEST_SUITE_P(
    All, SyntaxErrors,
    ::testing::Values(ErrorCase{"select 1 from dual dual2 extra", 933, "\"extra\" (position 26)"},
                      ErrorCase{"select from dual", 936, "\"from\""},
                      ErrorCase{"select (1 + 2 from dual", 907, "missing right parenthesis"},
                      ErrorCase{"select 1 + from dual", 936, "missing expression"},
                      ErrorCase{"select 1 dual", 923, "end of statement"},
                      ErrorCase{"select 'abc from dual", 1756, "position 8"},
                      ErrorCase{"select \"abc from dual", 1740, "position 8"},
                      ErrorCase{"select 1 from dual /* open", 1756, "comment not terminated"},
                      ErrorCase{"select # from dual", 911, "position 8"},
                      ErrorCase{"frobnicate the table", 900, "\"frobnicate\""},
                      ErrorCase{"", 900, "end of statement"},
                      ErrorCase{"BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(:e) END;", 6550,
                                "PLS-00103: Encountered the symbol \"END\""},
                      ErrorCase{"BEGIN END;", 6550, "PLS-00103"},
                      ErrorCase{"insert zanto.t values (1)", 925, "missing INTO keyword"},
                      ErrorCase{"update zanto.t x = 1", 971, "missing SET keyword"},
                      ErrorCase{"create table t (a varchar2(x))", 910, "\"x\""},
                      ErrorCase{"select connect_by_isleaf from dual connect by level <= 2", 3001,
                                "CONNECT_BY_ISLEAF"},
                      ErrorCase{"select date '2024-02-30' from dual", 1847, "day of month"},
                      ErrorCase{"select * from a left join b", 905, "missing keyword"}));

// Pairs statements far beyond the accepted depth or length with others that must pass, so that
// lowering a limit too far fails here as surely as removing one. A refusal has to be a
// TranslateError, since a stack overflow would end the whole test program.
TEST(Parser, DeepNestingIsRefusedNotCrashed) {
    OracleDb db;
    std::string deep = "select " + std::string(5000, '(') + "1" + std::string(5000, ')') + " from dual";
    EXPECT_THROW(db.translate(deep), db::oracle::TranslateError);
    // This grows to 20001 operands of one operator, nested in no parentheses, so length alone has
    // to be enough for a refusal.
    std::string longChain = "select 1";
    for (int i = 0; i < 20000; ++i)
        longChain += " + 1";
    EXPECT_THROW(db.translate(longChain + " from dual"), db::oracle::TranslateError);
    std::string minus = "select " + std::string(20000, '-') + "1 from dual";
    EXPECT_THROW(db.translate(minus), db::oracle::TranslateError);
    // Forty levels of parentheses are ordinary input and must still give the value.
    std::string moderate = "select " + std::string(40, '(') + "1" + std::string(40, ')') + " x from dual";
    EXPECT_EQ(db.value(moderate), "1");
    // The deepest statements accepted still translate (and run) within the stack.
    std::string chain = "select 1";
    // The leading 1 and 390 additions make 391, so the sum also shows that no term was lost.
    for (int i = 0; i < 390; ++i)
        chain += " + 1";
    EXPECT_EQ(db.value(chain + " from dual"), "391");
    std::string calls = "select ";
    // Builds nvl(nvl(1, 0), 0) to a depth of 150: the openings come first, then the innermost
    // argument, then one ", 0)" for each opening. Only the translation is checked for this one.
    for (int i = 0; i < 150; ++i)
        calls += "nvl(";
    calls += "1";
    for (int i = 0; i < 150; ++i)
        calls += ", 0)";
    EXPECT_NO_THROW(db.translate(calls + " from dual"));
}

// "t op t op ... op t" with the operator written n - 1 times.
std::string chainOf(const std::string& first, const std::string& op, const std::string& term, int n) {
    std::string out = first;
    // Starts at 1 because the first term is already in place: n = 3 gives "1 + 1 + 1", and n = 1
    // gives the first term alone.
    for (int i = 1; i < n; ++i)
        out += " " + op + " " + term;
    return out;
}

// A long run of one operator is as shallow as a short one, and still taken
// from the left with decimal arithmetic.
TEST(Parser, LongOperatorChainsKeepTheirOrderAndDecimals) {
    OracleDb db;
    // Each value would change if the grouping or the arithmetic did. A thousand 0.1 added in
    // binary floating point end slightly below 100, so "100" needs decimal handling. 1000 less 998
    // ones is 2 only when taken from the left, and 720 / 2 / 3 / 4 / 5 / 6 is 1 for the same
    // reason. 1 / 3 * 3 stays just under 1 because the quotient is rounded before it is
    // multiplied. 'ab' and 399 times 'c' have length 401, and 400 days after 01/01/2020, a leap
    // year, is 04/02/2021.
    const struct {
        std::string expression;
        std::string value;
    } cases[] = {
        {chainOf("1", "+", "1", 1000), "1000"},
        {chainOf("0.1", "+", "0.1", 1000), "100"},
        {chainOf("1000", "-", "1", 999), "2"},
        {chainOf("2", "*", "1.5", 40), "14743109.7612537"},
        {"720 / 2 / 3 / 4 / 5 / 6", "1"},
        {"1 / 3 * 3", ".999999999999999"},
        {"2 - 3 + 4 - 5 + 6", "4"},
        {"length(" + chainOf("'ab'", "||", "'c'", 400) + ")", "401"},
        {"to_char(" + chainOf("date '2020-01-01'", "+", "1", 401) + ", 'DD/MM/YYYY')", "04/02/2021"},
    };
    // The failure message shows only the first 60 characters, as some of these expressions run to
    // thousands.
    for (const auto& c : cases)
        EXPECT_EQ(db.value("select to_char(" + c.expression + ") from dual"), c.value)
            << c.expression.substr(0, 60);
    // The first case above accepts 1000 operands, so refusing 1001 fixes the limit from both
    // sides.
    try {
        db.translate("select " + chainOf("1", "+", "1", 1001) + " from dual");
        ADD_FAILURE() << "a sum of 1001 terms was taken";
    } catch (const db::oracle::TranslateError& e) {
        EXPECT_EQ(e.code, 3001);
        EXPECT_NE(std::string(e.what()).find("more than 1000 operands of +"), std::string::npos) << e.what();
    }
}

// The line comment ends at its newline, so the X after it is still read as the column alias. The #
// inside the first comment is harmless, though a bare # is refused with ORA-00911.
TEST(Parser, CommentsAndClauseMarkersAreIgnored) {
    OracleDb db;
    EXPECT_EQ(db.value("SELECT /*PRG#7780*/ 'a' -- trailing\n X FROM DUAL\n/* Clausula WHERE */\n/* Clausula "
                       "ORDER BY */"),
              "a");
}

} // namespace
