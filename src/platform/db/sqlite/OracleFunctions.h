// The SQL functions that translated statements call (NVL, DECODE, the Oracle
// forms of ||, SUBSTR, TRUNC, TO_CHAR..., and host routine calls), registered
// on each SQLite connection of a session.
#pragma once

#include "db/Value.h"

#include <QString>
#include <vector>

struct sqlite3;

namespace db::sqlite {

// What the functions need from the session they run in.
class FunctionHost {
public:
    virtual ~FunctionHost() = default;
    virtual double now() const = 0;   // SYSDATE
    virtual QString user() const = 0; // USER
    // Calls a host routine by full name; throws DatabaseError to fail the
    // statement with the routine's message.
    virtual Value callRoutine(const QString& fullName, const std::vector<Value>& args) = 0;
};

// Registers, on one connection, every built-in of oracle/OracleBuiltins (the
// translator's SQL calls exactly these) and the session's own:
//   ora_sysdate() ora_user() ora_call(name, args...)        session and host routines
//   ora_concat(...) ora_num(x)                               ||, number conversion
//   ora_calc('+-', a, b, c)                                  a + b - c on decimal NUMBER
//   ora_sum(x) ora_avg(x)                                    SUM and AVG, decimal (analytic too)
//   ora_listagg(x, separator, spec, keys...)                 LISTAGG ... WITHIN GROUP
//   ora_nextval(schema, name, slot) ora_currval(schema, name) seq.NEXTVAL, seq.CURRVAL
//   ora_regexp_like ora_regexp_substr ora_regexp_instr ora_regexp_replace
//   ora_regexp_count ora_soundex ora_remainder
//   ora_number_cast(x, p, s)                                 CAST to NUMBER(p,s)
//   ora_substr ora_instr ora_length ora_trim ora_ltrim ora_rtrim ora_lpad ora_rpad
//   ora_replace ora_translate ora_upper ora_lower ora_initcap ora_chr ora_ascii
//   ora_cast_text(x, n, pad) ora_char_column(x, n, column)  CAST to (VAR)CHAR(n), CHAR columns
//   ora_to_number ora_to_char (numbers, text) ora_to_char_date ora_to_date
//     (each with an optional NLS argument), ora_to_number_default and
//     ora_to_date_default (DEFAULT ... ON CONVERSION ERROR: value, default, ...)
//   ora_trunc ora_round (numbers) ora_trunc_date ora_round_date ora_add_months
//   ora_last_day ora_next_day ora_months_between ora_mod ora_sign ora_ceil
//   ora_floor ora_power ora_sqrt ora_like ora_sort_key
// It also replaces like() with Oracle's case-sensitive LIKE, adds the collation
// ORA_NLS_SORT (the session's linguistic sort, used by ORDER BY on text), and
// turns off SQLite's reading of unknown "names" as string literals.
void registerOracleFunctions(sqlite3* connection, FunctionHost& host);

} // namespace db::sqlite
