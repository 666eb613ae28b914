// NLS parameters given to a conversion function.
#include "OracleNls.h"

#include "OracleText.h"

namespace db::oracle {

namespace {

// Turns the NLS argument of a conversion function into settings. parseNls walks the text once,
// reading name = value pairs, and each pair overwrites its fields in an NlsSettings that starts
// from the defaults, so a repeated parameter keeps its last value. A malformed pair, an unknown
// name or an unsupported value ends in the ORA-12702 thrown here, and the caller gets no partly
// filled result.
[[noreturn]] void invalidNls() {
    throw OracleError(12702, "invalid NLS parameter string used in SQL function");
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

NlsSettings parseNls(std::string_view text) {
    NlsSettings out;
    // Upper case in ASCII only, so offsets into text stay valid.
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < s.size() && isBlank(s[i]))
            ++i;
    };
    skipBlanks();
    // An argument of blanks alone is an error, not a request for the defaults.
    if (i == s.size()) invalidNls();
    while (i < s.size()) {
        std::size_t start = i;
        while (i < s.size() && ((s[i] >= 'A' && s[i] <= 'Z') || s[i] == '_'))
            ++i;
        std::string name = s.substr(start, i - start);
        skipBlanks();
        // A missing name is not caught here: "= ENGLISH" passes with an empty name and fails in
        // the last branch below.
        if (i == s.size() || s[i] != '=') invalidNls();
        ++i;
        skipBlanks();
        std::string value;
        if (i < s.size() && (s[i] == '\'' || s[i] == '"')) {
            auto end = s.find(s[i], i + 1);
            if (end == std::string::npos) invalidNls();
            // Characters as written; names compare upper-cased.
            value = std::string(text.substr(i + 1, end - i - 1));
            if (name != "NLS_NUMERIC_CHARACTERS") value = s.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            // An unquoted value runs to the next parameter: BRAZILIAN PORTUGUESE.
            std::size_t end = s.find(" NLS_", i);
            // The value stops at the blank before NLS_ and i is left there for skipBlanks, so the
            // next round starts on the parameter's name.
            if (end == std::string::npos) end = s.size();
            value = s.substr(i, end - i);
            while (!value.empty() && isBlank(value.back()))
                value.pop_back();
            i = end;
        }
        if (name == "NLS_DATE_LANGUAGE") {
            const std::string& language = value;
            if (language == "ENGLISH" || language == "AMERICAN")
                out.dateLanguage = DateLanguage::English;
            else if (language == "BRAZILIAN PORTUGUESE" || language == "PORTUGUESE")
                out.dateLanguage = DateLanguage::Portuguese;
            else
                invalidNls();
        } else if (name == "NLS_NUMERIC_CHARACTERS") {
            auto chars = decodeUtf8(value);
            auto allowed = [](char32_t c) {
                return !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '<' && c != '>';
            };
            // Counted in decoded characters, so a separator of several bytes is accepted. The
            // value ,. makes the comma the decimal character and the point the group character.
            if (chars.size() != 2 || chars[0] == chars[1] || !allowed(chars[0]) || !allowed(chars[1]))
                invalidNls();
            out.decimal = encodeUtf8(std::u32string_view(&chars[0], 1));
            out.group = encodeUtf8(std::u32string_view(&chars[1], 1));
        } else {
            invalidNls();
        }
        skipBlanks();
    }
    return out;
}

} // namespace db::oracle
