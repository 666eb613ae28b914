// zanto-host run as a program by a script at night: command lines it must
// refuse, a database an init left half-made, a display that does not answer,
// and one language per run.
#include "HostProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using Result = testsupport::HostRun;
using testsupport::runHost;

// One complete database serves the whole suite. Tests that need a broken, absent or new one use
// other names inside the same temporary folder.
class HostCommandLine : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Held by pointer so that TearDownTestSuite decides when the folder goes, instead of the
        // end of the program.
        dir = new QTemporaryDir;
        // A folder given as a relative name lands here, not in the sources.
        QDir::setCurrent(dir->path());
        database = dir->filePath(QStringLiteral("db"));
        const Result init = runHost({QStringLiteral("init"), QStringLiteral("--db"), database}, true);
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    }
    static void TearDownTestSuite() {
        // Leaves the folder before it is deleted, or the process would be left with a working
        // directory that no longer exists.
        QDir::setCurrent(QDir::tempPath());
        delete dir;
        dir = nullptr;
    }

    // Gives the full path in the temporary folder. That folder is also the working directory, so
    // file("novo") and a bare novo on a command line are the same place.
    static QString file(const char* name) { return dir->filePath(QString::fromLatin1(name)); }

    // init under a file-size limit: it dies (SIGXFSZ) or fails half-way.
    static void brokenInit(const QString& folder) {
        QProcess p;
        p.setProcessEnvironment(testsupport::hostEnvironment(true));
        // Runs in the child between fork and exec. The limit therefore binds the init process and
        // not the test itself, and it survives the exec.
        p.setChildProcessModifier([] {
            // 262144 bytes for each file, not for the folder as a whole: init is stopped at the
            // first file that would grow beyond that.
            const rlimit limit{256 * 1024, 256 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        p.start(testsupport::hostProgram(), {QStringLiteral("init"), QStringLiteral("--db"), folder});
        ASSERT_TRUE(p.waitForFinished(600000));
        // A death by signal and a normal exit with an error code both count. Only a clean exit
        // with 0 is wrong, since the tests would then have no half-made database to look at.
        ASSERT_FALSE(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) << "init was to fail";
    }

    static QTemporaryDir* dir;
    static QString database;
};
QTemporaryDir* HostCommandLine::dir = nullptr;
QString HostCommandLine::database;

// Splits at spaces and drops empty pieces, so it can express neither an empty argument nor one
// with a space inside. Command lines with a temporary path or an empty value are therefore built
// as lists.
QStringList words(const char* line) {
    return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
}

// Each mistake is told in one line naming the option, then the command's
// usage; exit 2; nothing is created or written.
TEST_F(HostCommandLine, RefusesUnknownMissingAndMistypedOptions) {
    const QString pdf = file("r.pdf");
    // Each case pairs a command line with the option its first error line must name. The large
    // scales are readable as 32-bit integers and must be refused for their range, while abc, 5x
    // and um are not whole numbers at all. In "--db --scale" the second word is an option, so --db
    // has no value.
    const struct {
        QStringList args;
        const char* named;
    } cases[] = {
        {words("init --db novo --sacle 3"), "--sacle"},
        {words("init --db --scale"), "--db"},
        {words("init --db novo --scale abc"), "--scale"},
        {words("init --db novo --scale 2147483647"), "--scale"},
        {words("init --db novo --scale 21474837"), "--scale"},
        {words("init --db novo --scale 0"), "--scale"},
        {words("init --db novo --seed -1"), "--seed"},
        {words("init --db novo --db outro"), "--db"},
        {QStringList{QStringLiteral("report"), QStringLiteral("--db"), database, QStringLiteral("--agnet"),
                     QStringLiteral("5"), QStringLiteral("--pdf"), pdf},
         "--agnet"},
        {QStringList{QStringLiteral("report"), QStringLiteral("--db"), database, QStringLiteral("--agent"),
                     QStringLiteral("5x"), QStringLiteral("--pdf"), pdf},
         "--agent"},
        {QStringList{QStringLiteral("report"), QStringLiteral("--db"), database, QStringLiteral("--pdf"),
                     QString()},
         "--pdf"},
        {QStringList{QStringLiteral("report"), QStringLiteral("--db"), database, QStringLiteral("--pdf"), pdf,
                     QStringLiteral("--xlsx")},
         "--xlsx"},
        {QStringList{QStringLiteral("report"), QStringLiteral("--db"), database, QStringLiteral("--order"),
                     QStringLiteral("3"), QStringLiteral("--pdf"), pdf},
         "--order"},
        {QStringList{QStringLiteral("info"), QStringLiteral("--db"), database, QStringLiteral("--language"),
                     QStringLiteral("9")},
         "--language"},
        {QStringList{QStringLiteral("info"), QStringLiteral("--db"), database, QStringLiteral("--company"),
                     QStringLiteral("um")},
         "--company"},
        {words("info --user ZANTO"), "--db"},
        {QStringList{QStringLiteral("mirror"), QStringLiteral("--db"), database, QStringLiteral("--layout"),
                     QStringLiteral("pelor"), QStringLiteral("--invoices"), QStringLiteral("1"),
                     QStringLiteral("--txt"), file("m.txt")},
         "--txt"},
        {QStringList{QStringLiteral("mirror"), QStringLiteral("--db"), database, QStringLiteral("--layout"),
                     QStringLiteral("pelor"), QStringLiteral("--invoices"), QStringLiteral("1"),
                     QStringLiteral("--numero-controle"), QStringLiteral("nan")},
         "--numero-controle"},
        {QStringList{QStringLiteral("gui"), QStringLiteral("--db"), database, QStringLiteral("--usr"),
                     QStringLiteral("x")},
         "--usr"},
        {words("soap list --verbose"), "--verbose"},
    };
    for (const auto& c : cases) {
        const Result r = runHost(c.args, true);
        const std::string what = c.args.join(u' ').toStdString();
        // 2 stands for a mistaken command line; the tests below expect 1 when the command line is
        // sound but the work cannot be done.
        EXPECT_EQ(r.exitCode, 2) << what << "\n" << r.err.toStdString();
        const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
        // Asserted and not just expected, because the next checks index both lines.
        ASSERT_EQ(lines.size(), 2) << what << "\n" << r.err.toStdString();
        EXPECT_TRUE(lines[0].contains(QString::fromLatin1(c.named))) << what << "\n" << r.err.toStdString();
        // The usage must be that of the command given: for "soap list --verbose" the line starts
        // with "uso: zanto-host soap".
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("uso: zanto-host ") + c.args[0]))
            << what << "\n"
            << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << what;
    }
    // Several cases name novo with one mistake beside it, so its absence shows that the whole line
    // is checked before the folder is made.
    EXPECT_FALSE(QFile::exists(file("novo")));
    // Would exist if "init --db --scale" had taken the option for the folder's name.
    EXPECT_FALSE(QFile::exists(file("--scale")));
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(file("m.txt")));
}

