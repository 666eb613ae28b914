// The Oracle built-ins on a SQLite connection: each call hands SQLite's
// values to the shared built-in (oracle/OracleBuiltins) and its result back.
// Host routine calls (ora_call) are SQLite's own: they reach the session.
#include "sqlite/OracleFunctions.h"

#include "db/DatabaseError.h"
#include "oracle/OracleBuiltins.h"
#include "oracle/OracleSequences.h"
#include "oracle/OracleText.h"
#include "sqlite/SqlNames.h"
#include "sqlite/Statement.h"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace db::sqlite {

namespace {

using oracle::OracleError;
using oracle::SqlArg;
using oracle::SqlResult;
using oracle::SqlType;

// What each registered function carries: the built-in and the session.
class Registration : public oracle::BuiltinSession {
public:
    // The builtin is null for ora_sum, ora_avg and ora_call, whose callbacks do not use it;
    // callBuiltin needs it set. The host is held by reference and must outlive the registration.
    Registration(const oracle::Builtin* builtin, FunctionHost& host)
        : builtin(builtin)
        , host(host) {}
    // Both answers are asked of the host at the time of the call, so a change in the session is
    // seen without registering again.
    double now() const override { return host.now(); }
    std::string user() const override { return host.user().toStdString(); }

    const oracle::Builtin* builtin;
    FunctionHost& host;
};

// Valid for functions whose user data is a Registration: the built-ins, the sums and ora_call. The
// sequence functions carry a SequenceValues there and ora_listagg carries null.
Registration& registrationOf(sqlite3_context* ctx) {
    return *static_cast<Registration*>(sqlite3_user_data(ctx));
}

// Text and blob arguments are views into SQLite's own memory, not copies. They hold for the
// duration of the callback, so anything kept longer, such as LISTAGG's rows, has to be copied.
SqlArg argOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return SqlArg::null();
    case SQLITE_INTEGER:
        return SqlArg::ofInteger(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return SqlArg::ofReal(sqlite3_value_double(v));
    case SQLITE_BLOB: {
        // SQLite returns a null pointer for a zero-length blob; the empty literal gives the view a
        // valid start.
        const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
        SqlArg a;
        a.type = SqlType::Blob;
        a.bytes = std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v)));
        return a;
    }
    default: {
        // The text is fetched before its length is asked for, because fetching may convert the
        // value to UTF-8 and so change its size in bytes.
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return SqlArg::ofText(std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v))));
    }
    }
}

// Keeps Oracle's rule that an empty string is NULL. SQLITE_TRANSIENT makes SQLite copy the bytes,
// since s may be gone once the callback returns.
void resultText(sqlite3_context* ctx, const std::string& s) {
    if (s.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void setResult(sqlite3_context* ctx, const SqlResult& r) {
    switch (r.type) {
    case SqlType::Null:
        return sqlite3_result_null(ctx);
    case SqlType::Integer:
        return sqlite3_result_int64(ctx, r.integer);
    // A date leaves as its day count in a floating-point value. SQLite has no date type, so when
    // such a result is passed to another function, argOf sees an ordinary real.
    case SqlType::Real:
    case SqlType::Date:
        return sqlite3_result_double(ctx, r.real);
    case SqlType::Text:
        // Text is never empty here ('' is NULL), but CHR(0) is one NUL.
        return sqlite3_result_text(ctx, r.bytes.data(), static_cast<int>(r.bytes.size()), SQLITE_TRANSIENT);
    case SqlType::Blob:
        return sqlite3_result_blob(ctx, r.bytes.data(), static_cast<int>(r.bytes.size()), SQLITE_TRANSIENT);
    }
}

// Wraps the body of each SQL function here and turns an exception into a failed statement. SQLite
// copies the message, and errorFrom later recovers the code when the text starts with "ORA-" and
// five digits.
template <typename Body> void guarded(sqlite3_context* ctx, Body body) {
    try {
        body();
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        // Nothing may unwind through SQLite's C frames.
        sqlite3_result_error(ctx, "ORA-06502: PL/SQL: numeric or value error", -1);
    }
}

// The arguments as the built-ins read them; calls take few, so they live on
// the stack.
class ArgList {
public:
    // Up to 8 arguments use the inline array and a ninth moves all of them to the heap. args_ may
    // point into this very object, so it has to stay where it was built.
    ArgList(int argc, sqlite3_value** argv) {
        auto n = static_cast<std::size_t>(argc);
        if (n > kInline) heap_ = std::make_unique<SqlArg[]>(n);
        SqlArg* out = heap_ ? heap_.get() : inline_;
        for (std::size_t i = 0; i < n; ++i)
            out[i] = argOf(argv[i]);
        args_ = std::span<const SqlArg>(out, n);
    }
    std::span<const SqlArg> args() const { return args_; }

private:
    static constexpr std::size_t kInline = 8;
    SqlArg inline_[kInline];
    std::unique_ptr<SqlArg[]> heap_;
    std::span<const SqlArg> args_;
};

void callBuiltin(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        Registration& r = registrationOf(ctx);
        // The list lives until setResult has handed the result over, so a result may still refer
        // to the bytes of an argument.
        ArgList list(argc, argv);
        setResult(ctx, r.builtin->call(list.args(), r));
    });
}

