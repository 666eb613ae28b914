// Oracle's regular expression functions (REGEXP_LIKE, REGEXP_SUBSTR,
// REGEXP_INSTR, REGEXP_REPLACE, REGEXP_COUNT) on std::wregex, over the
// characters of UTF-8 text. Positions and lengths count characters. Plain
// C++, shared by every engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace db::oracle {

// The match parameter: 'i' ignores case, 'c' heeds it, 'n' lets '.' match a
// newline, 'm' makes ^ and $ match at each line, 'x' ignores blanks in the
// pattern; a later letter overrides an earlier one. Anything else is
// ORA-01760. Bad patterns raise ORA-12725 to ORA-12733.
bool regexpLike(std::string_view text, std::string_view pattern, std::string_view match = {});
std::optional<std::string> regexpSubstr(std::string_view text, std::string_view pattern,
                                        std::int64_t position = 1, std::int64_t occurrence = 1,
                                        std::string_view match = {}, std::int64_t subexpression = 0);
// 0 when there is no such match; returnOption 1 gives the position after it.
std::int64_t regexpInstr(std::string_view text, std::string_view pattern, std::int64_t position = 1,
                         std::int64_t occurrence = 1, std::int64_t returnOption = 0,
                         std::string_view match = {}, std::int64_t subexpression = 0);
// occurrence 0 replaces every match; \1 to \9 in the replacement are the
// subexpressions. NULL (nullopt) when nothing is left.
std::optional<std::string> regexpReplace(std::string_view text, std::string_view pattern,
                                         std::string_view replacement = {}, std::int64_t position = 1,
                                         std::int64_t occurrence = 0, std::string_view match = {});
std::int64_t regexpCount(std::string_view text, std::string_view pattern, std::int64_t position = 1,
                         std::string_view match = {});

// SOUNDEX: the first letter and three digits for the sounds after it.
std::optional<std::string> soundex(std::string_view text);

} // namespace db::oracle
