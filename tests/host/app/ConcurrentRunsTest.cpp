// Several zanto-host commands on one embedded database at the same time, as
// jobs started together at night run them: clients-per-agent reports of
// different users and groupings beside an invoice-mirror run that writes.
// Each waits for the others' writes where it must, none fails for a lock,
// and each writes what it writes when it runs alone.
#include "HostProcess.h"
#include "PdfText.h"
#include "WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

using testsupport::hostEnvironment;
using testsupport::hostProgram;

// The name serves only the failure messages. isMirror decides which output options a job gets and
// how its results are read back.
struct Job {
    const char* name;
    QStringList args; // the outputs are added per run
    bool isMirror;
};

class ConcurrentRuns : public ::testing::Test {
protected:
    // Makes a fresh database for the test and collects invoice numbers for the mirror job. A
    // failed assertion here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        database = dir.filePath(QStringLiteral("db"));
        const testsupport::HostRun init =
            testsupport::runHost({QStringLiteral("init"), QStringLiteral("--db"), database}, true);
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
        sqlite3* mat = nullptr;
        // Read directly with SQLite, and read-only, so looking up the numbers changes nothing in
        // the database under test.
        ASSERT_EQ(
            sqlite3_open_v2(QDir(database).filePath(QStringLiteral("ZANTO_MAT.db")).toUtf8().constData(),
                            &mat, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(mat, "SELECT SEQUENCIAL_NOTA_SAIDA FROM NOTA_SAIDA ORDER BY 1 LIMIT 3",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        // At most three numbers, in ascending order. The mirror job gets them joined by commas.
        while (sqlite3_step(st) == SQLITE_ROW)
            invoices << QString::number(sqlite3_column_int64(st, 0));
        // The statement goes first: sqlite3_close refuses a connection with an unfinalized
        // statement, and the file would stay open in this process while the commands run.
        sqlite3_finalize(st);
        sqlite3_close(mat);
        // With no invoices the mirror job would have an empty selection and could not stand for
        // the writer.
        ASSERT_FALSE(invoices.isEmpty());
    }

    std::vector<Job> jobs() const {
        // Builds the common part of a report command line. The database path is captured from the
        // fixture, so jobs() may be called only after SetUp.
        auto report = [&](const char* user, const char* company, const char* order) {
            return QStringList{
                QStringLiteral("report"),     QStringLiteral("--db"),    database,
                QStringLiteral("--user"),     QString::fromLatin1(user), QStringLiteral("--company"),
                QString::fromLatin1(company), QStringLiteral("--order"), QString::fromLatin1(order)};
        };
        return {
            {"report GERENTE, regions", report("GERENTE", "1", "1"), false},
            {"report VENDEDOR, teams", report("VENDEDOR", "2", "2"), false},
            {"report SUPERVISOR, regions", report("SUPERVISOR", "1", "0"), false},
            {"report ZANTO, teams", report("ZANTO", "2", "1"), false},
            {"mirror writing its selection",
             {QStringLiteral("mirror"), QStringLiteral("--db"), database, QStringLiteral("--layout"),
              QStringLiteral("pelor"), QStringLiteral("--invoices"), invoices.join(QLatin1Char(','))},
             true},
        };
    }

    // The job's command line writing its outputs under a name of this run.
    QStringList withOutputs(const Job& job, int index, const QString& run) const {
        // The run name and the index keep all files apart: job 4 writes together4.txt in the joint
        // run and alone4.txt by itself.
        const QString base = dir.filePath(run + QString::number(index));
        if (job.isMirror)
            return job.args + QStringList{QStringLiteral("--text"), base + QStringLiteral(".txt")};
        return job.args + QStringList{QStringLiteral("--pdf"), base + QStringLiteral(".pdf"),
                                      QStringLiteral("--xlsx"), base + QStringLiteral(".xlsx")};
    }

    // What a run wrote, as text: the mirror's character grid, the report's
    // PDF text (the time it was printed masked) and workbook cells.
    QString outputs(const Job& job, int index, const QString& run) const {
        const QString base = dir.filePath(run + QString::number(index));
        if (job.isMirror) {
            QFile f(base + QStringLiteral(".txt"));
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(no text)");
        }
        // Matches a time with or without seconds, so 23:59 and 00:01:07 both become hh:mm, and two
        // runs printed at different moments still compare equal.
        static const QRegularExpression time(QStringLiteral("\\d\\d:\\d\\d(:\\d\\d)?"));
        QString text = pdfLayoutText(base + QStringLiteral(".pdf")).replace(time, QStringLiteral("hh:mm"));
        for (const ReadSheet& sheet : readWorkbook(base + QStringLiteral(".xlsx")).sheets) {
            text += QStringLiteral("\n== ") + sheet.name;
            for (auto row = sheet.cells.begin(); row != sheet.cells.end(); ++row) {
                text += QLatin1Char('\n');
                // The type is written beside the value, so a number that turned into text with the
                // same digits shows up as a difference.
                for (auto cell = row->begin(); cell != row->end(); ++cell)
                    text += cell->type + QLatin1Char(':') + cell->value.toString() + QLatin1Char('\t');
            }
        }
        return text;
    }

    // Removes the database and all outputs when the test ends.
    QTemporaryDir dir;
    QString database;
    QStringList invoices;
};

TEST_F(ConcurrentRuns, ReportsBesideAWriterAllSucceedWithTheirOwnResults) {
    const std::vector<Job> all = jobs();
    // All started before any is waited for.
    std::vector<std::unique_ptr<QProcess>> running;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // A QProcess can be neither copied nor moved, so the vector holds pointers.
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(hostEnvironment(true));
        // start() does not wait for the command to finish, which lets the jobs overlap.
        p->start(hostProgram(), withOutputs(all[i], int(i), QStringLiteral("together")));
        running.push_back(std::move(p));
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        QProcess& p = *running[i];
        // Up to ten minutes for each job. While one is waited for, the others go on running, so
        // the order of the waits does not matter.
        ASSERT_TRUE(p.waitForFinished(600000)) << all[i].name;
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << all[i].name;
        EXPECT_EQ(p.exitCode(), 0) << all[i].name << "\n" << err.toStdString();
        // ORA-00054 is Oracle's error for a resource that is busy. It is looked for separately,
        // because a command could print it and still exit with 0.
        EXPECT_FALSE(err.contains(QLatin1String("ORA-00054"))) << all[i].name << "\n" << err.toStdString();
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The runs for comparison start only after all joint ones have ended, one after another,
        // so nothing competes with them. They use the same database, after the mirror job has run
        // on it.
        const testsupport::HostRun alone =
            testsupport::runHost(withOutputs(all[i], int(i), QStringLiteral("alone")), true);
        ASSERT_EQ(alone.exitCode, 0) << all[i].name << "\n" << alone.err.toStdString();
        // Both sides use the same index, which pairs each joint output with that of the same job
        // run alone.
        EXPECT_EQ(outputs(all[i], int(i), QStringLiteral("together")),
                  outputs(all[i], int(i), QStringLiteral("alone")))
            << all[i].name;
    }
}

} // namespace
