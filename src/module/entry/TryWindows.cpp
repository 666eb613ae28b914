/*
 * Opens the shared search windows on fixed statements, and raises database errors on purpose, each
 * under a name. TryWindow finds the name in kJanelas and runs the function beside it;
 * TryWindowNames lists the same table. The functions use the search globals without testing them,
 * so ModuleGlobals::ensureLoaded must have run, and their statements need the session bound by
 * DBSync.
 */
#include "TryWindows.h"

#include "ModuleGlobals.h"
#include "datamodule/U_Datamodule_Library.h"
#include "db/Query.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"
#include "ui/Guarded.h"

#include <stdexcept>

namespace {

const QString kCancelada = QStringLiteral("(cancelada)");

// A null value stands for a search closed without a choice.
QString valor(const db::Value& v) {
    return v.isNull() ? kCancelada : v.asString();
}

// A client search as the report filters make it, with the row identifier
// first: the list hides it, the result position still counts it.
QString clientes() {
    return valor(F_PesquisaGlobal5->Open(
        QStringLiteral("select ROWID, CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE, UF from ZANTO_FIN.CLIENTE"), 2, 3,
        3, pgWordSearch));
}

// The same statement and positions as clientes, in the older window; the numbers are the result
// column, the default search column and the default operator, here 1 instead of 3.
QString clientesGeracao2() {
    return valor(F_PesquisaGlobal2->Open(
        QStringLiteral("select ROWID, CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE, UF from ZANTO_FIN.CLIENTE"), 2, 3,
        1, pgWordSearch));
}

// This window takes its input through members that outlive the call. The old statement must be
// closed and cleared first, or the new text would be appended to it.
QString tiposDeCliente() {
    TF_PesquisaGlobal& f = *F_PesquisaGlobal;
    f.Query.close();
    f.Query.sql().clear();
    f.Query.sql().add(QStringLiteral("select CODIGO_TIPO_CLIENTE, DESCRICAO from ZANTO_FIN.TIPO_CLIENTE"));
    f.ResultField = 2;
    f.WordSearch = false;
    return valor(f.Open());
}

// The parameters are shared with the "5-multipla" command, so all the members it sets are set
// again here. No list means cancelled; an empty list gives an empty text.
QString agentes() {
    TParametrosPesquisa& p = F_PesquisaGlobal5Report->parametrosPesquisa;
    p.Sql = QStringLiteral("select 0 SEL, CODIGO_REPRESENTANTE, RAZAO_SOCIAL, CIDADE, UF, ATIVO "
                           "from ZANTO_FIN.REPRESENTANTE");
    p.ResultField = 1;
    p.DefaultField = 2;
    p.DefaultOperator = 3;
    p.nomeCampoAtivo = QStringLiteral("ATIVO");
    p.utilizaMultiplasSelecao = true;
    const std::optional<QStringList> lista = F_PesquisaGlobal5Report->Open();
    return lista ? lista->join(QStringLiteral(", ")) : kCancelada;
}

// Both run as a window's handler would: what they raise goes to the
// module's exception handler.
QString erroDoBanco() {
    // 'abc' is no number, so Oracle raises an error that ui::guarded hands to the handler; the
    // empty return value says nothing about it.
    ui::guarded([] {
        db::Query query;
        query.sql().add(QStringLiteral("select to_number('abc') from dual"));
        query.open();
    })();
    return {};
}

QString erroDaContabilizacao() {
    ui::guarded([] {
        db::Query venda;
        // Picks the lowest sale that is cancelled or has no positive total. min returns one row
        // even without a match, and nvl turns its null into 0, so the block below always gets a
        // number.
        venda.sql().add(QStringLiteral(
            "select nvl(min(SEQUENCIAL_VENDA), 0) VENDA from ZANTO_VEN.HISTORICO_VENDA_CLIENTE "
            "where CANCELADA <> 0 or VALOR_TOTAL <= 0"));
        venda.open();
        db::Query posting;
        posting.sql().add(QStringLiteral("BEGIN ZANTO_FIS.PKG_CTB_ONLINE.VALIDA_VENDA(:venda); END;"));
        posting.paramByName(QStringLiteral("venda"))
            .setValue(venda.fieldByName(QStringLiteral("VENDA")).value());
        posting.execSQL();
    })();
    return {};
}

struct Janela {
    const char* nome;
    QString (*abre)();
};

// The order here is the order TryWindowNames reports; a new window needs only its function and an
// entry.
const Janela kJanelas[] = {
    {"pesquisa-clientes", clientes},
    {"pesquisa-clientes-2", clientesGeracao2},
    {"pesquisa-tipos-cliente", tiposDeCliente},
    {"pesquisa-agentes", agentes},
    {"erro-banco", erroDoBanco},
    {"erro-contabilizacao", erroDaContabilizacao},
};

} // namespace

QStringList TryWindowNames() {
    QStringList names;
    for (const Janela& j : kJanelas)
        names << QLatin1String(j.nome);
    return names;
}

// Names must match exactly, including case; an unknown one throws instead of returning an empty
// text, which the error entries return normally.
QString TryWindow(const QString& name) {
    for (const Janela& j : kJanelas)
        if (name == QLatin1String(j.nome)) return j.abre();
    throw std::runtime_error("module: no window named " + name.toStdString());
}
