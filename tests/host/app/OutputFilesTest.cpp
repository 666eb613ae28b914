// The files zanto-host's batch commands write for their user, as a job run at
// night meets them: a full disk, an output that names the database, the same
// file asked for twice, the leftovers of a killed run, and an output that
// could not be written among others that could.
#include "Files.h"
#include "FullDisk.h"
#include "HostProcess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using testsupport::HostRun;

// Runs the host program as a separate process against one database and judges it by exit code,
// printed text and the files left behind. The suite creates the database with init and picks two
// invoices through zsql; a test then builds its arguments with mirror() or report() and writes
// into a folder of its own. Exit code 0 means written, 1 a failed output and 2 a refused request.
// The system's error texts come from strerror, so the child must word its errors as this process
// does.
QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Hidden entries count because the temporary files begin with a dot; without them a forgotten one
// would go unnoticed. The list is sorted by name, so it can be compared directly with an expected
// list.
QStringList namesIn(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    return names;
}

// The database and the invoice list are static and shared by the suite, so a test must leave them
// unchanged. Only out_ belongs to a single test.
class OutputFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        database_ = dir_->filePath(QStringLiteral("db"));
        const HostRun init =
            testsupport::runHost({QStringLiteral("init"), QStringLiteral("--db"), database_});
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
        // A separate program reads the invoice numbers, found through the environment variable
        // ZANTO_BIN_DIR, which must be set for the suite to start.
        const HostRun list =
            testsupport::runProgram(qEnvironmentVariable("ZANTO_BIN_DIR") + QStringLiteral("/zsql"),
                                    {QStringLiteral("--db"), database_, QStringLiteral("-e"),
                                     QStringLiteral("select SEQUENCIAL_NOTA_SAIDA from ZANTO_MAT.NOTA_SAIDA "
                                                    "where CODIGO_EMPRESA = 1 order by NOTA_SAIDA")});
        ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
        const QStringList lines = list.out.split(u'\n', Qt::SkipEmptyParts);
        // One heading line and at least two invoices are needed for the selection below.
        ASSERT_GE(lines.size(), 3);
        // Skips the heading and joins the next two rows without their padding: lines
        // "SEQUENCIAL_NOTA_SAIDA", " 10" and " 11" would give "10,11", the form --invoices takes.
        invoices_ = lines.mid(1, 2).join(u',').remove(u' ');
    }
    static void TearDownTestSuite() {
        // Deleting the object removes the folder from disk with the database in it.
        delete dir_;
        dir_ = nullptr;
    }

    void SetUp() override { freshFolder(); }

    // A new, empty folder for the outputs of the next run.
    void freshFolder() {
        // The folder is a sibling of the database folder, so a plain output is not mistaken for
        // one inside the database. Assigning the new object destroys the previous one and its
        // files, so paths made by file() before this call are no longer usable.
        out_ = std::make_unique<QTemporaryDir>(dir_->filePath(QStringLiteral("out-XXXXXX")));
        ASSERT_TRUE(out_->isValid());
    }

    QString file(const QString& name) const { return out_->filePath(name); }

    // The caller adds only the output options; the layout and the two invoices are the same for
    // each mirror run.
    static QStringList mirror(const QStringList& outputs) {
        return QStringList{QStringLiteral("mirror"),
                           QStringLiteral("--db"),
                           database_,
                           QStringLiteral("--layout"),
                           QStringLiteral("morvane"),
                           QStringLiteral("--invoices"),
                           invoices_} +
               outputs;
    }
    static QStringList report(const QStringList& outputs) {
        return QStringList{QStringLiteral("report"), QStringLiteral("--db"), database_} + outputs;
    }

    static HostRun host(const QStringList& args) { return testsupport::runHost(args, true); }

    // Every file of the database folder with its bytes' digest.
    static QStringList databaseFiles() {
        // Each entry is the file's name and the SHA-256 of its contents, so an added, removed or
        // renamed file shows up as well as a changed byte in a file of the same size.
        QStringList files;
        for (const QString& name : namesIn(database_))
            files << name + QLatin1Char(' ') +
                         QString::fromLatin1(
                             QCryptographicHash::hash(fileContents(QDir(database_).filePath(name)),
                                                      QCryptographicHash::Sha256)
                                 .toHex());
        return files;
    }

    static QTemporaryDir* dir_;
    static QString database_;
    static QString invoices_;
    std::unique_ptr<QTemporaryDir> out_;
};
QTemporaryDir* OutputFiles::dir_ = nullptr;
QString OutputFiles::database_;
QString OutputFiles::invoices_;

