// zanto-host run as a person would run it: init a database, then bind the
// module and ask what it is bound to.
#include "HostProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Result = testsupport::HostRun;
using testsupport::hostEnvironment;
using testsupport::runProgram;

// Every case starts from a database that the program under test has just created in a temporary
// folder, so a broken init fails them all.
class HostCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The variable must name the build's output folder; when it is unset the path becomes
        // "/zanto-host".
        bin = qEnvironmentVariable("ZANTO_BIN_DIR");
        host = bin + QStringLiteral("/zanto-host");
        // Only a path so far: init creates the folder, and the cases put their other output beside
        // it in dir.
        database = dir.path() + QStringLiteral("/db");
        const Result init = runProgram(host, {QStringLiteral("init"), QStringLiteral("--db"), database});
        // A fatal failure in SetUp keeps the test body from running, so no case works on a
        // half-made database.
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    }

    QString bin, host, database;
    QTemporaryDir dir;
};

TEST_F(HostCommands, InfoReportsTheBindingInEnglishWithNoRowsLeft) {
    const Result r = runProgram(host, {QStringLiteral("info"), QStringLiteral("--db"), database,
                                       QStringLiteral("--language"), QStringLiteral("3")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("language: 3 English"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("hand-over rows left: 0"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("translation file: none"))) << r.out.toStdString();
    // The exit code alone would not show a complaint written to stderr while the module is being
    // shut down, so the text is searched as well.
    EXPECT_FALSE(r.err.contains(QStringLiteral("dxFinalize"))) << r.err.toStdString();
}

// SetUp has already filled this folder, so the second init must stop with an error and not write
// over it.
TEST_F(HostCommands, InitRefusesAFolderInUse) {
    const Result r = runProgram(host, {QStringLiteral("init"), QStringLiteral("--db"), database});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("não está vazia"))) << r.err.toStdString();
}

TEST_F(HostCommands, TranslationFileBesideTheExecutableSelectsItsSecondLanguage) {
    // A copy of the host in a folder of its own, with a translation file.
    QTemporaryDir hostDir;
    // The translation file is looked for beside the executable, so a copy keeps it away from the
    // build folder, where the other cases would find it too.
    const QString copy = hostDir.path() + QStringLiteral("/zanto-host");
    ASSERT_TRUE(QFile::copy(host, copy));
    // The copy has to be executable, like the program it came from.
    QFile::setPermissions(copy, QFile::permissions(host));
    QFile ini(hostDir.path() + QStringLiteral("/traducaodevexpress.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The order of the sections matters: no language is passed below, and the second section's
    // name is the one expected. The escapes are the UTF-8 bytes of ê, and the last one ends before
    // the s because that is no hex digit.
    ini.write("[English]\nsdxGridNoDataInfo=<No data to display>\n[Portugu\xc3\xaas (Brasil)]\n"
              "sdxGridNoDataInfo=<Sem dados para exibir>\n");
    // Closing writes out the buffered text before the other process reads the file.
    ini.close();

    // The copy's folder holds no module library, so its path is given explicitly.
    const Result r =
        runProgram(copy, {QStringLiteral("info"), QStringLiteral("--db"), database,
                          QStringLiteral("--module"), bin + QStringLiteral("/libzanto_module.so")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QString::fromUtf8("(language \"Português (Brasil)\")")))
        << r.out.toStdString();
}

// Uses a real library of the build that lacks the entry point, so the message has to name the
// missing export DBSync and not a file that cannot be found.
TEST_F(HostCommands, AModuleWithoutTheExportsIsRefused) {
    const Result r = runProgram(host, {QStringLiteral("info"), QStringLiteral("--db"), database,
                                       QStringLiteral("--module"), bin + QStringLiteral("/libzanto_db.so")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("não exporta DBSync"))) << r.err.toStdString();
}

} // namespace

namespace {

// Both kinds of environment must end in an exit code of 1 and a message, not in a process that
// hangs.
TEST_F(HostCommands, GuiWithoutADisplayRefusesInsteadOfWaiting) {
    for (bool onAServer : {false, true}) {
        const Result r =
            runProgram(host, {QStringLiteral("gui"), QStringLiteral("--db"), database}, onAServer);
        EXPECT_EQ(r.exitCode, 1) << onAServer;
        EXPECT_TRUE(r.err.contains(QStringLiteral("gui precisa de uma tela"))) << r.err.toStdString();
    }
}

// Every batch command on a machine without a display: it runs, and says
// nothing on stderr (no platform plugin abort, no runtime-folder warning).
TEST_F(HostCommands, BatchCommandsRunWithoutADisplayAndQuietly) {
    const QString pdf = dir.filePath(QStringLiteral("espelho.pdf"));
    const QStringList commands[] = {
        {QStringLiteral("init"), QStringLiteral("--db"), dir.filePath(QStringLiteral("outra"))},
        {QStringLiteral("info"), QStringLiteral("--db"), database},
        {QStringLiteral("mirror"), QStringLiteral("--db"), database, QStringLiteral("--layout"),
         QStringLiteral("pelor"), QStringLiteral("--invoices"), QStringLiteral("1"), QStringLiteral("--pdf"),
         pdf},
        {QStringLiteral("soap"), QStringLiteral("list")},
    };
    // A server without a display, and a session whose display has gone away
    // (DISPLAY still names it): neither may reach the commands that draw nothing.
    QProcessEnvironment goneDisplay = hostEnvironment(true);
    // Leaves DISPLAY set but pointing to a display number that nothing is expected to serve, so an
    // attempt to connect would fail.
    goneDisplay.insert(QStringLiteral("DISPLAY"), QStringLiteral(":64999"));
    const QProcessEnvironment environments[] = {hostEnvironment(true), goneDisplay};
    for (const QProcessEnvironment& env : environments) {
        // Clears the previous round's output: init refuses a folder that is not empty, and an old
        // PDF would satisfy the check after the loop.
        QFile::remove(pdf);
        QDir(dir.filePath(QStringLiteral("outra"))).removeRecursively();
        for (const QStringList& args : commands) {
            const Result r = runProgram(host, args, env);
            // The DISPLAY value comes first so that a failure tells which of the two environments
            // it happened in.
            const std::string what = env.value(QStringLiteral("DISPLAY")).toStdString() + " " +
                                     args.join(QLatin1Char(' ')).toStdString();
            EXPECT_EQ(r.exitCode, 0) << what << ": " << r.err.toStdString();
            // Even a warning from a run that succeeded fails here, since cron would mail it.
            EXPECT_EQ(r.err, QString()) << what;
        }
        EXPECT_TRUE(QFile::exists(pdf));
    }
}

} // namespace
