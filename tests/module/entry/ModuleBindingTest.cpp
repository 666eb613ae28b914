// The module as the host sees it: loaded with dlopen, bound to an open session
// through DBSync, released by LibExit.
#include "zanto/ModuleExports.h"

#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "hostdb/HostSchema.h"
#include "ui/Batch.h"
#include "ui/Guarded.h"

#include <QString>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// Drives the built shared library from the outside, calling it through the function pointers that
// LoadedModule looks up and judging it by the statuses and texts it returns. The ModuleBinding
// fixture plays the host: it opens an in-memory session, creates the host's tables and packages,
// and puts hand-over rows into zanto_session. A test then passes the session's handle to dbSync,
// reads the outcome through infoText or run, and ends with libExit. The module works on the host's
// own session, so effects such as deleted rows can be checked from both sides. A separate test
// checks the library's symbol table.
class LoadedModule {
public:
    LoadedModule() {
        // With ZANTO_BIN_DIR unset, qgetenv gives an empty array and the path becomes
        // /libzanto_module.so, so the load fails at once with dlerror's text.
        const QByteArray path = qgetenv("ZANTO_BIN_DIR") + "/libzanto_module.so";
        // RTLD_NOW resolves undefined symbols during the load, so an unresolved one fails here and
        // not in the middle of a test. RTLD_LOCAL keeps the library's names out of the global
        // lookup, which is why the entry points are fetched with dlsym.
        handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        // Throwing from the constructor means the destructor does not run, so dlclose is not
        // reached with a null handle.
        if (!handle) throw std::runtime_error(dlerror());
        // dlsym returns an untyped address, so the signature used by later calls comes from the
        // cast alone. A changed signature in the library has to be matched by these types; the
        // compiler cannot notice a difference.
        dbSync = reinterpret_cast<DBSyncFn>(dlsym(handle, zanto::kDBSync));
        libExit = reinterpret_cast<LibExitFn>(dlsym(handle, zanto::kLibExit));
        command = reinterpret_cast<ZantoModuleCommandFn>(dlsym(handle, zanto::kModuleCommand));
    }
    // The three function pointers lead into the library's code and must not be called after this.
    ~LoadedModule() { dlclose(handle); }

    void* handle;
    DBSyncFn dbSync;
    LibExitFn libExit;
    ZantoModuleCommandFn command;

    // The status is dropped here, so the text comes back whether the module is bound or refuses
    // because it is not.
    QString infoText() const { return run(zanto::kCommandInfo, nullptr).second; }
    // Status and text of one of the module's commands.
    std::pair<int, QString> run(const char* name, const char* request) const {
        // Starts as null so that a command which sets no text yields a null QString, which
        // compares equal to the QString() expected for a finished command.
        const char* text = nullptr;
        const int status = command(name, request, &text);
        // fromUtf8 copies the characters, so the returned text does not depend on how long the
        // module keeps its buffer.
        return {status, QString::fromUtf8(text)};
    }
};

class ModuleBinding : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("ZANTO_ROLE_PASSWORD", "senha-de-teste");
        // The steps build on each other: the company row needs the schema's table, and SET_EMPRESA
        // needs the installed package. That call makes company 1 the current one on this session,
        // which the tests later read back through the module.
        session = db::Session::openMemory();
        session->setUser(QStringLiteral("operador"));
        hostdb::createHostSchema(*session);
        hostdb::installHostObjects(*session);
        session->execute(QStringLiteral("insert into ZANTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) "
                                        "values (1, 'Laticínios Serra Azul')"));
        session->execute(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(1); END;"));
    }

    // Writes one row the way the host leaves its parameters. The order goes into N_VALUE,
    // independently of the order of insertion, so a test can insert rows shuffled.
    void handOver(const QString& name, const QString& value, int order) {
        session->execute(
            QStringLiteral("insert into zanto.zanto_session (NAME, C_VALUE, N_VALUE) values (:n, :v, :o)"),
            {{QStringLiteral("n"), db::Value::text(name)},
             {QStringLiteral("v"), db::Value::text(value)},
             {QStringLiteral("o"), db::Value::integer(order)}});
    }

    // Counts through its own Database attached to the session, without the module, so it also
    // works after libExit.
    int handOverRows() {
        db::Database host(QStringLiteral("HOST_CHECK"));
        host.attach(session->handle());
        db::Query q(host);
        // In LIKE only % and _ are wildcards; the asterisks are literal. The pattern therefore
        // needs the marker at the start: *BDE*LANGUAGE counts, OUTRA*BDE* does not.
        q.sql().add(QStringLiteral("select count(*) N from zanto.zanto_session where name like '*BDE*%'"));
        q.open();
        return int(q.fieldByName(QStringLiteral("N")).asInteger());
    }

    // Returns the first line that starts with the prefix, or a null string if there is none, so an
    // absent line shows up as a failed comparison.
    static QString line(const QString& text, const QString& prefix) {
        for (const QString& l : text.split(QLatin1Char('\n')))
            if (l.startsWith(prefix)) return l;
        return {};
    }

    // Declared before the module, so it is destroyed after it: the library is unloaded while the
    // host's session still exists.
    std::unique_ptr<db::Session> session;
    LoadedModule module;
};