// Every file the two commands write, each through the same checked writer.
struct WrittenOutput {
    const char* what;
    // Chooses the command: true goes through mirror(), false through report().
    bool isMirror;
    const char* option;
    // Name of the target in the output folder; the names of the temporary files are built from it
    // too.
    const char* name;
};
// Both the full disk test and the leftovers test loop over this table, so a new row is covered by
// the two at once.
const WrittenOutput writtenOutputs[] = {
    {"mirror text grid", true, "--text", "t.txt"},
    {"mirror PDF", true, "--pdf", "m.pdf"},
    {"report PDF", false, "--pdf", "r.pdf"},
    {"report workbook", false, "--xlsx", "r.xlsx"},
};

// 4 KB free: each command fails, names the cause, and the file it was to
// replace keeps every byte.
TEST_F(OutputFiles, AFullDiskLeavesTheExistingFileByteIdentical) {
    // The 3000 lines come to 52890 bytes, well over the 4096 left on the disk, so a target emptied
    // or partly overwritten before the failure cannot match it afterwards.
    QByteArray old;
    for (int i = 0; i < 3000; ++i)
        old += "linha antiga " + QByteArray::number(i) + '\n';
    for (const auto& c : writtenOutputs) {
        freshFolder();
        const QString target = file(QString::fromLatin1(c.name));
        writeFile(target, old);
        const QStringList outputs{QString::fromLatin1(c.option), target};
        const QStringList args = c.isMirror ? mirror(outputs) : report(outputs);
        // The limit is handed over in the child's environment, together with the folder and the
        // number of free bytes. The old file is written beforehand by the test process itself.
        const HostRun r = testsupport::runProgram(
            testsupport::hostProgram(), args,
            testsupport::withFullDisk(testsupport::hostEnvironment(true), out_->path(), 4096));
        EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(systemText(ENOSPC))) << c.what << "\n" << r.err.toStdString();
        // Standard output names the files written, so a failed target must not appear there.
        EXPECT_FALSE(r.out.contains(target)) << c.what << ": printed as written";
        EXPECT_EQ(fileContents(target), old) << c.what;
        // The target must be the only entry left: a failed run also has to remove its own
        // temporary file.
        EXPECT_EQ(namesIn(out_->path()), QStringList{QString::fromLatin1(c.name)}) << c.what;
    }
}

// With room enough the same runs replace the files: the shim above only
// fills the disk, it does not break writing.
TEST_F(OutputFiles, WithRoomTheSameRunsWrite) {
    // Same shim and folder, now with 104857600 bytes free, and both mirror outputs in one run.
    const HostRun m = testsupport::runProgram(
        testsupport::hostProgram(),
        mirror({QStringLiteral("--text"), file(QStringLiteral("t.txt")), QStringLiteral("--pdf"),
                file(QStringLiteral("m.pdf"))}),
        testsupport::withFullDisk(testsupport::hostEnvironment(true), out_->path(), 100 * 1024 * 1024));
    ASSERT_EQ(m.exitCode, 0) << m.err.toStdString();
    EXPECT_TRUE(m.out.contains(file(QStringLiteral("t.txt"))));
    // The header and the closing %%EOF are both checked, because a PDF cut short would still begin
    // correctly.
    EXPECT_TRUE(fileContents(file(QStringLiteral("m.pdf"))).startsWith("%PDF-"));
    EXPECT_TRUE(fileContents(file(QStringLiteral("m.pdf"))).trimmed().endsWith("%%EOF"));
    EXPECT_EQ(namesIn(out_->path()), (QStringList{QStringLiteral("m.pdf"), QStringLiteral("t.txt")}));
}

