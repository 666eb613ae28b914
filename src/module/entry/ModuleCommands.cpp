#include "ModuleCommands.h"

#include "ModuleGlobals.h"
#include "ModuleInfo.h"
#include "datamodule/U_Datamodule_Library.h"
#include "db/Query.h"
#include "reports/RelatorioAgenteExportar.h"
#include "reports/RelatorioAgenteLote.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"
#include "ui/Guarded.h"
#include "zanto/ModuleExports.h"

#include <QMap>
#include <stdexcept>

namespace {

const QString kCancelled = QStringLiteral("(cancelada)");

// NAME=value lines; the value runs to the end of its line.
QMap<QString, QString> requestFields(const QString& request) {
    QMap<QString, QString> fields;
    for (const QString& line : request.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) throw std::invalid_argument("not NAME=value: " + line.toStdString());
        fields.insert(line.left(equals), line.mid(equals + 1));
    }
    return fields;
}

QString required(const QMap<QString, QString>& fields, const char* name) {
    const QString value = fields.value(QLatin1String(name));
    if (value.isEmpty()) throw std::invalid_argument(std::string("missing ") + name);
    return value;
}

int number(const QMap<QString, QString>& fields, const char* name, int fallback) {
    if (!fields.contains(QLatin1String(name))) return fallback;
    bool ok = false;
    const int n = fields.value(QLatin1String(name)).toInt(&ok);
    if (!ok) throw std::invalid_argument(std::string(name) + ": not a number");
    return n;
}

QString shown(const db::Value& v) {
    return v.isNull() ? kCancelled : v.asString();
}

// One of the shared search dialogs over the host's statement: "janela" names
// the generation (1, 2, 5, or 5-multipla for the multi-select agents' search),
// "sql" the statement, "resultado", "campo", "operador" the result column, the
// default search column and operator, "ativo" the multi-select's active column.
QString search(const QString& request) {
    const QMap<QString, QString> f = requestFields(request);
    const QString window = required(f, "janela");
    const QString sql = required(f, "sql");
    const int result = number(f, "resultado", 1);
    const int field = number(f, "campo", 2);
    const int op = number(f, "operador", 3);
    if (window == QLatin1String("5"))
        return shown(F_PesquisaGlobal5->Open(sql, result, field, op, pgWordSearch));
    if (window == QLatin1String("2"))
        return shown(F_PesquisaGlobal2->Open(sql, result, field, op, pgWordSearch));
    if (window == QLatin1String("1")) {
        TF_PesquisaGlobal& g = *F_PesquisaGlobal;
        g.Query.close();
        g.Query.sql().clear();
        g.Query.sql().add(sql);
        g.ResultField = result;
        g.WordSearch = false;
        return shown(g.Open());
    }
    if (window == QLatin1String("5-multipla")) {
        TParametrosPesquisa& p = F_PesquisaGlobal5Report->parametrosPesquisa;
        p.Sql = sql;
        p.ResultField = result;
        p.DefaultField = field;
        p.DefaultOperator = op;
        p.nomeCampoAtivo = f.value(QStringLiteral("ativo"));
        p.utilizaMultiplasSelecao = true;
        const std::optional<QStringList> chosen = F_PesquisaGlobal5Report->Open();
        return chosen ? chosen->join(QStringLiteral(", ")) : kCancelled;
    }
    throw std::invalid_argument("no search window " + window.toStdString());
}

// The statement runs as a window's handler runs one: what it raises goes to
// the module's exception handler (the error window once bound).
QString runAsHandler(const QString& statement) {
    if (statement.trimmed().isEmpty()) throw std::invalid_argument("no statement");
    ui::guarded([&statement] {
        db::Query query;
        query.sql().add(statement);
        if (statement.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
            query.open();
        else
            query.execSQL();
    })();
    return {};
}

ModuleCommandResult status(int code) {
    return {code == 0 ? ZANTO_COMMAND_DONE : ZANTO_COMMAND_NOTHING, QString()};
}

ModuleCommandResult run(const QString& command, const QString& request) {
    if (command == QLatin1String(zanto::kCommandPesquisa)) return {ZANTO_COMMAND_DONE, search(request)};
    if (command == QLatin1String(zanto::kCommandErro)) return {ZANTO_COMMAND_DONE, runAsHandler(request)};
    if (command == QLatin1String(zanto::kCommandRelatorioAgente))
        return status(RelatorioAgenteEmLote(PedidoRelatorioAgente::fromText(request)));
    if (command == QLatin1String(zanto::kCommandExportarAgente))
        return status(ExportarRelatorioAgente(PedidoRelatorioAgente::fromText(request)));
    throw std::invalid_argument("module: no command named " + command.toStdString());
}

} // namespace

ModuleCommandResult RunModuleCommand(const QString& command, const QString& request) noexcept {
    // What a command raises before it runs (a bad request, no screen) is the
    // caller's to tell; once it runs, its own errors go to the module's
    // exception handler and it answers ZANTO_COMMAND_NOTHING.
    try {
        // What the module is bound to answers bound or not.
        if (command == QLatin1String(zanto::kCommandInfo)) return {ZANTO_COMMAND_DONE, ModuleInfoText()};
        if (!ModuleGlobals::loaded() || !DataModule_Library || !DataModule_Library->Database1.connected())
            return {ZANTO_COMMAND_REFUSED, QStringLiteral("module: not bound (DBSync has not run)")};
        return run(command, request);
    } catch (const std::exception& e) {
        return {ZANTO_COMMAND_REFUSED, QString::fromUtf8(e.what())};
    } catch (...) {
        return {ZANTO_COMMAND_REFUSED, QStringLiteral("module: the command failed")};
    }
}