// The bound of --scale is told where the scale is asked for.
TEST_F(HostCommandLine, InitSaysTheBoundOfItsScale) {
    // 1001 is the first value past the bound. Language 3 is English, so both the error and the
    // usage line are expected in English here.
    const Result r = runHost(words("init --db novo --scale 1001 --language 3"), true);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--scale takes 1 to 1000"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("(N from 1 to 1000)"))) << r.err.toStdString();
    // Run without --language, so the same bound is expected in Portuguese.
    EXPECT_TRUE(runHost({QStringLiteral("help")}).out.contains(QStringLiteral("N de 1 a 1000")));
    // Help that was asked for is not an error: exit 0, and the usage goes to standard output
    // instead of standard error.
    const Result help = runHost(words("init --help"), true);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("uso: zanto-host init"))) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("N de 1 a 1000"))) << help.out.toStdString();
}

// A killed or failed init leaves a folder that says what it is: other
// commands name the cause and the remedy, and init makes it anew.
TEST_F(HostCommandLine, AHalfMadeDatabaseIsToldAndRedone) {
    const QString folder = file("metade");
    // Leaves the folder as a stopped init would; all steps below work on this one folder, so their
    // order matters.
    brokenInit(folder);
    const QStringList commands[] = {
        {QStringLiteral("info"), QStringLiteral("--db"), folder},
        {QStringLiteral("report"), QStringLiteral("--db"), folder, QStringLiteral("--pdf"),
         file("metade.pdf")},
        {QStringLiteral("mirror"), QStringLiteral("--db"), folder, QStringLiteral("--layout"),
         QStringLiteral("pelor"), QStringLiteral("--invoices"), QStringLiteral("1"), QStringLiteral("--pdf"),
         file("metade.pdf")},
    };
    // The three commands must give the same answer: exit 1, the word for incomplete, and the init
    // command with this very folder, ready to be repeated.
    for (const QStringList& args : commands) {
        const Result r = runHost(args, true);
        EXPECT_EQ(r.exitCode, 1) << args[0].toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("incompleta"))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("zanto-host init --db ") + folder)) << r.err.toStdString();
        // The database layer's own error must not show through; the user is told the cause in
        // plain words.
        EXPECT_FALSE(r.err.contains(QStringLiteral("ORA-"))) << r.err.toStdString();
    }
    // Report and mirror were both given this name, so one check covers the two.
    EXPECT_FALSE(QFile::exists(file("metade.pdf")));

    // While an init holds the folder, another one leaves it alone.
    QFile mark(QDir(folder).filePath(QStringLiteral("INIT_UNFINISHED")));
    // Opening read-only does not create the file, so this also asserts that the stopped init left
    // its mark behind.
    ASSERT_TRUE(mark.open(QIODevice::ReadOnly));
    // Plays the part of a running init by holding the lock on its mark. LOCK_NB makes the test
    // fail at once instead of hanging if something else still has the lock.
    ASSERT_EQ(flock(mark.handle(), LOCK_EX | LOCK_NB), 0);
    const Result busy = runHost({QStringLiteral("init"), QStringLiteral("--db"), folder}, true);
    EXPECT_EQ(busy.exitCode, 1);
    EXPECT_TRUE(busy.err.contains(QStringLiteral("sendo criada por outro init"))) << busy.err.toStdString();
    // Closing the file gives up the lock. It must happen before the next init, which would
    // otherwise be turned away like the one above.
    mark.close();

    // Nothing is cleaned up beforehand: init itself has to replace what the stopped run left in
    // the folder.
    const Result redo = runHost({QStringLiteral("init"), QStringLiteral("--db"), folder}, true);
    ASSERT_EQ(redo.exitCode, 0) << redo.err.toStdString();
    // An exit code of 0 from init is not taken as proof; another command must be able to open the
    // result.
    const Result info = runHost({QStringLiteral("info"), QStringLiteral("--db"), folder}, true);
    EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
    // A whole database stays refused.
    const Result again = runHost({QStringLiteral("init"), QStringLiteral("--db"), folder}, true);
    // The folder now holds a finished database, and init refuses it as not empty instead of making
    // it anew.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("não está vazia"))) << again.err.toStdString();
}

