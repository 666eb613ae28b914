// zsql run as a program: output format, binds, scripts and exit codes.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Starts zsql as a separate process for each run and checks its exit code, standard output and
// standard error. A :memory: base lasts for one run only, so the test that needs data to outlive a
// run uses a path in a temporary directory. In these tests exit code 0 means success, 1 an error
// from the database, and 2 a refusal by zsql itself, over its arguments, a script it cannot split
// or a library it cannot use.
struct ZsqlRun {
    int exitCode;
    QString out;
    QString err;
};

// Blocks until the program ends or a minute has passed, and reads both streams afterwards as
// UTF-8.
ZsqlRun zsql(const QStringList& args, const QString& extensions = QString(), const QByteArray& input = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set on each run, so the argument replaces a value inherited from the environment of the
    // tests.
    env.insert(QStringLiteral("ZANTO_DB_EXTENSIONS"), extensions);
    p.setProcessEnvironment(env);
    // ZANTO_BIN_DIR must name the directory of the program. The arguments go as a list without a
    // shell, so the quotes in the SQL need no escaping.
    p.start(qEnvironmentVariable("ZANTO_BIN_DIR") + QStringLiteral("/zsql"), args);
    p.write(input);
    // Gives the program its end of input; a run that reads its script from standard input would
    // otherwise wait for more.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    // exitCode() means something only after a normal exit, so a crash is reported as -1, a code no
    // test expects.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(Zsql, PrintsRowsTabSeparated) {
    // The statements run in order in one session, and --now fixes SYSDATE so that the output can
    // be compared exactly.
    const ZsqlRun r =
        zsql({QStringLiteral("--db"), QStringLiteral(":memory:"), QStringLiteral("--user"),
              QStringLiteral("maria"), QStringLiteral("--now"), QStringLiteral("2023-03-15 14:30:05"),
              QStringLiteral("-e"),
              QStringLiteral("CREATE TABLE ZANTO.T (N NUMBER(10), V NUMBER(12,2), D DATE, S VARCHAR2(20))"),
              QStringLiteral("-e"),
              QStringLiteral("INSERT INTO ZANTO.T (N, V, D, S) VALUES (1, 2.50, SYSDATE, 'Ação')"),
              QStringLiteral("-e"), QStringLiteral("INSERT INTO ZANTO.T (N, V) VALUES (2, 3)"),
              QStringLiteral("-e"),
              QStringLiteral("SELECT N, V, D, S \"Texto\", USER U FROM ZANTO.T ORDER BY N")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Only the query prints. 2.50 loses its trailing zero, a NULL leaves its field empty between
    // the tabs, the quoted alias keeps its case, and the user given as maria is reported in
    // capitals.
    EXPECT_EQ(r.out, QStringLiteral("N\tV\tD\tTexto\tU\n"
                                    "1\t2.5\t2023-03-15 14:30:05\tAção\tMARIA\n"
                                    "2\t3\t\t\tMARIA\n"));
}

TEST(Zsql, BindsByName) {
    // Each option gives its bind a type: text, number or NULL. As a number q doubles from 0.125 to
    // 0.25, and the NULL makes NVL fall back to 'vazio'.
    const ZsqlRun r =
        zsql({QStringLiteral("--db"), QStringLiteral(":memory:"), QStringLiteral("--bind"),
              QStringLiteral("nome=Zé"), QStringLiteral("--bind-num"), QStringLiteral("q=0.125"),
              QStringLiteral("--bind-null"), QStringLiteral("nada"), QStringLiteral("-e"),
              QStringLiteral("SELECT :nome NOME, :q * 2 DOBRO, NVL(:nada, 'vazio') N FROM DUAL")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("NOME\tDOBRO\tN\nZé\t0.25\tvazio\n"));

    const ZsqlRun unbound = zsql({QStringLiteral("--db"), QStringLiteral(":memory:"), QStringLiteral("-e"),
                                  QStringLiteral("SELECT :x FROM DUAL")});
    EXPECT_EQ(unbound.exitCode, 1);
    EXPECT_EQ(unbound.err, QStringLiteral("ORA-01008: not all variables bound\n"));
}

TEST(Zsql, FirstErrorRollsBackEverything) {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("base"));
    // The base does not exist yet, and without --create zsql reports that instead of making one.
    const ZsqlRun missing =
        zsql({QStringLiteral("--db"), db, QStringLiteral("-e"), QStringLiteral("SELECT 1 FROM DUAL")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith(QStringLiteral("ORA-12154"))) << missing.err.toStdString();

    // The later runs need this base, hence ASSERT. No COMMIT is given: a run that ends well keeps
    // its work, as the last query shows.
    ASSERT_EQ(
        zsql({QStringLiteral("--db"), db, QStringLiteral("--create"), QStringLiteral("-e"),
              QStringLiteral("CREATE TABLE ZANTO_FIN.CLIENTE (CODIGO NUMBER(10) PRIMARY KEY)"),
              QStringLiteral("-e"), QStringLiteral("INSERT INTO ZANTO_FIN.CLIENTE (CODIGO) VALUES (1)")})
            .exitCode,
        0);
    // Row 2 is inserted before the failing query and row 3 would come after it. Neither may
    // remain, so the error both undoes earlier work and stops the rest.
    const ZsqlRun failed =
        zsql({QStringLiteral("--db"), db, QStringLiteral("-e"),
              QStringLiteral("INSERT INTO ZANTO_FIN.CLIENTE (CODIGO) VALUES (2)"), QStringLiteral("-e"),
              QStringLiteral("SELECT * FROM ZANTO_FIN.NAO_EXISTE"), QStringLiteral("-e"),
              QStringLiteral("INSERT INTO ZANTO_FIN.CLIENTE (CODIGO) VALUES (3)")});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err, QStringLiteral("ORA-00942: table or view does not exist\n"));
    // A fresh process sees only what was really stored.
    const ZsqlRun after = zsql({QStringLiteral("--db"), db, QStringLiteral("-e"),
                                QStringLiteral("SELECT CODIGO FROM ZANTO_FIN.CLIENTE ORDER BY CODIGO")});
    EXPECT_EQ(after.out, QStringLiteral("CODIGO\n1\n"));
}

TEST(Zsql, RunsScripts) {
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("schema.sql"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Probes where statements end: not at a line break, not at the semicolon inside 'a;b', and not
    // at those inside BEGIN ... END, which ends at the line holding only a slash. The slash also
    // ends the last query, which has no semicolon.
    f.write("-- a script\n"
            "CREATE TABLE ZANTO.P (K VARCHAR2(10),\n"
            "                      V NUMBER);\n"
            "INSERT INTO ZANTO.P (K, V) VALUES ('a;b', 1);\n"
            "BEGIN\n"
            "  INSERT INTO ZANTO.P (K, V) VALUES ('c', 2);\n"
            "  INSERT INTO ZANTO.P (K, V) VALUES ('d', 3);\n"
            "END;\n"
            "/\n"
            "SELECT K, V FROM ZANTO.P ORDER BY V\n"
            "/\n");
    // Flushes the text to disk before the other process opens it.
    f.close();
    const ZsqlRun r =
        zsql({QStringLiteral("--db"), QStringLiteral(":memory:"), QStringLiteral("-f"), script});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("K\tV\na;b\t1\nc\t2\nd\t3\n"));

    // A dash in place of the file name reads the script from standard input. Each query prints its
    // own header.
    const ZsqlRun piped =
        zsql({QStringLiteral("--db"), QStringLiteral(":memory:"), QStringLiteral("-f"), QStringLiteral("-")},
             QString(), "SELECT 1 UM FROM DUAL;\nSELECT 'dois' DOIS FROM DUAL\n/\n");
    EXPECT_EQ(piped.out, QStringLiteral("UM\n1\nDOIS\ndois\n"));
}

TEST(Zsql, LoadsExtensionLibraries) {
    const QStringList args{QStringLiteral("--db"), QStringLiteral(":memory:"), QStringLiteral("-e"),
                           QStringLiteral("SELECT ZSQL_TESTE.PKG.DOBRO(21) X FROM DUAL")};
    // ZSQL_TEST_EXTENSION is a macro the build must define as the library's path. The routine
    // doubles its argument, so 21 gives 42.
    const ZsqlRun with = zsql(args, QStringLiteral(ZSQL_TEST_EXTENSION));
    EXPECT_EQ(with.exitCode, 0) << with.err.toStdString();
    EXPECT_EQ(with.out, QStringLiteral("X\n42\n"));
    // Without the library the same query fails in the database, hence 1; a library that cannot be
    // loaded stops the run with 2.
    EXPECT_EQ(zsql(args).exitCode, 1);
    const ZsqlRun missing = zsql(args, QStringLiteral("/nonexistent/libnada.so"));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("cannot load /nonexistent/libnada.so")))
        << missing.err.toStdString();
    // A library that loads but installs nothing is refused, not ignored.
    const ZsqlRun foreign = zsql(args, QStringLiteral("libm.so.6"));
    EXPECT_EQ(foreign.exitCode, 2);
    EXPECT_TRUE(foreign.err.contains(QStringLiteral("libm.so.6 does not export zanto_install_routines")))
        << foreign.err.toStdString();
}

