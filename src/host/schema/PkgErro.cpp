// ZANTO.PKG_ERRO.MENSAGEM_ERRO: the user message for a database error, with
// the installation's texts for named constraints.
#include "HostRoutines.h"
#include "SessionSql.h"
#include "hostdb/ErrorMessages.h"

namespace hostdb {

namespace {

// A null error gives null. Otherwise mensagemErro composes the message, with constraintText as its
// source for the installation's own texts.
db::Value mensagemErroRoutine(db::Session& session, const std::vector<db::Value>& args) {
    requireArguments("MENSAGEM_ERRO", args, 1);
    if (args[0].isNull()) return {};
    const auto constraintText = [&session](const QString& name) -> QString {
        // The longest name comes first, so a text stored for "ZANTO.FK_X" wins over one stored for
        // plain "FK_X".
        SessionQuery q(session, QStringLiteral("SELECT MENSAGEM FROM ZANTO.MENSAGEM_ERRO_RESTRICAO\n"
                                               "WHERE NOME_RESTRICAO = :nome OR NOME_RESTRICAO = :curto\n"
                                               "ORDER BY LENGTH(NOME_RESTRICAO) DESC"));
        // Both names are upper-cased for the comparison. The short one is the part after the last
        // dot, or the whole name if it has none.
        q.bind(QStringLiteral("nome"), db::Value::text(name.toUpper()))
            .bind(QStringLiteral("curto"), db::Value::text(name.section(QLatin1Char('.'), -1).toUpper()))
            .open();
        // An empty string reports that no text is stored.
        return q->eof() ? QString() : q->fieldByName(QStringLiteral("MENSAGEM")).asString();
    };
    return db::Value::text(mensagemErro(args[0].asString(), constraintText));
}

} // namespace

void installPkgErro(db::Session& session) {
    session.registerRoutine(QStringLiteral("ZANTO.PKG_ERRO.MENSAGEM_ERRO"), db::RoutineKind::Function,
                            mensagemErroRoutine);
}

} // namespace hostdb
