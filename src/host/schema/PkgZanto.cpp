// ZANTO.PKG_ZANTO (the session's current company), ZANTO.SET_NLS_PARAMETERS
// and ZANTO.PERMISSAO_EMPRESA.
#include "HostRoutines.h"
#include "SessionSql.h"

namespace hostdb {

namespace {

// Shared by getEmpresa and setEmpresa, so the reader and the writer cannot drift apart on the name
// of the state entry.
const QString empresaKey = QStringLiteral("ZANTO.PKG_ZANTO.EMPRESA");

// Answers from the session state alone and does not ask ZANTO_FIS.EMPRESA again, so a company
// deactivated after SET_EMPRESA is still returned.
db::Value getEmpresa(db::Session& session, const std::vector<db::Value>& args) {
    requireArguments("GET_EMPRESA", args, 0);
    return session.state(empresaKey);
}

// The company must exist and be active; the session keeps it until changed.
db::Value setEmpresa(db::Session& session, const std::vector<db::Value>& args) {
    requireArguments("SET_EMPRESA", args, 1);
    // Null is refused before the conversion to a number. Each refusal has its own code for the
    // caller to tell apart: 20001 for null, 20002 for no such row, 20003 for an ATIVA other than
    // 1.
    if (args[0].isNull()) throw db::DatabaseError(20001, QStringLiteral("Empresa não informada."));
    const std::int64_t codigo = args[0].asInteger();
    SessionQuery q(session,
                   QStringLiteral("SELECT ATIVA FROM ZANTO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :codigo"));
    q.bind(QStringLiteral("codigo"), db::Value::integer(codigo)).open();
    if (q->eof()) throw db::DatabaseError(20002, QStringLiteral("Empresa %1 não cadastrada.").arg(codigo));
    if (q->fieldByName(QStringLiteral("ATIVA")).asInteger() != 1)
        throw db::DatabaseError(20003, QStringLiteral("Empresa %1 está inativa.").arg(codigo));
    // Stored only after every check has passed, so a refused call leaves the previous company
    // current.
    session.setState(empresaKey, db::Value::integer(codigo));
    return {};
}

// The installation's national-language settings, with the user's own
// language (ZANTO.USUARIO.IDIOMA) taking precedence over the installation's.
db::Value setNlsParameters(db::Session& session, const std::vector<db::Value>& args) {
    requireArguments("SET_NLS_PARAMETERS", args, 0);
    struct Setting {
        const char* name;
        const char* fallback;
    };
    // Each name serves twice, as the CONFIG_ZANTO column to read and as the session state key to
    // write. A setting added here must also be added to the SELECT below.
    static const Setting settings[] = {
        {"NLS_LANGUAGE", "BRAZILIAN PORTUGUESE"},
        {"NLS_TERRITORY", "BRAZIL"},
        {"NLS_DATE_FORMAT", "DD/MM/YYYY"},
        {"NLS_NUMERIC_CHARACTERS", ",."},
        {"NLS_SORT", "WEST_EUROPEAN"},
    };
    // The loop never moves past the first row, so the order makes the lowest ID_CONFIG the one
    // that counts.
    SessionQuery config(session, QStringLiteral("SELECT NLS_LANGUAGE, NLS_TERRITORY, NLS_DATE_FORMAT, "
                                                "NLS_NUMERIC_CHARACTERS, NLS_SORT FROM ZANTO.CONFIG_ZANTO "
                                                "ORDER BY ID_CONFIG"));
    config.open();
    for (const Setting& s : settings) {
        const QString name = QLatin1String(s.name);
        // The fallback is taken setting by setting: with no row all five apply, while a row whose
        // NLS_SORT alone is null gets WEST_EUROPEAN and keeps its other four values.
        db::Value v = config->eof() ? db::Value() : config->fieldByName(name).value();
        if (v.isNull()) v = db::Value::text(QLatin1String(s.fallback));
        session.setState(name, v);
    }
    // Runs after the loop because it overwrites the NLS_LANGUAGE stored there.
    SessionQuery user(session, QStringLiteral("SELECT IDIOMA FROM ZANTO.USUARIO WHERE USERNAME = USER"));
    user.open();
    if (!user->eof() && !user->fieldByName(QStringLiteral("IDIOMA")).isNull()) {
        // Only the language changes: IDIOMA 2 gives LATIN AMERICAN SPANISH, while the territory,
        // date format, numeric characters and sort stay the installation's. Any code other than 2
        // or 3 keeps the installation's language too.
        switch (user->fieldByName(QStringLiteral("IDIOMA")).asInteger()) {
        case 2:
            session.setState(QStringLiteral("NLS_LANGUAGE"),
                             db::Value::text(QStringLiteral("LATIN AMERICAN SPANISH")));
            break;
        case 3:
            session.setState(QStringLiteral("NLS_LANGUAGE"), db::Value::text(QStringLiteral("AMERICAN")));
            break;
        default:
            break;
        }
    }
    return {};
}

// 1 when the session's user is an active ERP user allowed into the company
// (every company, or the company among his own), else 0.
db::Value permissaoEmpresa(db::Session& session, const std::vector<db::Value>& args) {
    requireArguments("PERMISSAO_EMPRESA", args, 1);
    // A null company is answered with 0, not with an error as in SET_EMPRESA.
    if (args[0].isNull()) return db::Value::integer(0);
    // The two tables have no join condition: each is narrowed by its own filters, and the last
    // condition ties user to company. An inactive company gives 0 even to a user with
    // ACESSA_TODAS_EMPRESAS = 1.
    SessionQuery q(
        session,
        QStringLiteral("SELECT COUNT(*) N FROM ZANTO.USUARIO U, ZANTO_FIS.EMPRESA E\n"
                       "WHERE U.USERNAME = USER AND U.ATIVO = 1\n"
                       "AND E.CODIGO_EMPRESA = :codigo AND E.ATIVA = 1\n"
                       "AND (U.ACESSA_TODAS_EMPRESAS = 1 OR EXISTS (SELECT 1 FROM ZANTO.USUARIO_EMPRESA UE\n"
                       "     WHERE UE.USERNAME = U.USERNAME AND UE.CODIGO_EMPRESA = E.CODIGO_EMPRESA))"));
    q.bind(QStringLiteral("codigo"), db::Value::integer(args[0].asInteger())).open();
    return db::Value::integer(q->fieldByName(QStringLiteral("N")).asInteger() > 0 ? 1 : 0);
}

} // namespace

void installPkgZanto(db::Session& session) {
    session.registerRoutine(QStringLiteral("ZANTO.PKG_ZANTO.GET_EMPRESA"), db::RoutineKind::Function,
                            getEmpresa);
    session.registerRoutine(QStringLiteral("ZANTO.PKG_ZANTO.SET_EMPRESA"), db::RoutineKind::Procedure,
                            setEmpresa);
    session.registerRoutine(QStringLiteral("ZANTO.SET_NLS_PARAMETERS"), db::RoutineKind::Procedure,
                            setNlsParameters);
    session.registerRoutine(QStringLiteral("ZANTO.PERMISSAO_EMPRESA"), db::RoutineKind::Function,
                            permissaoEmpresa);
}

} // namespace hostdb
