/*
 * Parses a command line, picks one of the host's commands and turns its outcome into an exit code.
 * runCommand sets the message language, answers help, settles the Qt platform and hands the
 * remaining words to dispatch, which calls the chosen command's function. Commands that need the
 * module bound build a HostRun from the parsed options, work through its session and module, and
 * end with finish, which commits on success. An exception skips finish, and the HostRun's
 * destructor rolls back instead. init works on a session of its own without the module, and soap
 * loads the module without a session.
 */
#include "Commands.h"

#include "DatabaseFolder.h"
#include "HostRun.h"
#include "MainWindow.h"
#include "Platform.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "hostdb/DemoData.h"
#include "hostdb/HostSchema.h"
#include "hostmessages/Messages.h"
#include "hostmirror/MirrorCommand.h"
#include "soapcmd/SoapCommand.h"
#include "text/CommandLine.h"
#include "text/OutputPaths.h"
#include "ui/Batch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <stdexcept>

namespace {

using hostmsg::Msg;
using text::CommandLine;
using text::OptionKind;
using text::OptionSpec;

// Throws the message as a plain runtime_error. runCommand catches only OptionError, so this text
// goes on to its caller and no usage is printed with it.
[[noreturn]] void fail(Msg id, std::initializer_list<QString> args = {}) {
    throw std::runtime_error(hostmsg::text(id, args).toStdString());
}

// Options every command takes; those of a bound session only where the
// module is bound.
QList<OptionSpec> hostSpecs(bool binds) {
    // The language is limited to 1 to 3 here, so a value such as 4 is outside the range the parser
    // is given.
    QList<OptionSpec> specs = {{QStringLiteral("--db")},
                               {QStringLiteral("--module")},
                               {QStringLiteral("--language"), OptionKind::WholeNumber, false, 1, 3}};
    if (binds) specs += {{QStringLiteral("--user")}, {QStringLiteral("--company"), OptionKind::WholeNumber}};
    return specs;
}

// Values not given fall back to the member initializers of HostOptions: user ZANTO, language 1,
// company 1. An empty modulePath makes HostRun load the default module.
HostOptions hostOptions(const CommandLine& line) {
    line.require(QStringLiteral("--db"));
    HostOptions h;
    h.database = line.text(QStringLiteral("--db"));
    h.user = line.text(QStringLiteral("--user"), h.user);
    h.modulePath = line.text(QStringLiteral("--module"));
    h.language = int(line.wholeNumber(QStringLiteral("--language"), h.language));
    h.company = int(line.wholeNumber(QStringLiteral("--company"), h.company));
    return h;
}

// A few row counts, so whoever ran init sees what it made.
void printRowCounts(db::Session& session, QTextStream& out) {
    const QStringList tables = {QStringLiteral("ZANTO_FIS.EMPRESA"), QStringLiteral("ZANTO_FIN.CLIENTE"),
                                QStringLiteral("ZANTO_MAT.NOTA_SAIDA")};
    // The queries need a db::Database, so one is attached to the handle of the open session. The
    // counts therefore run over the connection that has just filled the tables.
    db::Database database(QStringLiteral("ZANTO_HOST_INIT"));
    database.attach(session.handle());
    for (const QString& table : tables) {
        db::Query query(database);
        query.sql().add(QStringLiteral("select count(*) QUANTIDADE from ") + table);
        query.open();
        out << hostmsg::text(Msg::InitRows,
                             {table, query.fieldByName(QStringLiteral("QUANTIDADE")).asString()})
            << "\n";
    }
}

// The order is mark, session, transaction, commit, complete. A throw before the commit leaves the
// transaction uncommitted and a folder still marked, which a later init may take over.
int initCommand(const QStringList& args, QTextStream& out) {
    const CommandLine line(args, hostSpecs(false) + QList<OptionSpec>{
                                                        {QStringLiteral("--scale"), OptionKind::WholeNumber,
                                                         false, 1, hostdb::demoMaxScale},
                                                        {QStringLiteral("--seed"), OptionKind::WholeNumber,
                                                         false, 0, std::numeric_limits<qint64>::max()},
                                                    });
    line.require(QStringLiteral("--db"));
    const QString folder = line.text(QStringLiteral("--db"));
    const int scale = int(line.wholeNumber(QStringLiteral("--scale"), 1));
    // The parser admits only 0 and above, so the cast to unsigned keeps the value. Without
    // options, scale and seed are both 1.
    const quint64 seed = quint64(line.wholeNumber(QStringLiteral("--seed"), 1));
    // A server's database is created whole inside the transaction below; a
    // folder is marked until it is complete.
    const bool server = db::Session::isServerLocation(folder);
    // Declared before the session, so on an exception the session is closed first and the lock on
    // the folder is released after it.
    std::optional<hostfolder::InitMark> mark;
    // The mark has to come before the session is opened with creation allowed: InitMark refuses a
    // folder that already holds files without a mark.
    if (!server) mark.emplace(folder);
    auto session = db::Session::open(folder, true);
    {
        // The schema and its data are there whole or not at all.
        db::Transaction transaction(*session);
        hostdb::createHostSchema(*session);
        hostdb::installHostObjects(*session);
        hostdb::generateDemoData(
            *session, seed, scale,
            {hostmsg::text(Msg::InitProgressClients), hostmsg::text(Msg::InitProgressInvoices)});
        transaction.commit();
    }
    // Only after the commit. Removing the mark earlier would let a run killed in between leave an
    // incomplete folder that reads as a finished database.
    if (mark) mark->complete();
    out << hostmsg::text(Msg::InitCreated, {server ? folder : QDir(folder).absolutePath(),
                                            QString::number(scale), QString::number(seed)})
        << "\n";
    printRowCounts(*session, out);
    return 0;
}

// Binds the module, asks it for its information text and prints that. Only a refusal is an error;
// it leaves through the exception, and the run is then rolled back.
int infoCommand(const QStringList& args, QTextStream& out) {
    HostRun run(hostOptions(CommandLine(args, hostSpecs(true))));
    run.bindModule();
    const auto info = run.module().command(zanto::kCommandInfo);
    if (info.status == ZANTO_COMMAND_REFUSED) throw std::runtime_error(info.text.toStdString());
    out << info.text;
    run.finish(true);
    return 0;
}

// Exports of the loaded module as the invoice-mirror window uses them; the
// session comes from the run, bound on first demand.
zanto::MirrorExports mirrorExports(HostRun& run) {
    // The function pointers are copies that point into the loaded module, and the lambda keeps a
    // reference to run. The result must not be used after the run has finished or gone.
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

// Reuses an existing QApplication, since Qt allows just one per process. argc is passed by
// reference all the way from runCommand because QApplication keeps that reference for its whole
// life.
QApplication& hostApplication(int& argc, char** argv) {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    return *new QApplication(argc, argv); // lives until the process ends
}

// Parses one command line for two readers: hostOptions takes the session's options, and
// runMirrorCommand gets a rebuilt list with its own. Status 0 commits the run, any other status
// rolls it back.
int mirrorCommand(const QStringList& args, int& argc, char** argv, QTextStream& out, QTextStream& err) {
    const QList<OptionSpec> own = mirrorOptionSpecs();
    const CommandLine line(args, hostSpecs(true) + own);
    // The mirror's own words, --db among them; the session's are the run's.
    QStringList mirrorArgs;
    for (const auto& [option, value] : line.given()) {
        const auto spec =
            std::find_if(own.begin(), own.end(), [&](const OptionSpec& s) { return s.name == option; });
        // An option the mirror does not declare is left out together with its value: of "--db base
        // --user ANA" only "--db base" goes on.
        if (spec == own.end()) continue;
        mirrorArgs << option;
        // A flag takes no value, so adding one would put a stray word into the mirror's arguments.
        if (spec->kind != OptionKind::Flag) mirrorArgs << value;
    }
    hostApplication(argc, argv);
    HostRun run(hostOptions(line));
    const int status = runMirrorCommand(mirrorArgs, mirrorExports(run), out, err);
    run.finish(status == 0);
    return status;
}

// The report's filters travel as the module's NAME=value lines, checked here
// so that a typing error is told before the module is loaded.
int reportCommand(const QStringList& args, QTextStream& err) {
    // Codes go to the window's checks as typed, negative ones too.
    const struct {
        // One row per filter: the option typed, the name the module knows it by, and its kind. The
        // table feeds both the option specs and the request, so a new filter needs only a row
        // here.
        const char* option;
        const char* name;
        OptionKind kind;
    } fields[] = {{"--region-team", "regiao-equipe", OptionKind::Text},
                  {"--agent", "agente", OptionKind::WholeNumber},
                  {"--client", "cliente", OptionKind::WholeNumber},
                  {"--client-type", "tipo-cliente", OptionKind::WholeNumber},
                  {"--order", "classificacao", OptionKind::WholeNumber},
                  {"--pdf", "pdf", OptionKind::Text},
                  {"--xlsx", "xlsx", OptionKind::Text}};
    QList<OptionSpec> specs = hostSpecs(true);
    for (const auto& f : fields)
        specs.append({QString::fromLatin1(f.option), f.kind});
    // --order is the one filter with a range, 0 to 2; the other rows carry no limits.
    for (OptionSpec& s : specs)
        if (s.name == QLatin1String("--order")) s.min = 0, s.max = 2;
    const CommandLine line(args, specs);
    const HostOptions host = hostOptions(line);
    // A report needs at least one output file. This and the checks below return before HostRun
    // opens the database.
    if (!line.has(QStringLiteral("--pdf")) && !line.has(QStringLiteral("--xlsx"))) {
        err << "zanto-host report: " << hostmsg::text(Msg::ReportNothingToWrite) << "\n";
        return 1;
    }
    QStringList request;
    for (const auto& f : fields) {
        const QString option = QString::fromLatin1(f.option);
        if (!line.has(option)) continue;
        const QString value = line.text(option);
        // The request is joined with line feeds, so a value holding one would become two lines:
        // "A", a line feed and "pdf=x" would read as a second setting.
        if (value.contains(QLatin1Char('\n'))) fail(Msg::OptionOneLine, {option});
        request << QString::fromLatin1(f.name) + QLatin1Char('=') + value;
    }
    if (const text::OutputRefusal refused =
            text::refusedOutputs({{QStringLiteral("--pdf"), line.text(QStringLiteral("--pdf"))},
                                  {QStringLiteral("--xlsx"), line.text(QStringLiteral("--xlsx"))}},
                                 host.database);
        refused) {
        err << "zanto-host report: " << hostmsg::outputRefusal(refused) << "\n";
        return 2;
    }
    // No application of the host's own: the module makes one, offscreen when
    // there is no display, so the command runs from cron as well. Qt wants a
    // private runtime folder, which such a job may lack.
    QTemporaryDir runtime;
    // The variable is set before the module is loaded and only when it is empty, so a session's
    // own folder is kept. runtime is declared before run, so the folder is removed only after the
    // run has ended.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    HostRun run(host);
    run.bindModule();
    const auto r = run.module().command(zanto::kCommandRelatorioAgente, request.join(QLatin1Char('\n')));
    if (r.status == ZANTO_COMMAND_REFUSED) throw std::runtime_error(r.text.toStdString());
    // Three outcomes: a refusal has already thrown, done gives 0 and commits, and any other status
    // gives 1 and rolls back.
    const int status = r.status == ZANTO_COMMAND_DONE ? 0 : 1;
    run.finish(status == 0);
    return status;
}

// Windows need a screen that answers: Qt's default platform aborts on a
// display that is set but gone.
void requireAnsweringDisplay(const QString& what) {
    // Nothing to check when no screen is wanted or no display is set. A missing display is left to
    // the caller: gui refuses it, while the mirror preview falls back to files.
    if (!wantsScreen() || !hasDisplay()) return;
    const QString silent = silentDisplay();
    if (!silent.isEmpty()) fail(Msg::DisplayUnreachable, {what, silent});
}

int guiCommand(const QStringList& args, int& argc, char** argv) {
    const CommandLine line(args, hostSpecs(true));
    const HostOptions host = hostOptions(line);
    // Windows nobody can see would wait for ever.
    const QString what = QStringLiteral("gui");
    // Both display checks come before the QApplication is made, because a platform that cannot
    // start ends the process instead of throwing.
    if (wantsScreen() && !hasDisplay()) fail(Msg::GuiNeedsDisplay, {what});
    requireAnsweringDisplay(what);
    QApplication& app = hostApplication(argc, argv);
    // Asked again now that the application exists, and still before the database is opened.
    if (ui::isBatch()) fail(Msg::GuiNeedsDisplay, {what});
    HostRun run(host);
    // Bound before the window is built, since its menu entries call the module and use the session
    // directly.
    run.bindModule();
    MainWindow window(run, mirrorExports(run));
    window.show();
    const int status = app.exec();
    run.finish(status == 0);
    return status;
}

int soapCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    // The contracts are registered while the module loads; no database needed.
    const CommandLine line(
        args,
        {{QStringLiteral("--module")}, {QStringLiteral("--language"), OptionKind::WholeNumber, false, 1, 3}},
        2);
    // Not named again below, but it must stay in scope: its destructor unloads the module that
    // registered the contracts runSoapCommand works with.
    ModuleLoader module(line.text(QStringLiteral("--module"), ModuleLoader::defaultPath()));
    return runSoapCommand(line.positional(), out, err);
}

struct Command {
    const char* name;
    Msg usage;
};
// Names and usage texts only; the function behind each name is chosen in dispatch, so a new
// command has to be added in both places.
const Command commands[] = {{"init", Msg::UsageInit},     {"info", Msg::UsageInfo},
                            {"mirror", Msg::UsageMirror}, {"report", Msg::UsageReport},
                            {"gui", Msg::UsageGui},       {"soap", Msg::UsageSoap}};

// The match is exact and case-sensitive, so "Init" is unknown. The pointer returned refers to the
// constant table and stays valid.
const Command* findCommand(const QString& name) {
    for (const Command& c : commands)
        if (name == QLatin1String(c.name)) return &c;
    return nullptr;
}

// Passes the same two demo data limits whichever usage text is asked for.
QString usage(Msg id) {
    return hostmsg::text(
        id, {QString::number(hostdb::demoMaxScale), QString::number(hostdb::demoClientsPerScale)});
}

int dispatch(const QString& command, const QStringList& rest, int& argc, char** argv, QTextStream& out,
             QTextStream& err) {
    if (command == QLatin1String("init")) return initCommand(rest, out);
    if (command == QLatin1String("info")) return infoCommand(rest, out);
    if (command == QLatin1String("mirror")) return mirrorCommand(rest, argc, argv, out, err);
    if (command == QLatin1String("report")) return reportCommand(rest, err);
    if (command == QLatin1String("gui")) return guiCommand(rest, argc, argv);
    // Reached for soap alone, because runCommand lets through only names from the table. A name
    // added there without a branch here would run soap.
    return soapCommand(rest, out, err);
}

} // namespace