// A path with no database in it, absent or an empty folder: the remedy, not
// a missing schema file.
TEST_F(HostCommandLine, NoDatabaseSaysHowToMakeOne) {
    const QString empty = file("vazia");
    ASSERT_TRUE(QDir().mkpath(empty));
    // An existing empty folder and a path that does not exist must give the same message, which
    // differs only in the path.
    for (const QString& path : {empty, file("ausente")}) {
        const Result r = runHost({QStringLiteral("info"), QStringLiteral("--db"), path}, true);
        EXPECT_EQ(r.exitCode, 1);
        // Compared as a whole, so any extra line fails. A single arg() fills both places marked
        // %1, the path and the suggested command.
        EXPECT_EQ(r.err,
                  QStringLiteral("zanto-host: não há base em %1 (crie-a com: zanto-host init --db %1)\n")
                      .arg(path));
    }
    // Asking about a database must not create its folder as a side effect.
    EXPECT_FALSE(QFile::exists(file("ausente")));
}

// DISPLAY names a display nobody serves: one line, exit 1, no abort.
TEST_F(HostCommandLine, ADisplayThatDoesNotAnswerIsToldInOneLine) {
    // The usual environment with only DISPLAY changed, so a failure can come only from the
    // display.
    QProcessEnvironment gone = testsupport::hostEnvironment(true);
    gone.insert(QStringLiteral("DISPLAY"), QStringLiteral(":64999"));
    // Two ways to need a window: the interactive program, and the preview of a command that
    // otherwise runs without one.
    const QStringList commands[] = {
        {QStringLiteral("gui"), QStringLiteral("--db"), database},
        {QStringLiteral("mirror"), QStringLiteral("--db"), database, QStringLiteral("--layout"),
         QStringLiteral("pelor"), QStringLiteral("--invoices"), QStringLiteral("1"),
         QStringLiteral("--preview")},
    };
    for (const QStringList& args : commands) {
        // Started through runProgram because the changed environment has to be passed along.
        const Result r = testsupport::runProgram(testsupport::hostProgram(), args, gone);
        EXPECT_EQ(r.exitCode, 1) << args[0].toStdString() << "\n" << r.err.toStdString();
        // One line break means one finished line, without toolkit messages around it.
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
        // The display's name must appear, so the reader can see which setting is meant.
        EXPECT_TRUE(r.err.contains(QStringLiteral(":64999"))) << r.err.toStdString();
    }
}