// An output that is, or lies beside, a file of the database is refused before
// anything is written, however it is spelled; so is one file asked for twice.
TEST_F(OutputFiles, AnOutputThatNamesTheDatabaseOrRepeatsIsRefused) {
    const QString link = file(QStringLiteral("link.db"));
    ASSERT_TRUE(QFile::link(QDir(database_).filePath(QStringLiteral("ZANTO.db")), link));
    const QString linkedFolder = file(QStringLiteral("dblink"));
    ASSERT_TRUE(QFile::link(database_, linkedFolder));
    // A hard link has a path of its own that resolves to nothing else, so comparing resolved paths
    // cannot reveal it; the file's identity has to be compared. Creating it needs one file system
    // for both names, which holds because both folders lie under dir_.
    const QString hardLink = file(QStringLiteral("hard.db"));
    ASSERT_EQ(::link(QFile::encodeName(QDir(database_).filePath(QStringLiteral("ZANTO_FIN.db"))).constData(),
                     QFile::encodeName(hardLink).constData()),
              0);
    // Used by the two cases that ask for one file twice. The second spells it with "/./", so the
    // plain strings differ though the file is the same.
    const QString x = file(QStringLiteral("x.out"));
    const struct {
        const char* what;
        QStringList args;
        QString named; // the path the message names
    } cases[] = {
        {"report PDF over a schema file",
         report({QStringLiteral("--pdf"), QDir(database_).filePath(QStringLiteral("ZANTO_FIN.db"))}),
         QDir(database_).filePath(QStringLiteral("ZANTO_FIN.db"))},
        {"mirror text over a schema file",
         mirror({QStringLiteral("--text"), QDir(database_).filePath(QStringLiteral("ZANTO.db"))}),
         QDir(database_).filePath(QStringLiteral("ZANTO.db"))},
        {"new file in the database folder",
         mirror({QStringLiteral("--pdf"), QDir(database_).filePath(QStringLiteral("novo.pdf"))}),
         QDir(database_).filePath(QStringLiteral("novo.pdf"))},
        {"through a link to a schema file", report({QStringLiteral("--xlsx"), link}), link},
        {"through a link to the folder",
         report({QStringLiteral("--pdf"), linkedFolder + QStringLiteral("/ZANTO_VEN.db")}),
         linkedFolder + QStringLiteral("/ZANTO_VEN.db")},
        {"a hard link of a schema file", mirror({QStringLiteral("--text"), hardLink}), hardLink},
        {"--pdf and --xlsx alike", report({QStringLiteral("--pdf"), x, QStringLiteral("--xlsx"), x}), x},
        {"--text and --pdf alike, spelled apart",
         mirror({QStringLiteral("--text"), x, QStringLiteral("--pdf"),
                 out_->path() + QStringLiteral("/./x.out")}),
         out_->path() + QStringLiteral("/./x.out")},
    };
    // Taken once before the loop, so damage done by any case would also show in the ones after it.
    const QStringList before = databaseFiles();
    for (const auto& c : cases) {
        const HostRun r = host(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.what << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.named)) << c.what << "\n" << r.err.toStdString();
        // Trimming drops the final line break, so a count of 0 means exactly one line of message.
        EXPECT_EQ(r.err.trimmed().count(u'\n'), 0) << c.what << ": one line\n" << r.err.toStdString();
        EXPECT_EQ(databaseFiles(), before) << c.what;
        // In the repeated cases this shows that the refusal came before the first of the two
        // outputs was written.
        EXPECT_FALSE(QFile::exists(x)) << c.what;
    }
    // After all the refusals the database must still open.
    const HostRun info = host({QStringLiteral("info"), QStringLiteral("--db"), database_});
    EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
}