// Rows are inserted with orders 2, 1, 3 and must come out as 1, 2, 3, so LANGUAGE precedes USER
// NAME. The marker is removed wherever it occurs in a name, not just at the start: *BDE*A*BDE*B
// becomes AB.
TEST_F(ModuleBinding, TakesOverHandOverRowsInOrderAndDeletesThem) {
    handOver(QStringLiteral("*BDE*USER NAME"), QStringLiteral("OPERADOR"), 2);
    handOver(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1);
    handOver(QStringLiteral("*BDE*A*BDE*B"), QStringLiteral("x"), 3);
    handOver(QStringLiteral("OUTRA*BDE*"), QStringLiteral("fica"), 4); // not a hand-over row
    module.dbSync(nullptr, session->handle(), nullptr);

    const QString info = module.infoText();
    EXPECT_EQ(line(info, QStringLiteral("parameters taken over:")),
              QStringLiteral("parameters taken over: LANGUAGE=3; USER NAME=OPERADOR; AB=x"));
    EXPECT_EQ(line(info, QStringLiteral("language:")), QStringLiteral("language: 3 English"));
    EXPECT_EQ(line(info, QStringLiteral("hand-over rows left:")), QStringLiteral("hand-over rows left: 0"));
    EXPECT_EQ(line(info, QStringLiteral("database user:")), QStringLiteral("database user: OPERADOR"));
    // The name comes back in capitals for ASCII letters only: the í of Laticínios stays small.
    EXPECT_EQ(line(info, QStringLiteral("current company:")),
              QString::fromUtf8("current company: 1 - LATICíNIOS SERRA AZUL"));
    module.libExit();
    // Asks the database itself, as a check on the count that the module reported about its own
    // work.
    EXPECT_EQ(handOverRows(), 0);
}

// A null value, a word, a fraction and the number 9 each end in language 1. The module is bound
// again in every round without a libExit in between; as each binding deletes the row it took, each
// round sees just its own value.
TEST_F(ModuleBinding, LanguageFallsBackToPortuguese) {
    for (const QString& value :
         {QString(), QStringLiteral("abc"), QStringLiteral("2.5"), QStringLiteral("9")}) {
        handOver(QStringLiteral("*BDE*LANGUAGE"), value, 1);
        module.dbSync(nullptr, session->handle(), nullptr);
        EXPECT_EQ(line(module.infoText(), QStringLiteral("language:")),
                  QStringLiteral("language: 1 Portuguese"))
            << value.toStdString();
    }
    // A leading blank does not make the value invalid: " 2" is read as 2.
    handOver(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral(" 2"), 1);
    module.dbSync(nullptr, session->handle(), nullptr);
    EXPECT_EQ(line(module.infoText(), QStringLiteral("language:")), QStringLiteral("language: 2 Spanish"));
    module.libExit();
}

// A new binding replaces the parameters instead of adding to them. LANGUAGE=3 from the first
// binding must not survive into the second, so the language returns to 1.
TEST_F(ModuleBinding, RebindingWithoutRowsEmptiesTheParametersAndKeepsWorking) {
    handOver(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1);
    handOver(QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("1"), 2);
    module.dbSync(nullptr, session->handle(), nullptr);
    EXPECT_EQ(line(module.infoText(), QStringLiteral("language:")), QStringLiteral("language: 3 English"));

    module.dbSync(nullptr, session->handle(), nullptr); // nothing handed over this time
    const QString info = module.infoText();
    EXPECT_EQ(line(info, QStringLiteral("parameters taken over:")),
              QStringLiteral("parameters taken over: "));
    EXPECT_EQ(line(info, QStringLiteral("language:")), QStringLiteral("language: 1 Portuguese"));
    // The company outlives the emptied parameters, DEFAULT COMPANY among them: it was set on the
    // host's session in SetUp.
    EXPECT_EQ(line(info, QStringLiteral("current company:")),
              QString::fromUtf8("current company: 1 - LATICíNIOS SERRA AZUL"));
    module.libExit();
}