// The first call for a group allocates the state and later ones return the same memory. No
// constructor or destructor runs on it, so all zero bytes must be a valid empty DecimalSum that
// owns nothing.
oracle::DecimalSum* sumState(sqlite3_context* ctx) {
    // SQLite hands the state over zero-filled and aligned to 8 bytes.
    auto* s = static_cast<oracle::DecimalSum*>(sqlite3_aggregate_context(ctx, sizeof(oracle::DecimalSum)));
    if (!s) throw OracleError(4030, "out of process memory");
    return s;
}

void sumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] { oracle::addToSum(*sumState(ctx), argOf(argv[0])); });
}

// Takes out the row that leaves a moving window, which saves adding the rest again: over 1, 2, 3,
// 4 with three rows, the sum 6 gains 4 and loses 1 to give 9.
void sumInverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] { oracle::removeFromSum(*sumState(ctx), argOf(argv[0])); });
}

// Serves as both the final and the running value of a window, so it reads the state and must not
// change it.
template <SqlResult (*Value)(const oracle::DecimalSum&)> void sumValue(sqlite3_context* ctx) {
    guarded(ctx, [&] {
        // Size 0 asks for the existing state without creating one. A null pointer means that no
        // row was added, and the result is NULL.
        auto* s = static_cast<oracle::DecimalSum*>(sqlite3_aggregate_context(ctx, 0));
        if (!s) return sqlite3_result_null(ctx);
        setResult(ctx, Value(*s));
    });
}

// LISTAGG's rows live outside SQLite's state, which holds a pointer to them.
struct ListAggState {
    // Null until the first row of the group; listAggFinal frees it.
    oracle::ListAggGroup* group;
};

void listAggStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto* s = static_cast<ListAggState*>(sqlite3_aggregate_context(ctx, sizeof(ListAggState)));
        if (!s) throw OracleError(4030, "out of process memory");
        // SQLite's zero-filled state makes the pointer null on the first row, which is how a new
        // group is recognised.
        if (!s->group) s->group = new oracle::ListAggGroup;
        ArgList list(argc, argv);
        oracle::addToListAgg(*s->group, list.args());
    });
}

void listAggFinal(sqlite3_context* ctx) {
    auto* s = static_cast<ListAggState*>(sqlite3_aggregate_context(ctx, 0));
    // Ownership is taken before anything can fail, so the group is freed on every way out, also
    // when listAggOf throws.
    std::unique_ptr<oracle::ListAggGroup> group(s ? s->group : nullptr);
    guarded(ctx, [&] {
        auto out = group ? oracle::listAggOf(*group) : std::nullopt;
        if (!out) return sqlite3_result_null(ctx);
        resultText(ctx, *out);
    });
}

std::optional<std::string> textArg(sqlite3_value* v) {
    return oracle::textOf(argOf(v));
}

FunctionHost& hostOf(sqlite3_context* ctx) {
    return registrationOf(ctx).host;
}

// The first argument is the routine's name and the others are its parameters in order. They are
// copied into Values, so the host does not depend on SQLite's memory.
void oraCall(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (argc < 1) throw OracleError(6550, "missing routine name");
        auto name = textArg(argv[0]);
        if (!name) throw OracleError(6550, "missing routine name");
        std::vector<Value> args;
        for (int i = 1; i < argc; ++i) {
            sqlite3_value* v = argv[i];
            switch (sqlite3_value_type(v)) {
            case SQLITE_NULL:
                args.emplace_back();
                break;
            case SQLITE_INTEGER:
                args.push_back(Value::integer(sqlite3_value_int64(v)));
                break;
            case SQLITE_FLOAT:
                // A date argument also comes this way, as its day count, because SQLite passes it
                // as a floating-point value.
                args.push_back(Value::fromDouble(sqlite3_value_double(v)));
                break;
            case SQLITE_BLOB:
                args.push_back(Value::blob(
                    QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v))));
                break;
            default:
                args.push_back(Value::text(QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v))));
            }
        }
        // An exception thrown by the host reaches guarded and fails the calling statement.
        Value r = hostOf(ctx).callRoutine(QString::fromStdString(*name), args);
        switch (r.type()) {
        case FieldType::Unknown:
            sqlite3_result_null(ctx);
            break;
        case FieldType::Integer:
            sqlite3_result_int64(ctx, r.asInteger());
            break;
        case FieldType::Float:
            sqlite3_result_double(ctx, r.asFloat());
            break;
        case FieldType::DateTime:
            sqlite3_result_double(ctx, r.asDateTime());
            break;
        case FieldType::Text:
            // Goes through resultText, so an empty string from a routine becomes NULL.
            resultText(ctx, r.asString().toStdString());
            break;
        case FieldType::Blob: {
            QByteArray b = r.asBlob();
            sqlite3_result_blob(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    });
}

