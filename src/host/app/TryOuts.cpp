/*
 * Holds a fixed table of try-outs, each pairing a module command with a function that builds its
 * request text. run builds the request first, on the given session, and then passes it to the
 * module. Most builders ignore the session and return constant text; refusedPosting queries it to
 * find a sale. The builders execute none of the statements they return.
 */
#include "TryOuts.h"

#include "ModuleLoader.h"

#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"

#include <QStringList>
#include <stdexcept>

namespace tryouts {

namespace {

// A client search as the report filters make it, with the row identifier
// first: the list hides it, the result position still counts it.
const QString kClients =
    QStringLiteral("select ROWID, CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE, UF from ZANTO_FIN.CLIENTE");

// Puts one name=value field on each line. A value must hold no line break itself, or it would
// spread over two lines.
QString lines(const QStringList& fields) {
    return fields.join(QLatin1Char('\n'));
}

QString clients(db::Session&) {
    return lines({QStringLiteral("janela=5"), QStringLiteral("sql=") + kClients,
                  QStringLiteral("resultado=2"), QStringLiteral("campo=3"), QStringLiteral("operador=3")});
}

QString clientsGeneration2(db::Session&) {
    return lines({QStringLiteral("janela=2"), QStringLiteral("sql=") + kClients,
                  QStringLiteral("resultado=2"), QStringLiteral("campo=3"), QStringLiteral("operador=1")});
}

QString clientTypes(db::Session&) {
    return lines({QStringLiteral("janela=1"),
                  QStringLiteral("sql=select CODIGO_TIPO_CLIENTE, DESCRICAO from ZANTO_FIN.TIPO_CLIENTE"),
                  QStringLiteral("resultado=2")});
}

QString agents(db::Session&) {
    return lines({QStringLiteral("janela=5-multipla"),
                  QStringLiteral("sql=select 0 SEL, CODIGO_REPRESENTANTE, RAZAO_SOCIAL, CIDADE, UF, ATIVO "
                                 "from ZANTO_FIN.REPRESENTANTE"),
                  QStringLiteral("resultado=1"), QStringLiteral("campo=2"), QStringLiteral("operador=3"),
                  QStringLiteral("ativo=ATIVO")});
}

// Oracle cannot convert 'abc' to a number, which raises the ORA-01722 named in the menu title.
QString invalidNumber(db::Session&) {
    return QStringLiteral("select to_number('abc') from dual");
}

// The online posting's check of a sale it refuses: a cancelled one or one
// without value.
QString refusedPosting(db::Session& session) {
    db::Database database(QStringLiteral("ZANTO_HOST_TRY_OUT"));
    database.attach(session.handle());
    db::Query sale(database);
    // min without a group by gives exactly one row even when no sale matches, and nvl turns its
    // null into 0, so the field can be read without a check for an empty result.
    sale.sql().add(
        QStringLiteral("select nvl(min(SEQUENCIAL_VENDA), 0) VENDA from ZANTO_VEN.HISTORICO_VENDA_CLIENTE "
                       "where CANCELADA <> 0 or VALOR_TOTAL <= 0"));
    sale.open();
    // The cast to a whole number keeps the identifier in plain digits: as a double, 1234567 would
    // be written as 1.23457e+06 in the block.
    return QStringLiteral("BEGIN ZANTO_FIS.PKG_CTB_ONLINE.VALIDA_VENDA(%1); END;")
        .arg(qint64(sale.fieldByName(QStringLiteral("VENDA")).asFloat()));
}

} // namespace

const QList<TryOut>& all() {
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid.
    static const QList<TryOut> tryOuts{
        {Menu::Searches, "Clientes (geração 5, ROWID oculto)...", zanto::kCommandPesquisa, clients},
        {Menu::Searches, "Clientes (geração 2)...", zanto::kCommandPesquisa, clientsGeneration2},
        {Menu::Searches, "Tipos de cliente (geração 1)...", zanto::kCommandPesquisa, clientTypes},
        {Menu::Searches, "Agentes de vendas (seleção múltipla, ativos)...", zanto::kCommandPesquisa, agents},
        {Menu::Messages, "Erro do banco de dados (ORA-01722)...", zanto::kCommandErro, invalidNumber},
        {Menu::Messages, "Erro da contabilização on-line (CTB_ONLINE)...", zanto::kCommandErro,
         refusedPosting},
    };
    return tryOuts;
}

// An exception from building the request leaves before the module is called. Only the refused
// status becomes an exception here; with any other status the caller gets the text and not the
// status.
QString run(const TryOut& tryOut, ModuleLoader& module, db::Session& session) {
    const auto r = module.command(tryOut.command, tryOut.request(session));
    // toStdString encodes as UTF-8, the encoding in which main reads what() back.
    if (r.status == ZANTO_COMMAND_REFUSED) throw std::runtime_error(r.text.toStdString());
    return r.text;
}

} // namespace tryouts
