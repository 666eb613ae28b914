#include "Commands.h"

#include "HostRun.h"
#include "MainWindow.h"
#include "Platform.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "hostdb/DemoData.h"
#include "hostdb/HostSchema.h"
#include "hostmirror/MirrorCommand.h"
#include "soapcmd/SoapCommand.h"
#include "ui/Batch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <stdexcept>

Options::Options(const QStringList& args, const QStringList& flags) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!a.startsWith(QStringLiteral("--"))) {
            positional_ << a;
            continue;
        }
        const QString name = a.mid(2);
        if (flags.contains(name)) {
            values_.insert(name, QStringLiteral("1"));
            continue;
        }
        if (i + 1 >= args.size())
            throw std::runtime_error("option --" + name.toStdString() + " needs a value");
        values_.insert(name, args[++i]);
    }
}

QString Options::value(const QString& name, const QString& fallback) const {
    return values_.value(name, fallback);
}

bool Options::has(const QString& name) const {
    return values_.contains(name);
}

namespace {
int wholeNumberOption(const QString& name, const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok) throw std::runtime_error("option --" + name.toStdString() + " takes a whole number");
    return v;
}
} // namespace

int Options::intValue(const QString& name, int fallback) const {
    return has(name) ? wholeNumberOption(name, value(name)) : fallback;
}

QString Options::required(const QString& name) const {
    if (!has(name)) throw std::runtime_error("option --" + name.toStdString() + " is required");
    return value(name);
}

namespace {

const char* const kUsage =
    "usage: zanto-host COMMAND [options]\n"
    "  init --db DIR [--scale N] [--seed S]      create a host database with demo data\n"
    "  info --db DIR [--user NAME] [--language N] [--company N]\n"
    "                                            bind the module and show what it is bound to\n"
    "  mirror --db DIR --layout NAME --invoices N,N,... [--text FILE] [--pdf FILE] [--preview]\n"
    "         [--numero-controle N]              print invoice mirrors\n"
    "  report --db DIR [--region-team TEXT] [--agent N] [--client N] [--client-type N]\n"
    "         [--order 0|1|2] [--pdf FILE] [--xlsx FILE]\n"
    "                                            the clients-per-agent report, without a screen\n"
    "  gui --db DIR                              the host's window (needs a display)\n"
    "  soap list | soap wsdl SERVICE | soap request SERVICE.OPERATION\n"
    "common options: --module PATH (default: libzanto_module.so beside zanto-host)\n";

// The host's own options among a command's words; the command reads the rest.
HostOptions hostOptionsAmong(const QStringList& args) {
    HostOptions h;
    for (int i = 0; i + 1 < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--db"))
            h.database = args[i + 1];
        else if (a == QLatin1String("--user"))
            h.user = args[i + 1];
        else if (a == QLatin1String("--module"))
            h.modulePath = args[i + 1];
        else if (a == QLatin1String("--language"))
            h.language = wholeNumberOption(QStringLiteral("language"), args[i + 1]);
        else if (a == QLatin1String("--company"))
            h.company = wholeNumberOption(QStringLiteral("company"), args[i + 1]);
    }
    if (h.database.isEmpty()) throw std::runtime_error("option --db is required");
    return h;
}

// A few row counts, so whoever ran init sees what it made.
void printRowCounts(db::Session& session, QTextStream& out) {
    const QStringList tables = {QStringLiteral("ZANTO_FIS.EMPRESA"), QStringLiteral("ZANTO_FIN.CLIENTE"),
                                QStringLiteral("ZANTO_MAT.NOTA_SAIDA")};
    db::Database database(QStringLiteral("ZANTO_HOST_INIT"));
    database.attach(session.handle());
    for (const QString& table : tables) {
        db::Query query(database);
        query.sql().add(QStringLiteral("select count(*) QUANTIDADE from ") + table);
        query.open();
        out << "  " << table << ": " << query.fieldByName(QStringLiteral("QUANTIDADE")).asInteger()
            << " rows\n";
    }
}

int initCommand(const QStringList& args, QTextStream& out) {
    const Options o(args, {});
    const QString folder = o.required(QStringLiteral("db"));
    const int scale = o.intValue(QStringLiteral("scale"), 1);
    const quint64 seed = quint64(o.intValue(QStringLiteral("seed"), 1));
    if (scale < 1) throw std::runtime_error("--scale must be at least 1");
    if (QDir(folder).exists() && !QDir(folder).isEmpty())
        throw std::runtime_error(folder.toStdString() + " is not empty: init creates a new database folder");
    auto session = db::Session::openFolder(folder, true);
    {
        // The schema and its data are there whole or not at all.
        db::Transaction transaction(*session);
        hostdb::createHostSchema(*session);
        hostdb::installHostObjects(*session);
        hostdb::generateDemoData(*session, seed, scale);
        transaction.commit();
    }
    out << "created " << QDir(folder).absolutePath() << " (scale " << scale << ", seed " << seed << ")\n";
    printRowCounts(*session, out);
    return 0;
}

int infoCommand(const QStringList& args, QTextStream& out) {
    HostRun run(hostOptionsAmong(args));
    run.bindModule();
    if (!run.module().zanto_module_info) throw std::runtime_error("this module offers no diagnostic export");
    out << QString::fromUtf8(run.module().zanto_module_info());
    run.finish(true);
    return 0;
}

// Exports of the loaded module as the invoice-mirror window uses them; the
// session comes from the run, bound on first demand.
zanto::MirrorExports mirrorExports(HostRun& run) {
    zanto::MirrorExports exports;
    exports.openSession = [&run](const QString&) -> db::Session& {
        run.bindModule();
        return run.session();
    };
    const ModuleLoader& m = run.module();
    exports.morvane = m.ex_impressao_nota_espelho_morvane;
    exports.bremoza = m.ex_impressao_nota_espelho_bremoza;
    exports.quintavell = m.ex_impressao_nota_espelho_quintavell;
    exports.pelor = m.ex_impressaonotaespelhopelor;
    exports.dravolin = m.ex_impressao_nota_espelho_dravolin;
    return exports;
}

// Removes the host's own options, so the command's parser sees only its own.
QStringList withoutHostOptions(const QStringList& args) {
    static const QStringList hostOnly = {QStringLiteral("--user"), QStringLiteral("--module"),
                                         QStringLiteral("--language"), QStringLiteral("--company")};
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        if (hostOnly.contains(args[i]) && i + 1 < args.size()) {
            ++i;
            continue;
        }
        rest << args[i];
    }
    return rest;
}