// ---- sequences ----

// What NEXTVAL last gave on this connection, by "SCHEMA.NAME": CURRVAL's value.
struct SequenceValues {
    // Shared by ora_nextval, which fills it, and ora_currval, which reads it.
    std::map<std::string, std::int64_t> current;
};

// An empty schema leaves the table unqualified, and SQLite then finds it by its usual search
// order.
std::string sequencesTable(const std::string& schema) {
    return (schema.empty() ? std::string() : quotedName(schema) + ".") + "\"ORA_SEQUENCES\"";
}

// ora_nextval(schema, name, slot): the first NEXTVAL of a sequence in a
// statement (slot 1) steps it, once per row; the others read that value.
void oraNextval(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto& values = *static_cast<SequenceValues*>(sqlite3_user_data(ctx));
        const std::string schema = textArg(argv[0]).value_or(std::string());
        const std::string name = textArg(argv[1]).value_or(std::string());
        const std::string key = schema + "." + name;
        // With two NEXTVALs of one sequence in a row, slot 1 steps it to, say, 11 and slot 2
        // returns 11 as well. If no value is known yet, a later slot falls through and steps the
        // sequence itself.
        if (sqlite3_value_int(argv[2]) > 1) {
            if (auto it = values.current.find(key); it != values.current.end())
                return sqlite3_result_int64(ctx, it->second);
        }
        sqlite3* db = sqlite3_context_db_handle(ctx);
        Statement read(db, "SELECT \"START_WITH\", \"INCREMENT_BY\", \"MIN_VALUE\", \"MAX_VALUE\", "
                           "\"CYCLE_FLAG\", \"LAST_NUMBER\" FROM " +
                               sequencesTable(schema) + " WHERE \"NAME\" = ?1");
        bindValue(read.get(), 1, Value::text(QString::fromStdString(name)));
        if (!read.step()) throw OracleError(2289, "sequence does not exist");
        oracle::SequenceDefinition d;
        d.start = sqlite3_column_int64(read.get(), 0);
        d.increment = sqlite3_column_int64(read.get(), 1);
        d.minValue = sqlite3_column_int64(read.get(), 2);
        d.maxValue = sqlite3_column_int64(read.get(), 3);
        d.cycle = sqlite3_column_int(read.get(), 4) != 0;
        std::optional<std::int64_t> last;
        // A NULL here means that no number has been given yet. It must be told apart from 0, which
        // sqlite3_column_int64 would return for it and which is a possible sequence value.
        if (sqlite3_column_type(read.get(), 5) != SQLITE_NULL) last = sqlite3_column_int64(read.get(), 5);
        // When this throws, neither the table nor the remembered value has been touched.
        const std::int64_t next = oracle::nextSequenceValue(d, last, name);
        Statement write(db,
                        "UPDATE " + sequencesTable(schema) + " SET \"LAST_NUMBER\" = ?1 WHERE \"NAME\" = ?2");
        sqlite3_bind_int64(write.get(), 1, next);
        bindValue(write.get(), 2, Value::text(QString::fromStdString(name)));
        write.runToEnd();
        // Remembered after the update has run, so a failed write leaves CURRVAL at the previous
        // number.
        values.current[key] = next;
        sqlite3_result_int64(ctx, next);
    });
}

// ora_currval(schema, name): ORA-08002 before this session's first NEXTVAL.
void oraCurrval(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto& values = *static_cast<SequenceValues*>(sqlite3_user_data(ctx));
        const std::string name = textArg(argv[1]).value_or(std::string());
        // The key must be built exactly as in oraNextval, with the same schema text, or the value
        // is not found.
        auto it = values.current.find(textArg(argv[0]).value_or(std::string()) + "." + name);
        if (it == values.current.end())
            throw OracleError(8002, "sequence " + name + ".CURRVAL is not yet defined in this session");
        sqlite3_result_int64(ctx, it->second);
    });
}