int runCommand(const QStringList& args, int& argc, char** argv, QTextStream& out, QTextStream& err) {
    // Comes first, so that help and the refusal of a bad command line are already in the language
    // asked for.
    hostmsg::setLanguage(hostmsg::languageAmong(args));
    if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("help")) {
        out << usage(Msg::UsageAll);
        // Asking for help is a success, while giving no command at all prints the same text but
        // counts as a refused command line.
        return args.isEmpty() ? 2 : 0;
    }
    const QString command = args[0];
    const Command* known = findCommand(command);
    if (!known) {
        err << "zanto-host: " << hostmsg::text(Msg::UnknownCommand, {command}) << "\n"
            << usage(Msg::UsageAll);
        return 2;
    }
    const QStringList rest = args.mid(1);
    // --help wins wherever it stands after the command, before the options are parsed, so it works
    // even beside wrong ones.
    if (rest.contains(QLatin1String("--help"))) {
        out << usage(known->usage) << "\n";
        return 0;
    }
    const bool preview = command == QLatin1String("mirror") && rest.contains(QLatin1String("--preview"));
    // Without a display the preview goes to the files, as in any batch run.
    if (preview) requireAnsweringDisplay(QStringLiteral("mirror --preview"));
    // Must precede dispatch, because Qt picks its platform when the QApplication is constructed.
    // gui is left out, as it always needs a real screen.
    if (command != QLatin1String("gui")) prepareBatchPlatform(preview);
    try {
        return dispatch(command, rest, argc, argv, out, err);
    } catch (const text::OptionError& e) {
        err << "zanto-host " << command << ": " << hostmsg::optionError(e) << "\n"
            << usage(known->usage) << "\n";
        return 2;
    }
}