QApplication& hostApplication(int& argc, char** argv) {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    return *new QApplication(argc, argv); // lives until the process ends
}

int mirrorCommand(const QStringList& args, int& argc, char** argv, QTextStream& out, QTextStream& err) {
    hostApplication(argc, argv);
    HostRun run(hostOptionsAmong(args));
    const int status = runMirrorCommand(withoutHostOptions(args), mirrorExports(run), out, err);
    run.finish(status == 0);
    return status;
}

// The report's filters travel as the module's NAME=value lines; numbers are
// checked here so that a typing error is told before the module is loaded.
int reportCommand(const QStringList& args, QTextStream& err) {
    const Options o(withoutHostOptions(args), {});
    if (!o.has(QStringLiteral("pdf")) && !o.has(QStringLiteral("xlsx"))) {
        err << "zanto-host report: nothing to write: give --pdf FILE and/or --xlsx FILE\n";
        return 1;
    }
    const struct {
        const char* option;
        const char* name;
        bool number;
    } fields[] = {{"region-team", "regiao-equipe", false},
                  {"agent", "agente", true},
                  {"client", "cliente", true},
                  {"client-type", "tipo-cliente", true},
                  {"order", "classificacao", true},
                  {"pdf", "pdf", false},
                  {"xlsx", "xlsx", false}};
    QStringList request;
    for (const auto& f : fields) {
        const QString option = QString::fromLatin1(f.option);
        if (!o.has(option)) continue;
        const QString value = o.value(option);
        if (value.contains(QLatin1Char('\n')))
            throw std::runtime_error("option --" + option.toStdString() + " takes one line");
        if (f.number) wholeNumberOption(option, value);
        request << QString::fromLatin1(f.name) + QLatin1Char('=') + value;
    }
    const int order = o.intValue(QStringLiteral("order"), 0);
    if (order < 0 || order > 2) throw std::runtime_error("option --order takes 0, 1 or 2");
    // No application of the host's own: the module makes one, offscreen when
    // there is no display, so the command runs from cron as well. Qt wants a
    // private runtime folder, which such a job may lack.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    HostRun run(hostOptionsAmong(args));
    run.bindModule();
    const auto r = run.module().command(zanto::kCommandRelatorioAgente, request.join(QLatin1Char('\n')));
    if (r.status == ZANTO_COMMAND_REFUSED) throw std::runtime_error(r.text.toStdString());
    const int status = r.status == ZANTO_COMMAND_DONE ? 0 : 1;
    run.finish(status == 0);
    return status;
}

int guiCommand(const QStringList& args, int& argc, char** argv) {
    // Windows nobody can see would wait for ever; without a display Qt's
    // default platform would abort before any refusal could be given.
    if (!hasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        throw std::runtime_error("gui needs a display: set DISPLAY (or WAYLAND_DISPLAY) and run it again");
    QApplication& app = hostApplication(argc, argv);
    if (ui::isBatch())
        throw std::runtime_error("gui needs a display: set DISPLAY (or WAYLAND_DISPLAY) and run it again");
    HostRun run(hostOptionsAmong(args));
    run.bindModule();
    MainWindow window(run, mirrorExports(run));
    window.show();
    const int status = app.exec();
    run.finish(status == 0);
    return status;
}

int soapCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    // The contracts are registered while the module loads; no database needed.
    const Options o(args, {});
    ModuleLoader module(o.value(QStringLiteral("module"), ModuleLoader::defaultPath()));
    return runSoapCommand(o.positional(), out, err);
}

} // namespace

int runCommand(const QStringList& args, int& argc, char** argv, QTextStream& out, QTextStream& err) {
    if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("help")) {
        out << kUsage;
        return args.isEmpty() ? 2 : 0;
    }
    const QString command = args[0];
    const QStringList rest = args.mid(1);
    if (command != QLatin1String("gui"))
        prepareBatchPlatform(command == QLatin1String("mirror") && rest.contains(QLatin1String("--preview")));
    if (command == QLatin1String("init")) return initCommand(rest, out);
    if (command == QLatin1String("info")) return infoCommand(rest, out);
    if (command == QLatin1String("mirror")) return mirrorCommand(rest, argc, argv, out, err);
    if (command == QLatin1String("report")) return reportCommand(rest, err);
    if (command == QLatin1String("gui")) return guiCommand(rest, argc, argv);
    if (command == QLatin1String("soap")) return soapCommand(rest, out, err);
    err << "zanto-host: unknown command " << command << "\n" << kUsage;
    return 2;
}