// The name stays readable and only the value is hidden. The mask does not follow the value's
// length: seven letters go in, eight asterisks come out.
TEST_F(ModuleBinding, SecretsAreMaskedInTheDiagnostic) {
    handOver(QStringLiteral("*BDE*PASSWORD"), QStringLiteral("segredo"), 1);
    module.dbSync(nullptr, session->handle(), nullptr);
    const QString info = module.infoText();
    EXPECT_FALSE(info.contains(QStringLiteral("segredo")));
    EXPECT_TRUE(info.contains(QStringLiteral("PASSWORD=********")));
    module.libExit();
}

// The same exception is raised before and after libExit. While bound it prints the translated
// message; afterwards the raw text returns, with the code padded to five digits: 1476 becomes
// ORA-01476.
TEST_F(ModuleBinding, WhileBoundTheErrorWindowTranslatesEscapedExceptions) {
    module.dbSync(nullptr, session->handle(), nullptr);
    // Batch mode sends the message to standard error, where it can be captured, instead of opening
    // a window that would wait for a user.
    ui::setBatch(true);
    // Only one capture can be active at a time, so each one is closed by GetCapturedStderr before
    // the next begins.
    testing::internal::CaptureStderr();
    ui::handleException(db::DatabaseError(1476, QStringLiteral("divisor is equal to zero")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Mensagem: Divisão por zero.\n");

    // A window's handler that fails, as the host's menu runs it.
    testing::internal::CaptureStderr();
    // The failing statement still counts as done, with an empty result text: its error is reported
    // through the handler and not through the command's status.
    EXPECT_EQ(module.run(zanto::kCommandErro, "select to_number('abc') from dual"),
              std::make_pair(int(ZANTO_COMMAND_DONE), QString()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Mensagem: Número inválido: um valor informado não é um número.\n");
    // Nobody can pick a row without a screen.
    EXPECT_EQ(module
                  .run(zanto::kCommandPesquisa,
                       "janela=5\nsql=select CODIGO_CLIENTE, RAZAO_SOCIAL from ZANTO_FIN.CLIENTE")
                  .first,
              ZANTO_COMMAND_REFUSED);

    module.libExit();
    testing::internal::CaptureStderr();
    ui::handleException(db::DatabaseError(1476, QStringLiteral("divisor is equal to zero")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Erro: ORA-01476: divisor is equal to zero\n");
    // The batch setting is not part of the fixture and would otherwise carry over into later
    // tests.
    ui::resetBatch();
}

// What a command cannot start for comes back as a refusal with its reason,
// never as an exception across the module's boundary.
TEST_F(ModuleBinding, CommandsRefuseWhatTheyCannotRun) {
    // Each reason is a fragment that must occur in the returned text, not the whole text.
    const struct {
        const char* command;
        const char* request;
        const char* reason;
    } cases[] = {
        {"desconhecido", "", "no command named desconhecido"},
        {zanto::kCommandPesquisa, "janela=7\nsql=select 1 from dual", "no search window 7"},
        {zanto::kCommandPesquisa, "janela=5", "missing sql"},
        {zanto::kCommandPesquisa, "janela=5\nsql=select 1 from dual\nresultado=x", "resultado: not a number"},
        {zanto::kCommandPesquisa, "sem igual", "not NAME=value"},
        {zanto::kCommandErro, "", "no statement"},
        {zanto::kCommandRelatorioAgente, "agente=abc\npdf=/tmp/x.pdf", "agente: not a number: abc"},
        {zanto::kCommandRelatorioAgente, "classificacao=3\npdf=/tmp/x.pdf",
         "classificacao must be 0, 1 or 2"},
        {zanto::kCommandExportarAgente, "pdf=/tmp/x.pdf", "chosen in the export dialog"},
        {zanto::kCommandExportarAgente, "", "needs a screen"},
    };
    // Unbound, every command is refused.
    EXPECT_EQ(
        module.run(zanto::kCommandErro, "select to_number('abc') from dual"),
        std::make_pair(int(ZANTO_COMMAND_REFUSED), QStringLiteral("module: not bound (DBSync has not run)")));
    // From here on the module is bound, so a refusal comes from the command or its request and no
    // longer from the unbound state checked above.
    module.dbSync(nullptr, session->handle(), nullptr);
    // Batch mode stands for the absent screen, which the last case is refused for.
    ui::setBatch(true);
    for (const auto& c : cases) {
        const auto [status, text] = module.run(c.command, c.request);
        EXPECT_EQ(status, ZANTO_COMMAND_REFUSED) << c.command << " " << c.request;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.reason))) << text.toStdString();
    }
    // A null request is an empty one; a null result pointer is allowed.
    EXPECT_EQ(module.command(zanto::kCommandRelatorioAgente, nullptr, nullptr), ZANTO_COMMAND_NOTHING);
    ui::resetBatch();
    module.libExit();
}

// The handle is the address of a plain int. The binding must reject it with a DatabaseError, and
// libExit must still be callable after the failed attempt.
TEST_F(ModuleBinding, RefusesAHandleOfAnotherSessionManager) {
    int notASession = 0;
    EXPECT_THROW(module.dbSync(nullptr, &notASession, nullptr), db::DatabaseError);
    module.libExit();
}

// After libExit the library is still loaded, so infoText can be called and answers with the
// unbound text.
TEST_F(ModuleBinding, LibExitReleasesTheModuleAndLeavesTheHostSessionOpen) {
    handOver(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("1"), 1);
    module.dbSync(nullptr, session->handle(), nullptr);
    module.libExit();
    EXPECT_TRUE(module.infoText().startsWith(QStringLiteral("module: not bound")));
    // The host's session was adopted, never closed: it still answers.
    EXPECT_EQ(handOverRows(), 0);
    // Needs no expectation: a closed session would make execute throw, and an uncaught exception
    // fails the test.
    session->execute(QStringLiteral("insert into ZANTO.CLAUSULA_IN (CHAVE, NUMERO) values (1, 10)"));
}

} // namespace

namespace {

// Compares the whole list, so an entry point that disappears and a symbol that leaks out both fail
// the test.
TEST(ModuleExportTable, ExportsExactlyTheEntryPoints) {
    const QByteArray path = qgetenv("ZANTO_BIN_DIR") + "/libzanto_module.so";
    // nm -D reads the dynamic symbols and --defined-only drops the imported ones. Its error output
    // is merged into the pipe, so it is read here as well.
    FILE* pipe = popen(("nm -D --defined-only " + path + " 2>&1").constData(), "r");
    ASSERT_NE(pipe, nullptr);
    QStringList exported;
    char line[512];
    while (fgets(line, sizeof line, pipe)) {
        // A defined symbol is printed as address, type and name. simplified() also strips the
        // line's newline, so the name in the third part is clean for comparison.
        const QStringList parts = QString::fromUtf8(line).simplified().split(QLatin1Char(' '));
        // Symbols of the library's own code; linker markers (_end, ...) are no exports.
        if (parts.size() == 3 && parts[1] != QLatin1String("B") && parts[1] != QLatin1String("D"))
            exported << parts[2];
    }
    // A failed nm would leave a short or empty list; its exit status is checked first so that the
    // failure is reported as such.
    ASSERT_EQ(pclose(pipe), 0);
    // QString sorts by character code, capitals before small letters and the underscore before
    // small letters. The expected list follows that order: LibExit before ex_impressao_nota_...,
    // and that before ex_impressaonota....
    exported.sort();
    EXPECT_EQ(exported,
              QStringList({QStringLiteral("DBSync"), QStringLiteral("Ex_F_RClienteRepresentante"),
                           QStringLiteral("LibExit"), QStringLiteral("ex_impressao_nota_espelho_bremoza"),
                           QStringLiteral("ex_impressao_nota_espelho_dravolin"),
                           QStringLiteral("ex_impressao_nota_espelho_morvane"),
                           QStringLiteral("ex_impressao_nota_espelho_quintavell"),
                           QStringLiteral("ex_impressaonotaespelhopelor"),
                           QStringLiteral("zanto_module_command")}));
}

} // namespace