// A missing --db, a --now that is no date and a --bind-num that is no number are all refused with
// 2.
TEST(Zsql, UsageErrors) {
    EXPECT_EQ(zsql({QStringLiteral("-e"), QStringLiteral("SELECT 1 FROM DUAL")}).exitCode, 2);
    EXPECT_EQ(zsql({QStringLiteral("--db"), QStringLiteral(":memory:"), QStringLiteral("--now"),
                    QStringLiteral("ontem")})
                  .exitCode,
              2);
    EXPECT_EQ(zsql({QStringLiteral("--db"), QStringLiteral(":memory:"), QStringLiteral("--bind-num"),
                    QStringLiteral("x=abc")})
                  .exitCode,
              2);
}

// A number that is no number, and a script cut short, stop the run before
// anything is stored, with the reason (and for a script, the line).
TEST(Zsql, RefusesValuesAndScriptsThatWouldRunWrong) {
    QTemporaryDir dir;
    // Each case sets either bind or script and leaves the other null; the loop picks the command
    // line by that.
    const struct {
        const char* bind; // --bind-num value, or null
        const char* script;
        const char* message;
    } cases[] = {
        {"v=nan", nullptr, "--bind-num V: \"nan\" is not a finite number"},
        {"v=inf", nullptr, "--bind-num V: \"inf\" is not a finite number"},
        {"v=-inf", nullptr, "--bind-num V: \"-inf\" is not a finite number"},
        {nullptr, "INSERT INTO ZANTO.T VALUES (1);\n/* the rest\nINSERT INTO ZANTO.T VALUES (2);\n",
         "line 2: comment /* is not closed"},
        {nullptr, "INSERT INTO ZANTO.T VALUES (1);\nINSERT INTO ZANTO.T\nVALUES ('2);\nCOMMIT;\n",
         "line 3: quoted string is not closed"},
        {nullptr, "INSERT INTO ZANTO.T VALUES (1);\n\nSELECT \"N FROM ZANTO.T;\n",
         "line 3: quoted name is not closed"},
    };
    for (const auto& c : cases) {
        QStringList args{QStringLiteral("--db"), QStringLiteral(":memory:")};
        if (c.bind) {
            args << QStringLiteral("--bind-num") << QString::fromUtf8(c.bind) << QStringLiteral("-e")
                 << QStringLiteral("SELECT :v FROM DUAL");
        } else {
            const QString script = dir.filePath(QStringLiteral("s.sql"));
            QFile f(script);
            // The file name is shared by the script cases, so the old text must go first.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.script);
            f.close();
            // With the table created first, the script's opening INSERT would be valid, which
            // leaves the unclosed part as the reason for the refusal.
            args << QStringLiteral("-e") << QStringLiteral("CREATE TABLE ZANTO.T (N NUMBER)")
                 << QStringLiteral("-f") << script;
        }
        const ZsqlRun r = zsql(args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_EQ(r.out, QString()) << c.message;
    }
}

} // namespace
