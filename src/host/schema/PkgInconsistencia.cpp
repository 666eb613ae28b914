// ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL and the online posting check that
// feeds it. The inconsistencies of a failed posting are kept in session
// memory, like package variables: the failing statement is undone, they are
// not. GRAVA_INCONSISTENCIA writes them to INCONSISTENCIA_CONTABILIZACAO for
// the user to see; ZERA_INCONSISTENCIA forgets them.
#include "HostRoutines.h"
#include "SessionSql.h"
#include "hostdb/BrazilianDocuments.h"

#include <memory>

namespace hostdb {

namespace {

// One problem of one document. The routines below fill it by position, so the order of the fields
// must match their initializer lists.
struct Inconsistency {
    db::Value empresa;
    db::Value data;
    db::Value chave;
    db::Value especie;
    db::Value documento;
    QString descricao;
    // Set once the row has been inserted, so that a repeated GRAVA_INCONSISTENCIA doesn't insert
    // it again.
    bool written = false;
};

// The list shared by the package's routines; it grows until ZERA_INCONSISTENCIA empties it.
struct PendingInconsistencies {
    std::vector<Inconsistency> rows;
};

using Pending = std::shared_ptr<PendingInconsistencies>;

// Adds one inconsistency to memory without touching the database. The arguments are company, date,
// key, kind, document and description, in that order.
db::Value registra(const Pending& pending, const std::vector<db::Value>& args) {
    requireArguments("REGISTRA_INCONSISTENCIA", args, 6);
    // Company, date and description are mandatory; key, kind and document may be null.
    if (args[0].isNull() || args[1].isNull() || args[5].isNull())
        throw db::DatabaseError(20120,
                                QStringLiteral("Inconsistência contábil sem empresa, data ou descrição."));
    pending->rows.push_back({db::Value::integer(args[0].asInteger()),
                             db::Value::dateTime(args[1].asDateTime()), args[2], args[3], args[4],
                             args[5].asString()});
    return {};
}

// Inserts the rows not yet written, in the order they were recorded. They stay in memory
// afterwards, marked as written.
db::Value grava(db::Session& session, const Pending& pending, const std::vector<db::Value>& args) {
    requireArguments("GRAVA_INCONSISTENCIA", args, 0);
    for (Inconsistency& row : pending->rows) {
        if (row.written) continue;
        // The database fills in the user and the time of writing, so these are those of the insert
        // and not of the failed posting.
        session.execute(
            QStringLiteral(
                "INSERT INTO ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO\n"
                "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO, USUARIO, DATA_GRAVACAO)\n"
                "VALUES (:empresa, :data, :chave, :especie, :documento, :descricao, USER, SYSDATE)"),
            {{QStringLiteral("empresa"), row.empresa},
             {QStringLiteral("data"), row.data},
             {QStringLiteral("chave"), db::Value::text(row.chave.asString())},
             {QStringLiteral("especie"), db::Value::text(row.especie.asString())},
             {QStringLiteral("documento"), db::Value::text(row.documento.asString())},
             {QStringLiteral("descricao"), db::Value::text(row.descricao)}});
        // Marked only after the insert has returned. If it throws, this row and the ones after it
        // remain unwritten and a later call tries them again.
        row.written = true;
    }
    return {};
}

// Drops written and unwritten entries alike; rows already inserted in the table are not deleted.
db::Value zera(const Pending& pending, const std::vector<db::Value>& args) {
    requireArguments("ZERA_INCONSISTENCIA", args, 0);
    pending->rows.clear();
    return {};
}

// Type J is checked as a CNPJ and type F as a CPF; any other type passes without a check.
bool validTaxNumber(const QString& tipoPessoa, const QString& cgc) {
    if (tipoPessoa == QLatin1String("J")) return isValidCnpj(cgc);
    if (tipoPessoa == QLatin1String("F")) return isValidCpf(cgc);
    return true; // foreign clients carry no Brazilian number
}

// Checks one sale of the ledger before it is posted: every problem found
// becomes an inconsistency, and any problem fails the posting with the
// CTB_ONLINE error.
db::Value validaVenda(db::Session& session, const Pending& pending, const std::vector<db::Value>& args) {
    requireArguments("VALIDA_VENDA", args, 1);
    // Company and client are outer-joined so that a sale lacking either still returns its row, and
    // the gap can be reported as a problem instead of looking like a missing sale.
    SessionQuery q(
        session,
        QStringLiteral(
            "SELECT V.CODIGO_EMPRESA, V.DATA_VENDA, V.SEQUENCIAL_VENDA, V.ESPECIE, V.NUMERO_DOCUMENTO,\n"
            "       V.VALOR_TOTAL, V.CANCELADA, E.ATIVA, C.CODIGO_CLIENTE, C.TIPO_PESSOA, C.CGC,\n"
            "       C.SEQUENCIAL_REGIAO_VENDA\n"
            "FROM ZANTO_VEN.HISTORICO_VENDA_CLIENTE V, ZANTO_FIS.EMPRESA E, ZANTO_FIN.CLIENTE C\n"
            "WHERE V.SEQUENCIAL_VENDA = :venda\n"
            "AND E.CODIGO_EMPRESA (+) = V.CODIGO_EMPRESA\n"
            "AND C.CODIGO_CLIENTE (+) = V.CODIGO_CLIENTE"));
    q.bind(QStringLiteral("venda"), args[0]).open();
    // An unknown sale fails with its own error number and records nothing, as there is no document
    // to attach an inconsistency to.
    if (q->eof())
        throw db::DatabaseError(
            20110, QStringLiteral("CTB_ONLINE: venda %1 não encontrada.").arg(args[0].asString()));
    // Reads from the query's current row, which is why q stays open and unmoved until the final
    // error text is built.
    const auto f = [&q](const char* name) { return q->fieldByName(QLatin1String(name)).value(); };
    const db::Value cliente = f("CODIGO_CLIENTE");
    QStringList problems;
    // A null here covers a company that the outer join didn't find; it must be tested before the
    // value is compared with 1.
    if (f("ATIVA").isNull())
        problems << QStringLiteral("Empresa %1 não cadastrada.").arg(f("CODIGO_EMPRESA").asString());
    else if (f("ATIVA").asInteger() != 1)
        problems << QStringLiteral("Empresa %1 inativa.").arg(f("CODIGO_EMPRESA").asString());
    if (f("CANCELADA").asInteger() != 0)
        problems << QStringLiteral("Documento cancelado não pode ser contabilizado.");
    // A total of exactly zero is refused too.
    if (f("VALOR_TOTAL").asFloat() <= 0)
        problems << QStringLiteral("Valor total do documento deve ser maior que zero.");
    // The code is taken from the client table and not from the sale, so it is null when the sale
    // names a client that doesn't exist. The checks on the client's data are then skipped.
    if (cliente.isNull()) {
        problems << QStringLiteral("Cliente do documento não cadastrado.");
    } else {
        if (!validTaxNumber(f("TIPO_PESSOA").asString(), f("CGC").asString()))
            problems << QStringLiteral("Cliente %1 com CNPJ/CPF inválido: %2.")
                            .arg(cliente.asString(), f("CGC").asString());
        if (f("SEQUENCIAL_REGIAO_VENDA").isNull())
            problems << QStringLiteral("Cliente %1 sem região de venda: centro de custo não definido.")
                            .arg(cliente.asString());
    }
    if (problems.isEmpty()) return {};
    // Each problem gets its own entry, repeating the document's data. An inactive company and a
    // cancelled document give two entries and an error that counts 2. They must be stored before
    // the throw, which ends the routine.
    for (const QString& p : problems)
        pending->rows.push_back({f("CODIGO_EMPRESA"), f("DATA_VENDA"), f("SEQUENCIAL_VENDA"), f("ESPECIE"),
                                 f("NUMERO_DOCUMENTO"), p});
    throw db::DatabaseError(
        20100,
        QStringLiteral("CTB_ONLINE: a contabilização do documento %1 %2 encontrou %3 inconsistência(s).")
            .arg(f("ESPECIE").asString(), f("NUMERO_DOCUMENTO").asString())
            .arg(problems.size()));
}

} // namespace

// Creates one list per installation and lets the four closures share it. The shared pointer keeps
// the list alive as long as any of the registered routines exists.
void installPkgInconsistencia(db::Session& session) {
    const Pending pending = std::make_shared<PendingInconsistencies>();
    const QString pkg = QStringLiteral("ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.");
    session.registerRoutine(
        pkg + QStringLiteral("REGISTRA_INCONSISTENCIA"), db::RoutineKind::Procedure,
        [pending](db::Session&, const std::vector<db::Value>& a) { return registra(pending, a); });
    session.registerRoutine(
        pkg + QStringLiteral("GRAVA_INCONSISTENCIA"), db::RoutineKind::Procedure,
        [pending](db::Session& s, const std::vector<db::Value>& a) { return grava(s, pending, a); });
    session.registerRoutine(
        pkg + QStringLiteral("ZERA_INCONSISTENCIA"), db::RoutineKind::Procedure,
        [pending](db::Session&, const std::vector<db::Value>& a) { return zera(pending, a); });
    // Registered under a different package name but bound to the same list, so
    // GRAVA_INCONSISTENCIA can write what this check found.
    session.registerRoutine(
        QStringLiteral("ZANTO_FIS.PKG_CTB_ONLINE.VALIDA_VENDA"), db::RoutineKind::Procedure,
        [pending](db::Session& s, const std::vector<db::Value>& a) { return validaVenda(s, pending, a); });
}

} // namespace hostdb