// Messages follow --language, Portuguese by default, and never mix.
TEST_F(HostCommandLine, OneLanguagePerRun) {
    // An empty file that stands where a database folder is expected. Opening it for writing is
    // enough to create it.
    QFile plain(file("x.bin"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The first two rows are equal but for the option, which pins language 1 as the default.
    // Portuguese and Spanish share "falta --db", so that text cannot tell them apart; the foreign
    // words can, as with arquivo against archivo.
    const struct {
        const char* language; // nullptr: the default
        const char* unknown;
        const char* required;
        const char* isAFile;
        const char* foreign[3]; // words of the other languages
    } languages[] = {
        {nullptr,
         "opção desconhecida: --sacle",
         "falta --db",
         "é um arquivo",
         {"option", "usage", "archivo"}},
        {"1", "opção desconhecida: --sacle", "falta --db", "é um arquivo", {"option", "usage", "archivo"}},
        {"2", "opción desconocida: --sacle", "falta --db", "es un archivo", {"option", "usage", "arquivo"}},
        {"3", "unknown option --sacle", "option --db is required", "is a file", {"falta", "uso:", "arquivo"}},
    };
    for (const auto& l : languages) {
        // For the default nothing is added to the command line, not even an empty argument.
        const QStringList language =
            l.language ? QStringList{QStringLiteral("--language"), QString::fromLatin1(l.language)}
                       : QStringList{};
        // In order: an unknown option, a missing --db, then a file given as the database to info
        // and to report. The loop below pairs them by index with the expected texts, so both lists
        // must keep this order.
        const Result runs[] = {
            runHost(QStringList{QStringLiteral("init"), QStringLiteral("--db"), file("novo"),
                                QStringLiteral("--sacle"), QStringLiteral("1")} +
                        language,
                    true),
            runHost(
                QStringList{QStringLiteral("mirror"), QStringLiteral("--layout"), QStringLiteral("pelor")} +
                    language,
                true),
            runHost(QStringList{QStringLiteral("info"), QStringLiteral("--db"), file("x.bin")} + language,
                    true),
            runHost(QStringList{QStringLiteral("report"), QStringLiteral("--db"), file("x.bin"),
                                QStringLiteral("--pdf"), file("x.pdf")} +
                        language,
                    true),
        };
        // The last two runs make the same mistake through different commands and must be told the
        // same.
        const char* expected[] = {l.unknown, l.required, l.isAFile, l.isAFile};
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(runs[i].err.contains(QString::fromUtf8(expected[i])))
                << (l.language ? l.language : "default") << "\n"
                << runs[i].err.toStdString();
            EXPECT_FALSE(runs[i].err.contains(QStringLiteral("ORA-"))) << runs[i].err.toStdString();
            // Only runs 2 and 3 were given x.bin, so the first two are exempt from naming it.
            EXPECT_TRUE(runs[i].err.contains(file("x.bin")) || i < 2) << "names the path";
            // One foreign word is enough to fail, which catches a message that is translated only
            // in part.
            for (const char* word : l.foreign)
                EXPECT_FALSE(runs[i].err.contains(QString::fromLatin1(word)))
                    << (l.language ? l.language : "default") << "\n"
                    << runs[i].err.toStdString();
        }
    }

    // A separate program, found through ZANTO_BIN_DIR, which must be set for this test. It gets
    // the same file as its database and no language option.
    const testsupport::HostRun zsql = testsupport::runProgram(
        qEnvironmentVariable("ZANTO_BIN_DIR") + QStringLiteral("/zsql"),
        {QStringLiteral("--db"), file("x.bin"), QStringLiteral("-e"), QStringLiteral("select 1 from dual")});
    EXPECT_EQ(zsql.exitCode, 1);
    // Its whole error output is compared, in English and with the path filled in.
    EXPECT_EQ(zsql.err,
              QStringLiteral("zsql: --db %1 is a file, not a database folder\n").arg(file("x.bin")));
}

// A file the run did not write is not listed as written, however an old
// file of that name looks; the message names the option and the path.
TEST_F(HostCommandLine, MirrorListsOnlyWhatItWrote) {
    // A folder takes the place of the output file. It exists under that name but cannot be written
    // as a file, so a check for mere existence would wrongly count it as output.
    const QString folder = file("uma-pasta");
    ASSERT_TRUE(QDir().mkpath(folder));
    const Result r =
        runHost({QStringLiteral("mirror"), QStringLiteral("--db"), database, QStringLiteral("--layout"),
                 QStringLiteral("pelor"), QStringLiteral("--invoices"), QStringLiteral("1"),
                 QStringLiteral("--text"), folder},
                true);
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    // Standard output is where the written files are listed, so the path must not turn up there.
    EXPECT_FALSE(r.out.contains(folder)) << r.out.toStdString();
    // Option and path are expected side by side, which shows which of several outputs failed.
    EXPECT_TRUE(r.err.contains(QStringLiteral("--text ") + folder)) << r.err.toStdString();
}

} // namespace
