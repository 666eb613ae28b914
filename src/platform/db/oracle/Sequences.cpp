// Sequences: CREATE SEQUENCE and DROP SEQUENCE keep each sequence as a row of
// the schema's ORA_SEQUENCES (NAME, START_WITH, INCREMENT_BY, MIN_VALUE,
// MAX_VALUE, CYCLE_FLAG, LAST_NUMBER, which is NULL before the first
// NEXTVAL); seq.NEXTVAL and seq.CURRVAL call ora_nextval and ora_currval.
#include "Emitter.h"
#include "OracleSequences.h"

#include <cerrno>
#include <cstdlib>

namespace db::oracle::detail {

namespace {

std::string sequencesTable(const std::string& schema) {
    return (schema.empty() ? std::string() : ident(schema) + ".") + quote("ORA_SEQUENCES");
}

// Empty text stands for a clause that was not written and comes back as no value, so
// defineSequence can tell it from a written 0.
std::optional<std::int64_t> option(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE) fail(4009, "MAXVALUE cannot be made to be less than the current value");
    return static_cast<std::int64_t>(value);
}

// Gives an empty string for a name without a schema; sequencesTable then writes the table
// unqualified.
std::string schemaOf(const Emitter& em, const Name& name) {
    if (name.parts.size() > 2) fail(2277, "invalid sequence name");
    if (name.parts.size() == 2 && !em.catalog_.schemaExists(name.parts[0]))
        fail(1918, "user '" + name.parts[0] + "' does not exist");
    return name.parts.size() == 2 ? name.parts[0] : "";
}

} // namespace

// Queues three statements whose order matters: make the table, raise if the name is taken, insert
// the row. The definition is worked out first, so bad options fail before anything is queued.
void createSequence(Emitter& em, const Statement& st, Translation& t) {
    const std::string schema = schemaOf(em, st.target);
    SequenceDefinition d;
    try {
        d = defineSequence(option(st.startWith), option(st.incrementBy), option(st.minValue),
                           option(st.maxValue), st.cycle, option(st.cache));
    } catch (const OracleError& e) {
        throw TranslateError(e.code, e.what());
    }
    const std::string table = sequencesTable(schema);
    const std::string name = literal(st.target.parts.back());
    t.statements.push_back(
        "CREATE TABLE IF NOT EXISTS " + table +
        " (\"NAME\" TEXT PRIMARY KEY, \"START_WITH\" INTEGER NOT NULL, \"INCREMENT_BY\" INTEGER "
        "NOT NULL, \"MIN_VALUE\" INTEGER NOT NULL, \"MAX_VALUE\" INTEGER NOT NULL, "
        "\"CYCLE_FLAG\" INTEGER NOT NULL, \"LAST_NUMBER\" INTEGER)");
    // ora_raise is evaluated once per row found, so a free name passes without an error. Without
    // this step the primary key on NAME would report a SQLite error, not ORA-00955.
    t.statements.push_back("SELECT ora_raise('ORA-00955: name is already used by an existing object') FROM " +
                           table + " WHERE \"NAME\" = " + name);
    // The values go in by position and must keep the column order of the CREATE TABLE above.
    t.statements.push_back("INSERT INTO " + table + " VALUES (" + name + ", " + std::to_string(d.start) +
                           ", " + std::to_string(d.increment) + ", " + std::to_string(d.minValue) + ", " +
                           std::to_string(d.maxValue) + ", " + (d.cycle ? "1" : "0") + ", NULL)");
}

void dropSequence(Emitter& em, const Statement& st, Translation& t) {
    const std::string schema = schemaOf(em, st.target);
    // This is checked at translation, since both statements below name the table and would fail on
    // its absence with SQLite's own error.
    if (em.catalog_.columns(schema, "ORA_SEQUENCES").empty()) fail(2289, "sequence does not exist");
    const std::string table = sequencesTable(schema);
    const std::string name = literal(st.target.parts.back());
    // A SELECT without FROM gives one row when its WHERE holds, so ora_raise runs exactly when the
    // name has no row.
    t.statements.push_back(
        "SELECT ora_raise('ORA-02289: sequence does not exist') WHERE NOT EXISTS (SELECT 1 FROM " + table +
        " WHERE \"NAME\" = " + name + ")");
    t.statements.push_back("DELETE FROM " + table + " WHERE \"NAME\" = " + name);
}

// The last part is the pseudocolumn and the one before it the sequence, so the caller must pass at
// least two parts. HR.SEQ.NEXTVAL has schema HR and sequence SEQ.
Out Emitter::sequenceValue(const Name& name) {
    const auto& parts = name.parts;
    if (parts.size() > 3) invalidIdentifier(name);
    const std::string schema = parts.size() == 3 ? parts[0] : "";
    const std::string& sequence = parts[parts.size() - 2];
    if (catalog_.columns(schema, "ORA_SEQUENCES").empty()) fail(2289, "sequence does not exist");
    const std::string args = literal(schema) + ", " + literal(sequence);
    if (parts.back() == "CURRVAL") return {"ora_currval(" + args + ")", Kind::Number};
    // Slots count up per schema and sequence: the first NEXTVAL of a sequence passes 1 and the
    // second 2, while another sequence starts at 1 again.
    const int slot = ++nextvalSlots_[schema + "." + sequence];
    return {"ora_nextval(" + args + ", " + std::to_string(slot) + ")", Kind::Number};
}

} // namespace db::oracle::detail