// A killed export leaves its hidden temporary file; the next export to the
// same target removes it, and nothing that only looks like it, nor the file
// of a writer still at work.
TEST_F(OutputFiles, TheNextExportRemovesTheLeftoversOfAKilledOne) {
    for (const auto& c : writtenOutputs) {
        freshFolder();
        const QString name = QString::fromLatin1(c.name);
        // A leftover is a dot, the target's name, a dot and six letters or digits; for t.txt that
        // is ".t.txt.aB3xZ9".
        const QStringList leftovers{QLatin1Char('.') + name + QStringLiteral(".aB3xZ9"),
                                    QLatin1Char('.') + name + QStringLiteral(".000000")};
        // Near misses that must stay: five characters instead of six, an extra ending, a hyphen
        // among the six, no leading dot, and another target's name. The last one fits the pattern
        // and is kept only because it is locked, so it must remain last for others.last() below.
        const QStringList others{QLatin1Char('.') + name + QStringLiteral(".aB3xZ"),
                                 QLatin1Char('.') + name + QStringLiteral(".aB3xZ9.bak"),
                                 QLatin1Char('.') + name + QStringLiteral(".aB3x-9"),
                                 name + QStringLiteral(".aB3xZ9"),
                                 QStringLiteral(".outro.xlsx.aB3xZ9"),
                                 QLatin1Char('.') + name + QStringLiteral(".busy01")};
        for (const QString& f : leftovers + others)
            writeFile(file(f), "PK restos");
        // A writer still at work holds a lock on its file.
        const int busy = ::open(QFile::encodeName(file(others.last())).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(busy, 0);
        ASSERT_EQ(::flock(busy, LOCK_EX), 0);

        const QString target = file(name);
        const QStringList outputs{QString::fromLatin1(c.option), target};
        const HostRun r = host(c.isMirror ? mirror(outputs) : report(outputs));
        ::close(busy);
        EXPECT_EQ(r.exitCode, 0) << c.what << "\n" << r.err.toStdString();
        QStringList expected = others;
        // The target joins the six files that stay, and the sort matches the order namesIn
        // returns.
        expected << name;
        expected.sort();
        EXPECT_EQ(namesIn(out_->path()), expected) << c.what;
    }
}

// Every output asked for must be written, or the run failed: the system's
// message stays, and the cause follows it.
TEST_F(OutputFiles, AnOutputNotWrittenFailsTheRun) {
    // The parent folder does not exist, so opening a file there fails with ENOENT, whose text is
    // looked for below.
    const QString missing = QStringLiteral("/nonexistent-folder-of-zanto/x");
    const struct {
        const char* what;
        QStringList args;
        // The other output of the run, which must exist despite the failure. It is empty where the
        // test makes no demand on it, as for ok.xlsx after the failed PDF.
        QString written;
        const char* message;
    } cases[] = {
        {"workbook in a missing folder",
         report({QStringLiteral("--pdf"), file(QStringLiteral("ok.pdf")), QStringLiteral("--xlsx"),
                 missing + QStringLiteral(".xlsx")}),
         file(QStringLiteral("ok.pdf")), "Erro ao Gerar Arquivo!"},
        {"PDF in a missing folder",
         report({QStringLiteral("--pdf"), missing + QStringLiteral(".pdf"), QStringLiteral("--xlsx"),
                 file(QStringLiteral("ok.xlsx"))}),
         QString(), "Não foi possível"},
        {"mirror PDF in a missing folder",
         mirror({QStringLiteral("--text"), file(QStringLiteral("ok.txt")), QStringLiteral("--pdf"),
                 missing + QStringLiteral(".pdf")}),
         file(QStringLiteral("ok.txt")), "Não foi possível"},
    };
    for (const auto& c : cases) {
        const HostRun r = host(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.err.toStdString();
        const qsizetype message = r.err.indexOf(QString::fromUtf8(c.message));
        // Searched from the end, so an earlier mention of the same text does not hide a cause that
        // follows the message. If neither text is found both positions are -1, and both checks
        // below fail.
        const qsizetype cause = r.err.lastIndexOf(systemText(ENOENT));
        EXPECT_GE(message, 0) << c.what << "\n" << r.err.toStdString();
        EXPECT_GT(cause, message) << c.what << ": the cause follows\n" << r.err.toStdString();
        if (!c.written.isEmpty()) {
            EXPECT_TRUE(QFile::exists(c.written)) << c.what;
        }
    }
}

} // namespace