void check(int rc, const char* name) {
    if (rc != SQLITE_OK)
        throw DatabaseError(0, QStringLiteral("cannot register SQL function %1: %2")
                                   .arg(QString::fromUtf8(name), QString::fromUtf8(sqlite3_errstr(rc))));
}

// SQLite calls this when the function is replaced, when the connection closes, or when registering
// fails.
void destroyRegistration(void* p) {
    delete static_cast<Registration*>(p);
}

// Every built-in is deterministic for SQLite: SYSDATE and USER stay the same
// within a statement, as in Oracle, so SQLite may compute them once.
void add(sqlite3* db, const char* name, int args, const oracle::Builtin* builtin, FunctionHost& host) {
    // SQLite owns the registration from here, also when registering fails.
    auto* r = new Registration(builtin, host);
    check(sqlite3_create_function_v2(db, name, args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, r, callBuiltin,
                                     nullptr, nullptr, destroyRegistration),
          name);
}

// Bit n of arities stands for a form with n arguments: the mask 6, binary 110, registers the name
// twice, for one and for two arguments. A mask of 0 registers it once for any number. Each form
// gets its own Registration, so each can be destroyed separately.
void addBuiltin(sqlite3* db, const char* name, const oracle::Builtin& builtin, FunctionHost& host) {
    if (builtin.arities == 0) return add(db, name, -1, &builtin, host);
    for (int n = 0; n < 32; ++n)
        if (builtin.arities & (1u << n)) add(db, name, n, &builtin, host);
}

// SUM and AVG also serve as analytic functions over a moving window.
template <SqlResult (*Value)(const oracle::DecimalSum&)>
void addSum(sqlite3* db, const char* name, FunctionHost& host) {
    auto* r = new Registration(nullptr, host);
    // sumValue is passed twice, as the final and as the current-value callback; together with
    // sumInverse this is what allows use with OVER.
    check(sqlite3_create_window_function(db, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, r, sumStep,
                                         sumValue<Value>, sumValue<Value>, sumInverse, destroyRegistration),
          name);
}

// The lengths are in bytes and the strings need not end in NUL, so they must be passed on as views
// with their sizes.
int westEuropean(void*, int n1, const void* s1, int n2, const void* s2) {
    return oracle::compareWestEuropean(
        std::string_view(static_cast<const char*>(s1), static_cast<std::size_t>(n1)),
        std::string_view(static_cast<const char*>(s2), static_cast<std::size_t>(n2)));
}

} // namespace

// The host must outlive the functions registered here, which keep a reference to it.
void registerOracleFunctions(sqlite3* db, FunctionHost& host) {
    // A double-quoted name is always a name: an unknown column must fail,
    // not turn into a string literal.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);

    for (const oracle::Builtin& b : oracle::builtins())
        addBuiltin(db, b.name, b, host);
    addSum<oracle::sumOf>(db, "ora_sum", host);
    addSum<oracle::averageOf>(db, "ora_avg", host);
    // Registered without user data, so its callbacks must not call registrationOf or hostOf.
    check(sqlite3_create_function_v2(db, "ora_listagg", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                     nullptr, listAggStep, listAggFinal, nullptr),
          "ora_listagg");
    // Host routines may have effects and run every time.
    auto* call = new Registration(nullptr, host);
    check(sqlite3_create_function_v2(db, "ora_call", -1, SQLITE_UTF8, call, oraCall, nullptr, nullptr,
                                     destroyRegistration),
          "ora_call");
    // Sequences step on every call; CURRVAL reads this connection's values.
    auto* sequenceValues = new SequenceValues;
    // Given no destructor, because the same object is passed to ora_nextval below and must be
    // deleted once.
    check(sqlite3_create_function_v2(db, "ora_currval", 2, SQLITE_UTF8, sequenceValues, oraCurrval, nullptr,
                                     nullptr, nullptr),
          "ora_currval");
    // This registration owns the shared values. Replacing ora_nextval alone would free them while
    // ora_currval still points to them.
    check(sqlite3_create_function_v2(db, "ora_nextval", 3, SQLITE_UTF8, sequenceValues, oraNextval, nullptr,
                                     nullptr, [](void* p) { delete static_cast<SequenceValues*>(p); }),
          "ora_nextval");
    // LIKE is case-sensitive, as in Oracle.
    addBuiltin(db, "like", *oracle::findBuiltin(oracle::kLikeName), host);
    // ORDER BY on text: the session's linguistic sort.
    sqlite3_create_collation_v2(db, "ORA_NLS_SORT", SQLITE_UTF8, nullptr, westEuropean, nullptr);
}

} // namespace db::sqlite
