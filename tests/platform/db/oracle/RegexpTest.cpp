// REGEXP_LIKE, REGEXP_SUBSTR, REGEXP_INSTR, REGEXP_REPLACE, REGEXP_COUNT,
// SOUNDEX and REMAINDER, each case with Oracle's answer.
#include "SessionCases.h"

using namespace oracletest;

namespace {

// Answers are compared as text: columns are joined with a bar, a null reads as empty text, and a
// statement that must fail is matched by its ORA code.
class Regexp : public SessionCases {};

// The sixth run of non-blanks is CA, and the five words before it fill 36 characters, so it starts
// at 37. Return option 1 gives the position after the match: Oracle covers 5 to 10, hence 11.
// Groups are numbered by their opening bracket, so group 4 is 78, at position 7. When flags
// conflict the last one wins, so 'ic' is case-sensitive.
TEST_F(Regexp, SearchAndExtract) {
    expectAnswers({
        {"select regexp_substr('500 Oracle Parkway, Redwood Shores, CA', ',[^,]+,') from dual",
         ", Redwood Shores,"},
        {"select regexp_instr('500 Oracle Parkway, Redwood Shores, CA', '[^ ]+', 1, 6) from dual", "37"},
        {"select regexp_instr('500 Oracle Parkway', 'Oracle', 1, 1, 1) from dual", "11"},
        {"select regexp_substr('1234567890', '(123)(4(56)(78))', 1, 1, 'i', 4) from dual", "78"},
        {"select regexp_instr('1234567890', '(123)(4(56)(78))', 1, 1, 0, 'i', 4) from dual", "7"},
        {"select regexp_count('123123123123', '123', 2, 'i') from dual", "3"},
        {"select regexp_substr('abc', 'x') from dual", ""},
        {"select regexp_substr(null, 'x') from dual", ""},
        {"select regexp_instr('abc', 'x') from dual", "0"},
        {"select count(*) from dual where regexp_like('Steven', '^ste(v|ph)en$', 'i')", "1"},
        {"select count(*) from dual where regexp_like('Steven', '^ste(v|ph)en$', 'ic')", "0"},
        {"select count(*) from dual where regexp_like('a' || chr(10) || 'b', 'a.b')", "0"},
        {"select count(*) from dual where regexp_like('a' || chr(10) || 'b', 'a.b', 'n')", "1"},
        {"select count(*) from dual where regexp_like('x' || chr(10) || 'ab', '^ab$', 'm')", "1"},
        {"select count(*) from dual where regexp_like('abc', 'a b c', 'x')", "1"},
        {"select count(*) from dual where regexp_like('2026', '^[[:digit:]]{4}$')", "1"},
        // Characters, not bytes.
        {"select regexp_substr('ação', '.{2}$') from dual", "ão"},
        {"select regexp_instr('pão de açúcar', 'açú') from dual", "8"},
    });
}

// Occurrence 2 changes just the second match, while a start position alone keeps the text before
// it and replaces each match from there on: 'aaa' from position 2 gives 'abb'. A null pattern
// leaves the text as it was, and a missing replacement deletes what matched.
TEST_F(Regexp, Replace) {
    expectAnswers({
        {"select regexp_replace('500   Oracle     Parkway', '( ){2,}', ' ') from dual", "500 Oracle Parkway"},
        {"select regexp_replace('555.123.4567', '([[:digit:]]{3})\\.([[:digit:]]{3})\\.([[:digit:]]{4})', "
         "'(\\1) \\2-\\3') from dual",
         "(555) 123-4567"},
        {"select regexp_replace('aaa', 'a', 'b', 1, 2) from dual", "aba"},
        {"select regexp_replace('aaa', 'a', 'b', 2) from dual", "abb"},
        {"select regexp_replace('Ab1 c2', '[[:alpha:]]', '') from dual", "1 2"},
        {"select regexp_replace('abc', null, 'x') from dual", "abc"},
        {"select regexp_replace('abc', '.') from dual", ""},
    });
}

// Position and occurrence both count from 1, so a 0 in either place is out of range. An unclosed
// group and an unclosed bracket list have separate codes.
TEST_F(Regexp, Errors) {
    expectAnswers({
        {"select count(*) from dual where regexp_like('a', '(a')", "ORA-12725"},
        {"select count(*) from dual where regexp_like('a', '[a')", "ORA-12726"},
        {"select regexp_substr('a', 'a', 0) from dual", "ORA-01428"},
        {"select regexp_substr('a', 'a', 1, 0) from dual", "ORA-01428"},
        {"select count(*) from dual where regexp_like('a', 'a', 'z')", "ORA-01760"},
        {"select regexp_substr('a') from dual", "ORA-00909"},
    });
}

// Neighbours with the same SOUNDEX digit count once, even across an h: s and c in Ashcraft give a
// single 2. A vowel does separate them, so Tymczak keeps a second 2 for its k. REMAINDER subtracts
// the nearest multiple, with ties going to the even quotient: 10/4 is 2.5, taken as 2, leaving 2;
// 14/4 is 3.5, taken as 4, leaving -2.
TEST_F(Regexp, SoundexAndRemainder) {
    expectAnswers({
        {"select soundex('SMYTHE'), soundex('Smith') from dual", "S530|S530"},
        {"select soundex('Robert'), soundex('Rupert') from dual", "R163|R163"},
        {"select soundex('Ashcraft'), soundex('Tymczak'), soundex('Pfister') from dual", "A261|T522|P236"},
        {"select soundex('Lee'), soundex(null) from dual", "L000|"},
        {"select remainder(11, 4), mod(11, 4) from dual", "-1|3"},
        {"select remainder(10, 4), remainder(14, 4), remainder(5.5, 2) from dual", "2|-2|-0.5"},
        {"select remainder(1, 0) from dual", "ORA-01476"},
    });
}

} // namespace
